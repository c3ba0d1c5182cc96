#pragma once
// A program folder of its own in a temporary folder, the settings restored
// afterwards, boxes recorded and answered from a queue, and no hooks.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "shell/Config.h"
#include "support/TestUtil.h"

namespace lmw::test {

class ConfigFixture : public ::testing::Test {
 protected:
  ScopedGlobals keepGlobals;
  ScopedRecordingPresenter boxes;
  QTemporaryDir tmp;
  QString prog;  // the program's folder

  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    prog = tmp.filePath("PROG/EXE");
    QDir().mkpath(prog);
    SetProgramLocation(prog, "lmw");
    setSelectBDHook(nullptr);
    setCloudLoginHook(nullptr);
    setCaptionHook(nullptr);
    setDriveResolver(nullptr);
  }
  void TearDown() override {
    RemoveRunTempFolder();
    SetProgramLocation(QString(), QString());
    setDriveResolver(nullptr);
    setSelectBDHook(nullptr);
    setCloudLoginHook(nullptr);
  }

  // A file under the temporary folder, in Windows-1251 (text given in UTF-8).
  void put(const QString& rel, const char* text) {
    const QString path = tmp.filePath(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, cp::toCp1251(QString::fromUtf8(text)));
  }
  QString text(const QString& rel) { return cp::fromCp1251(readFile(tmp.filePath(rel))); }
  // The two files that tell a database is there.
  void makeStore(const QString& rdirRel) {
    put(rdirRel + "/dat/baza.dat", "");
    put(rdirRel + "/COMMON/klient.dat", "");
  }
  QStringList askedTexts() const {
    QStringList out;
    for (const MsgRequest& r : boxes.rec.journal) out << r.text;
    return out;
  }
};

}  // namespace lmw::test
