/*
 * Runs start jobs from lists of program keys and checks which job window is made, what it is given
 * and told to do, and which exit code and log lines come back. Fake windows, registered under the
 * class names the keys lead to, record their constructor arguments and calls, so these reports are
 * never really produced. The window registry, start keys and start routines are shared by the
 * whole process, so a guard object puts them back after each use. The tests create a store folder
 * first, because the jobs write their outcome to infolog.txt in its common folder. The last test
 * leaves jobs aside and checks the file dialog presenter for unattended runs.
 */
#include "shell/start/StartJobs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "shell/FakeJobWindow.h"
#include "shell/menu/MainF.h"
#include "shell/ShellFixture.h"
#include "shell/start/StartKeys.h"
#include "shell/WindowRegistry.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

// The registry as the program has it, with fake job windows added; restored
// afterwards.
struct JobRegistry {
  // Copied at construction, before add() can change the registry.
  WindowRegistry saved = windowRegistry();
  QStringList calls;
  QList<test::FakeJobWindow*> made;
  // The routines are emptied as well, because one set by a test may capture that test's locals by
  // reference and must not be called after it ends.
  ~JobRegistry() {
    windowRegistry() = saved;
    startKeys() = StartKeys();
    for (const char* r : {"TPAUTOLOADFTP", "TPAUTOLOADLOCAL", "DBCOPY"}) setStartRoutine(r, {});
  }
  // The factory captures this and stays in the registry until the destructor runs, so a
  // JobRegistry must not be copied or moved after add(). The made list does not own the windows:
  // their parent or the test deletes them.
  void add(const char* cls) {
    windowRegistry().add(cls, 0, [this](QObject* owner, const QVariantList& args) -> QObject* {
      auto* w = new test::FakeJobWindow(owner, args, &calls);
      made << w;
      return w;
    });
  }
};

// The log is stored in code page 1251; decoding it lets the tests compare it with Russian
// literals.
QString infoLog() { return cp::fromCp1251(test::readFile(globals().DirCommon + "/infolog.txt")); }

}  // namespace

