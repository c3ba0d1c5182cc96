// Two workstations on one data folder, the second being this test program
// run again with a disabled case: the second opener of monitor 3 is
// read-only and takes no order.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

#include "base/Globals.h"
#include "common/WindowLock.h"
#include "docs/DocsFixture.h"
#include "docs/MenuOpen.h"
#include "exchange/orders/OrderWatchers.h"
#include "exchange/handhelds/autoorder/IntakeMonitor.h"
#include "exchange/handhelds/autoorder/ui/FormAutoPPC.h"
#include "shell/Scheduler.h"
#include "support/OtherStation.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Checks that a monitor already held by another process opens read-only here and takes no order.
// The first case starts this same program again, filtered to the disabled case, and passes it the
// data folder through LMW_MONITOR_BASE. The child takes the lock, prints "held" and waits on its
// standard input; the parent opens the window only after reading that word, and later writes a
// line that lets the child release the lock and exit.
TEST(MonitorStations, TheSecondOpenerOfAMonitorIsReadOnly) {
  StoreFolder folder{10};
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  shell::ManualScheduler sched{time.clock};
  shell::setScheduler(&sched);
  globals().FlagSQL = false;
  const QString watched = folder.tmp.path() + QStringLiteral("/rep");
  QDir().mkpath(watched);
  orders::SaveFolderList(QStringLiteral("3"), {watched});
  writeFile(watched + QStringLiteral("/o.zz"),
            "<NewDataSet>\r\n  <Info>\r\n    <DopInfo02>1001</DopInfo02>\r\n  </Info>\r\n</NewDataSet>\r\n");
  QProcess other;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LMW_MONITOR_BASE"), globals().DirBase);
  other.setProcessEnvironment(env);
  other.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=DISABLED_MonitorStation.HoldsMonitor3")});
  QByteArray seen;
  ASSERT_TRUE(waitForOutput(other, seen, "held")) << seen.toStdString();
  shell::WindowRegistry reg;
  reps::registerAutoOrderWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  auto* w = OpenFromMenu<reps::TFormAutoPPC>(reg, mainWin, shown, QStringLiteral("MenuAutoPPC3"),
                                             QStringLiteral("Монитор - 3"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->core().FlagViewOnly);
  EXPECT_FALSE(w->ButTest->isEnabled());
  EXPECT_FALSE(w->ButReg->isEnabled());
  // Intake gets two chances to run, a direct timer call and sixteen minutes of manual time; o.zz
  // must outlast both.
  w->core().TIntTimer();
  sched.advanceMs(16 * 60000);
  EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/o.zz")));
  EXPECT_TRUE(w->core().Journal.Items.empty());
  // The newline ends the child's fgets. Its exit code of 0 then also tells that the child's own
  // assertions held.
  other.write("done\n");
  ASSERT_TRUE(other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0);
  for (auto& x : shown) delete x.data();
  shell::setScheduler(nullptr);
}

TEST(DISABLED_MonitorStation, HoldsMonitor3) {
  StoreFolder own{10};
  Globals& g = globals();
  // Both processes must contend for monitor3 in the same folder, so the parent's path replaces
  // this process's own before BlockWindow.
  g.DirBase = qEnvironmentVariable("LMW_MONITOR_BASE");
  ASSERT_FALSE(g.DirBase.isEmpty());
  g.DirCommon = g.DirBase + QStringLiteral("/COMMON");
  AssignFileNames();
  const int h = BlockWindow(QStringLiteral("monitor3"));
  ASSERT_GE(h, 0);
  std::printf("held\n");
  // Output to a pipe is buffered: unflushed, "held" would stay in the child while it blocks in
  // fgets, and the parent would never see it.
  std::fflush(stdout);
  char line[16];
  (void)std::fgets(line, sizeof line, stdin);
  UnBlockWindow(QStringLiteral("monitor3"), h);
}

}  // namespace lmw::test
