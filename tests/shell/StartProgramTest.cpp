// The whole start as the program runs it: the start-up order with the real
// registrations, the main window's creation on a program folder and a data
// folder of its own, and its first show, on the manual clock.
#include <gtest/gtest.h>

#include <QFile>

#include "base/Globals.h"
#include "shell/ConfigFixture.h"
#include "shell/menu/MainF.h"
#include "shell/ShellFixture.h"
#include "shell/start/StartKeys.h"
#include "shell/start/StartUp.h"
#include "shell/ui/main/MainF.h"
#include "store/FileTable.h"
#include "store/upgrade/UpgradeFlatStore.h"
#include "support/AppQuit.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

class StartProgram : public test::ConfigFixture {
 protected:
  test::ScopedQuitTakenBack quitBack;  // the start's end closes the main window
  void TearDown() override {
    startKeys() = StartKeys();
    AssignFileNames();
    test::ConfigFixture::TearDown();
  }
  // A data folder as a new installation brings it, and the path file.
  QString dataFolder(const QString& rel) {
    makeStore(rel);
    put(rel + "/dat/blockf.dat", "");
    put(rel + "/dat/binfo.dat", "");
    put("PROG/EXE/lmw.cnf", qPrintable("RDIR=" + tmp.filePath(rel) + "#\r\n"));
    return tmp.filePath(rel);
  }
  StartUpResult run(const QStringList& args, test::ShellTime& t) {
    TMainF* mainF = nullptr;
    StartUpHooks hooks;
    hooks.mainFormCreate = [&](QObject* m) {
      mainF = qobject_cast<TMainF*>(m);
      ASSERT_NE(mainF, nullptr);
      mainF->FormCreate(args);
      caption = mainF->windowTitle();
    };
    hooks.runLoop = [&] {
      mainF->show();
      t.sched.runUntil([&] { return !mainF->isVisible() || mainF->startFinished(); });
      return mainF->exitCode();
    };
    return RunProgram(args, hooks);
  }
  QString caption;
};

}  // namespace

TEST_F(StartProgram, ADatabaseCopyJobRunsThroughTheWholeStartWithoutALogin) {
  test::ShellTime t(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
  const QString data = dataFolder("DATA");
  const QString copy = tmp.filePath("COPY");
  const StartUpResult r = run({"DBCOPY", copy}, t);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.splashClass, "TFormTitulNG1");
  ASSERT_GE(r.created.size(), 2);
  EXPECT_EQ(r.created[0], "TFormDuma3");
  EXPECT_EQ(r.created[1], "TMainF");
  EXPECT_TRUE(r.journal.contains("пропущен TDataMod (подсистема 4: класс не зарегистрирован)"));
  EXPECT_TRUE(QFile::exists(copy + "/date.txt"));
  EXPECT_EQ(test::readFile(data + "/dat/numwp.dat"), QByteArray("\x01\x00\x00\x00", 4));
  EXPECT_EQ(ReadFormatVersion(), CurrentFormatVersion);  // a new folder is of the current format
  EXPECT_TRUE(QFile::exists(data + "/dat/vkurs.dat"));
  EXPECT_TRUE(QFile::exists(data + "/dat/grname.dat"));
  EXPECT_TRUE(caption.startsWith("Лисмар 2024 R3 (сборка "));
  EXPECT_TRUE(askedTexts().isEmpty()) << askedTexts().join('|').toStdString();
}

TEST_F(StartProgram, ADataFolderUnderTempIsRefusedBeforeTheStoreIsTouched) {
  test::ShellTime t;
  const QString data = dataFolder("Temp/DATA");
  try {
    run({"not_tit", "DBCOPY", tmp.filePath("COPY")}, t);
    FAIL() << "the start went on";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.code(), 1);
  }
  EXPECT_EQ(askedTexts().size(), 1);
  EXPECT_TRUE(askedTexts().first().startsWith("Программа запущена из временной папки."));
  EXPECT_FALSE(QFile::exists(data + "/dat/version.dat"));
  EXPECT_FALSE(QFile::exists(data + "/dat/numwp.dat"));
  EXPECT_FALSE(QFile::exists(tmp.filePath("COPY")));
}