TEST(StartJobs, TheFirstJobInTableOrderRunsAndTheOthersAreLogged) {
  test::StoreFolder folder;
  test::ShellTime t;
  JobRegistry reg;
  reg.add("TFormRepSaleMarvik");
  // Declared after reg and so destroyed first: it deletes the window, its child, while the call
  // list the window points to still exists.
  QObject owner;
  // VELDEN comes first among the arguments, yet MARVIK runs: the order of the job table decides,
  // not that of the command line. The log lists the skipped jobs before the one that ran.
  const auto out = RunStartJob(ParseStartKeys({"VELDEN", "MARVIK", "OMPROD1"}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->key, "MARVIK");
  EXPECT_EQ(out->exitCode, 0);
  ASSERT_EQ(reg.made.size(), 1);
  EXPECT_TRUE(reg.made[0]->FlagAuto);
  EXPECT_EQ(reg.made[0]->parent(), &owner);
  EXPECT_EQ(reg.calls, QStringList{"show"});
  ASSERT_EQ(out->log.size(), 3);
  EXPECT_TRUE(out->log[0].startsWith("VELDEN: не выполнено"));
  EXPECT_TRUE(out->log[1].startsWith("OMPROD1: не выполнено"));
  EXPECT_EQ(out->log[2], "MARVIK: выполнено");
  EXPECT_TRUE(infoLog().contains("\tMARVIK: выполнено\r\n"));
}

// The report code is not simply the number in the key: MEDVYANA30 gives 2 and MEDVYANA7 gives 1.
// With OMPROD1 and OMPROD3 together the result is 3, and regrepw works in lower case. A -1 marks
// the field that the job is expected not to set.
TEST(StartJobs, ReportCodesAndIndexesFollowTheKeys) {
  struct Case {
    QStringList args;
    const char* cls;
    int repCode, repIndex;
  } cases[] = {
      {{"OMPROD1", "OMPROD3"}, "TFormRepSaleOmProd", 3, -1},
      {{"OMPROD2"}, "TFormRepSaleOmProd", 2, -1},
      {{"MEDVYANA30"}, "TFormRepSaleMedvyana", 2, -1},
      {{"MEDVYANA7"}, "TFormRepSaleMedvyana", 1, -1},
      {{"VESTALIREP"}, "TFormRepSaleVestali", 2, -1},
      {{"FLN2"}, "TFormRepSaleNeonFolnari", 2, -1},
      {{"QLX"}, "TFormRepSaleQLX", 0, -1},
      {{"RR2"}, "TFormRegularRep", -1, 2},
      {{"regrepw"}, "TFormRegularRep", -1, 0},
  };
  test::StoreFolder folder;
  test::ShellTime t;
  for (const Case& c : cases) {
    // A new registry for each case starts with empty lists, so the size check counts this case's
    // window alone.
    JobRegistry reg;
    reg.add(c.cls);
    const auto out = RunStartJob(ParseStartKeys(c.args), nullptr);
    ASSERT_EQ(reg.made.size(), 1) << c.args.join(' ').toStdString();
    EXPECT_EQ(reg.made[0]->RepCode, c.repCode) << c.args.join(' ').toStdString();
    EXPECT_EQ(reg.made[0]->RepIndex, c.repIndex) << c.args.join(' ').toStdString();
    EXPECT_TRUE(reg.made[0]->FlagAuto);
    // Made without an owner, so the test has to delete it.
    delete reg.made[0];
  }
}

// Dashboards get their orders as constructor arguments and no calls afterwards; DASHBOARDVITR and
// RUNBONUSOBOROT share one class and differ only in which of the two flags is true. The other
// windows take no arguments and are driven by calls, whose order counts: SENDPST shows the window
// and then sends.
TEST(StartJobs, DashboardsAreConstructedWithTheirArgumentsOthersCalled) {
  test::StoreFolder folder;
  test::ShellTime t;
  struct Case {
    const char* key;
    const char* cls;
    QVariantList args;
    QStringList calls;
    bool flagAuto;
  } cases[] = {
      {"DASHBOARDVITR", "TFormDashBoardVitr", {true, false}, {}, false},
      {"RUNBONUSOBOROT", "TFormDashBoardVitr", {false, true}, {}, false},
      {"DASHBOARD", "TFormDashBoard", {true}, {}, false},
      {"STATSALE", "TFormRefStatSale", {}, {"RunWork"}, false},
      {"SENDPST", "TFormSendPst", {}, {"show", "SendAll"}, true},
      {"SENDPRICE", "TFormPriceToInternet", {}, {"show", "RunWork"}, false},
      {"FASTOST", "TFormAutoOst", {}, {"RunAll"}, false},
      {"TALVERREP", "TFormTalver", {}, {"show"}, false},
  };
  for (const Case& c : cases) {
    JobRegistry reg;
    reg.add(c.cls);
    RunStartJob(ParseStartKeys({c.key}), nullptr);
    ASSERT_EQ(reg.made.size(), 1) << c.key;
    EXPECT_EQ(reg.made[0]->ctorArgs, c.args) << c.key;
    EXPECT_EQ(reg.calls, c.calls) << c.key;
    EXPECT_EQ(reg.made[0]->FlagAuto, c.flagAuto) << c.key;
    EXPECT_EQ(reg.made[0]->FlagRep, QString(c.key) == "TALVERREP") << c.key;
    delete reg.made[0];
  }
}

TEST(StartJobs, AJobNotBuiltOrFailingExitsNonZeroWithALogLine) {
  test::StoreFolder folder;
  test::ShellTime t;
  {
    JobRegistry reg;
    // No fake is added here, so the job finds no window to make and ends with 2. The expectation
    // holds as long as the registry has no factory for this class.
    const auto out = RunStartJob(ParseStartKeys({"MARVIK"}), nullptr);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->exitCode, 2);
    EXPECT_EQ(out->log.last(), "MARVIK: окно TFormRepSaleMarvik (подсистема 36) ещё не построено, задание не выполнено");
  }
  {
    JobRegistry reg;
    // Registered directly instead of through add(), because the window must carry its own exit
    // code, which the job has to pass on unchanged.
    windowRegistry().add("TFormBRestore", 39, [](QObject* owner, const QVariantList& a) -> QObject* {
      auto* w = new test::FakeJobWindow(owner, a, nullptr);
      w->JobExitCode = 3;
      return w;
    });
    QObject owner;
    const auto out = RunStartJob(ParseStartKeys({"DBTEST"}), &owner);
    EXPECT_EQ(out->exitCode, 3);
    EXPECT_EQ(out->log.last(), "DBTEST: ошибка, код 3");
  }
  // Read after both runs: each has to add its line without losing the other's.
  const QString log = infoLog();
  EXPECT_TRUE(log.contains("\tMARVIK: окно TFormRepSaleMarvik"));
  EXPECT_TRUE(log.contains("\tDBTEST: ошибка, код 3\r\n"));
  // Keys that name no job give an empty result, which differs from a job that ended with 0.
  EXPECT_FALSE(RunStartJob(ParseStartKeys({"CD", "MASTER", "NOTFISCAL"}), nullptr).has_value());
}

