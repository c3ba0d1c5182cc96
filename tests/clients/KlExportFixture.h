#pragma once
// The data folder of the export and service tests (written by
// fixtures/klexport.py), its directory installed as the program's, the named
// lists the exports read, the message recorder, and readers of what the
// exports wrote.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "ClientsFixture.h"
#include "clients/KlExport.h"
#include "clients/KlientDir.h"
#include "clients/KlientView.h"
#include "support/SqlFixture.h"
#include "platform/sys/Clock.h"
#include "store/CardFiles.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"
#include "support/SharedState.h"
#include "../platform/PyCheck.h"
#include "support/ScopedKlientDir.h"

namespace lmw {

class KlExportFolder : public ::testing::Test {
 protected:
  test::StoreFolder folder;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
  TKlientDir dir;
  ScopedRecordingPresenter msgs;
  test::ScopedSharedLists savedLists{true};
  // Targets the handheld dialog was asked for: (file name, caption).
  QList<QPair<QString, QString>> mobAsked;
  QString mobTarget;  // the answer; empty: cancelled
  MobFileAsker savedMob = KlMobFileName();

  void SetUp() override {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {test::fixturePath(QStringLiteral("clients/fixtures/klexport.py")), folder.base()});
    ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    Globals& g = globals();
    g.FlagVideoS = false;
    g.FirmName = QStringLiteral("ТД Восток");
    g.UseOnOff = true;  // handheld files in the temporary folder
    g.DefShSkl = 0;
    g.BaseName = QStringLiteral("Центр");
    AssignFileNames();
    NamedLists& l = namedLists();
    l.CellNames[0].setName(QStringLiteral("Центр, зал"));
    l.CellNames[0].setNom(1);
    l.TTNames[1].setName(QStringLiteral("Магазин"));
    l.TTNames[1].setNom(2);
    l.ProvNames[0].setName(QStringLiteral("Накладная"));
    l.ProvNames[0].setNom(1);
    l.ProvNames[2].setName(QStringLiteral("Чек"));
    l.ProvNames[2].setNom(3);
    dir.Init();
    SetKlientDir(&dir);
    KlMobFileName() = [this](const QString& name, const QString& caption) {
      mobAsked.append({name, caption});
      return mobTarget;
    };
  }
  void TearDown() override {
    KlMobFileName() = savedMob;
    test::uninstallKlientDir();
  }

  // The rows the directory shows for a view (2 with a group, 4, 5 ...).
  std::vector<TKlElem> rowsOf(int view, int32_t grKod) {
    TKlientView v(dir);
    v.GrKod = grKod;
    v.SetVideoType(view, false);
    v.Show();
    return v.Rows;
  }
  Pk client(int32_t kod) {
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    return f.read(kod);
  }
  QString temp(const QString& name) const { return globals().DirTemp + QLatin1Char('/') + name; }
  QStringList captions() const {
    QStringList out;
    for (const MsgRequest& r : msgs.rec.journal) out << r.caption + QStringLiteral(": ") + r.text;
    return out;
  }
  bool shown(const QString& text) const {
    for (const MsgRequest& r : msgs.rec.journal)
      if (r.text == text) return true;
    return false;
  }
};

// The same cards as rows of KLIENT of their kinds on the embedded engine,
// the directory loaded from them.
class KlExportSql : public test::SqlFixture {
 protected:
  QTemporaryDir files;
  ScopedRecordingPresenter msgs;
  std::unique_ptr<TKlientDir> dir;
  void SetUp() override {
    test::SqlFixture::SetUp();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {test::fixturePath(QStringLiteral("clients/fixtures/klexport.py")), files.path()});
    ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0);
    LoadCardsIntoDb(*dm, files.path());
    globals().FlagVideoS = false;
    globals().DirTemp = files.path();
    DataMod().DisConnectDB();
    dir = std::make_unique<TKlientDir>();
    dir->Init();
    SetKlientDir(dir.get());
  }
  void TearDown() override {
    test::uninstallKlientDir();
    DataMod().DisConnectDB();
  }
};

// The rows of a NewDataSet file as Python's XML reader sees them: a list of
// [tag, [[field, text], ...]] per row.
inline QJsonArray readDataSet(const QString& path) {
  return test::runPythonJson(QStringLiteral("import json,sys,xml.etree.ElementTree as E\n"
                                            "r=E.parse(sys.argv[1]).getroot()\n"
                                            "strip=lambda t:t.split('}')[-1]\n"
                                            "print(json.dumps([[strip(x.tag),[[strip(c.tag),c.text or '']for c in x]]"
                                            "for x in r]))\n"),
                             {path})
      .array();
}

// A text file written in Windows-1251 with CR LF: its text with "\n" line
// ends; a bare LF fails the test.
inline QString readCp1251(const QString& path) {
  const QByteArray b = test::readFile(path);
  EXPECT_FALSE(QString::fromLatin1(b).remove(QStringLiteral("\r\n")).contains(QLatin1Char('\n'))) << path.toStdString();
  return cp::fromCp1251(b).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The golden file tests/clients/fixtures/golden/<name> (UTF-8, "\n").
inline QString golden(const QString& name) {
  return QString::fromUtf8(test::readFile(test::fixturePath(QStringLiteral("clients/fixtures/golden/") + name)));
}

}  // namespace lmw