TEST(StartJobs, HandheldRoutinesGetTheSecondArgumentAndDbCopyNeedsAFolder) {
  test::StoreFolder folder;
  test::ShellTime t;
  JobRegistry reg;
  QList<int> got;
  setStartRoutine("TPAUTOLOADFTP", [&](int a) {
    got << a;
    return true;
  });
  EXPECT_EQ(RunStartJob(ParseStartKeys({"TPAUTOLOADFTP", "12"}), nullptr)->exitCode, 0);
  EXPECT_EQ(RunStartJob(ParseStartKeys({"TPAUTOLOADFTP", "x"}), nullptr)->exitCode, 0);
  EXPECT_EQ(RunStartJob(ParseStartKeys({"TPAUTOLOADFTP"}), nullptr)->exitCode, 0);
  // Only 12 is a number; both the unreadable x and the absent argument reach the routine as -1,
  // and the job still runs.
  EXPECT_EQ(got, (QList<int>{12, -1, -1}));
  const auto local = RunStartJob(ParseStartKeys({"TPAUTOLOADLOCAL"}), nullptr);
  EXPECT_EQ(local->exitCode, 1);  // its routine is not there yet
  const auto noFolder = RunStartJob(ParseStartKeys({"DBCOPY"}), nullptr);
  EXPECT_EQ(noFolder->exitCode, 1);
  EXPECT_TRUE(noFolder->log.first().startsWith("DBCOPY: не указана папка"));

  test::writeFile(folder.base() + "/dat/baza.dat", "goods");
  // Neither copy nor new exists beforehand, so the job has to create the whole path. The file from
  // dat then lands in _DAT_ under it.
  const QString target = folder.tmp.path() + "/copy/new";
  const auto copy = RunStartJob(ParseStartKeys({"DBCOPY", target}), nullptr);
  EXPECT_EQ(copy->exitCode, 0);
  EXPECT_EQ(test::readFile(target + "/_DAT_/baza.dat"), "goods");
  EXPECT_TRUE(QFile::exists(target + "/date.txt"));
}

TEST(StartJobs, AKioskDisablesTheMainWindowWhileItIsShown) {
  test::StoreFolder folder;
  test::ShellTime t;
  JobRegistry reg;
  reg.add("TFormSNkl2");
  QList<bool> enabled;
  // The callback gets false before the kiosk is shown and true after it closes, so the main window
  // is usable again. MARVIK is also given, but SHOP2 is the job that runs, and FlagAuto stays off.
  const auto out = RunStartJob(ParseStartKeys({"SHOP2", "MARVIK"}), nullptr, [&](bool on) { enabled << on; });
  EXPECT_EQ(out->key, "SHOP2");
  EXPECT_EQ(out->exitCode, 0);
  EXPECT_EQ(enabled, (QList<bool>{false, true}));
  EXPECT_EQ(reg.calls, QStringList{"show"});
  EXPECT_FALSE(reg.made[0]->FlagAuto);
  delete reg.made[0];
}

TEST(StartJobs, AnUnattendedRunRefusesEveryFileDialogAndLogsIt) {
  test::StoreFolder folder;
  test::ShellTime t;
  JobFileDialogPresenter job;
  FileDialogPresenter* prev = &fileDialogPresenter();
  setFileDialogPresenter(&job);
  const QString saved = AskSaveFileName(nullptr, QStringLiteral("Экспорт отчета"), folder.tmp.path(), "*.*");
  const QString chosen = AskFolder(nullptr, QString());
  // Put back before the checks: job is a local object, and a failing ASSERT would leave the test
  // with the presenter still pointing to it.
  setFileDialogPresenter(prev);
  EXPECT_TRUE(saved.isEmpty());
  EXPECT_TRUE(chosen.isEmpty());
  ASSERT_EQ(job.refused.size(), 2);
  const QString log = infoLog();
  EXPECT_TRUE(log.contains("\tЭкспорт отчета: диалог выбора файла отклонен, задание выполняется без оператора\r\n"))
      << log.toStdString();
  // The folder request passed no caption, so its log line is headed by this general text, while
  // the save request above is logged under its own title.
  EXPECT_TRUE(log.contains("\tВыбор файла: диалог выбора файла отклонен"));
}
