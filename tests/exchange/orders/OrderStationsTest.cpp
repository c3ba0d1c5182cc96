// Two workstations on one data folder, the second being this test program
// run again with a disabled case: the second opener of the 9x7 watcher is
// read-only and makes nothing, and journal records appended by both at
// once all stay whole.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <set>

#include "base/Globals.h"
#include "common/WindowLock.h"
#include "docs/DocsFixture.h"
#include "docs/MenuOpen.h"
#include "exchange/orders/OrderLogStorage.h"
#include "exchange/orders/OrderWatch.h"
#include "exchange/orders/ui/FormAuto9x7.h"
#include "shell/Scheduler.h"
#include "store/RecordsLogs.h"
#include "store/TypedFile.h"
#include "support/OtherStation.h"
#include "support/StoreFixture.h"

namespace lmw::test {

namespace {

constexpr int kEach = 300;

TLogPPC record(int station, int i) {
  TLogPPC r;
  r.setDT(45000 + i);
  r.setDocNom(station * 1000 + i);
  r.setKlCode(1001);
  r.setKlName(QStringLiteral("Станция %1 запись %2").arg(station).arg(i));
  r.setPrim(QString(200, QLatin1Char('x')));
  return r;
}

QProcess* startOther(const QString& test) {
  auto* p = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LMW_ORDERS_BASE"), globals().DirBase);
  p->setProcessEnvironment(env);
  p->start(QCoreApplication::applicationFilePath(),
           {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DISABLED_OrderStation.") + test});
  return p;
}

// The other station's folder is the one of the test that started it.
void joinFolder() {
  Globals& g = globals();
  g.DirBase = qEnvironmentVariable("LMW_ORDERS_BASE");
  ASSERT_FALSE(g.DirBase.isEmpty());
  g.DirCommon = g.DirBase + QStringLiteral("/COMMON");
  g.FlagSQL = false;
  AssignFileNames();
}

}  // namespace

class OrderStations : public DocsFile {
 protected:
  shell::ManualScheduler sched{time.clock};
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    shell::setScheduler(&sched);
  }
  void TearDown() override {
    shell::setScheduler(nullptr);
    DocsFile::TearDown();
  }
};

TEST_F(OrderStations, JournalAppendsFromBothStayWhole) {
  std::unique_ptr<QProcess> other(startOther(QStringLiteral("Appends")));
  QByteArray seen;
  ASSERT_TRUE(waitForOutput(*other, seen, "appending")) << seen.toStdString();
  for (int i = 0; i < kEach; ++i) orders::orderLogStorage().Append(QStringLiteral("99"), record(1, i));
  ASSERT_TRUE(other->waitForFinished(60000));
  EXPECT_EQ(other->exitCode(), 0) << seen.toStdString() << other->readAll().toStdString();
  TypedFile<TLogPPC> f(orders::OrderLogFile(QStringLiteral("99")));
  f.open();
  ASSERT_EQ(f.count(), 2 * kEach);
  std::set<int> docs;
  for (const TLogPPC& r : f.readMany(0, f.count())) {
    const int st = r.DocNom() / 1000, i = r.DocNom() % 1000;
    EXPECT_EQ(r.KlName(), QStringLiteral("Станция %1 запись %2").arg(st).arg(i));
    EXPECT_EQ(r.Prim().size(), 200);
    docs.insert(r.DocNom());
  }
  f.close();
  EXPECT_EQ(docs.size(), size_t(2 * kEach));
}

TEST_F(OrderStations, TheSecondOpenerIsReadOnlyAndMakesNothing) {
  const QString watched = folder.tmp.path() + QStringLiteral("/orders");
  QDir().mkpath(watched);
  orders::SaveFolderList(QStringLiteral("99"), {watched});
  writeFile(watched + QStringLiteral("/o.xlsx"), "not read in read-only mode");
  std::unique_ptr<QProcess> other(startOther(QStringLiteral("HoldsTheWatcher")));
  QByteArray seen;
  ASSERT_TRUE(waitForOutput(*other, seen, "held")) << seen.toStdString();
  shell::WindowRegistry reg;
  orders::registerOrderWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  auto* w = OpenFromMenu<orders::TFormAuto9x7>(reg, mainWin, shown, QStringLiteral("MenuAuto9x7"),
                                               QStringLiteral("Автоматическое оформление заказов 9x7"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->core().FlagViewOnly);
  EXPECT_FALSE(w->ButTest->isEnabled());
  w->core().TIntTimer();
  sched.advanceMs(16 * 60000);
  EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/o.xlsx")));
  EXPECT_FALSE(QFile::exists(orders::OrderLogFile(QStringLiteral("99"))) &&
               QFileInfo(orders::OrderLogFile(QStringLiteral("99"))).size() > 0);
  other->write("done\n");
  ASSERT_TRUE(other->waitForFinished(30000));
  for (auto& x : shown) delete x.data();
}

TEST(DISABLED_OrderStation, Appends) {
  StoreFolder own{10};
  joinFolder();
  std::printf("appending\n");
  std::fflush(stdout);
  for (int i = 0; i < kEach; ++i) orders::orderLogStorage().Append(QStringLiteral("99"), record(2, i));
}

TEST(DISABLED_OrderStation, HoldsTheWatcher) {
  StoreFolder own{10};
  joinFolder();
  const int h = BlockWindow(QStringLiteral("monitor99"));
  ASSERT_GE(h, 0);
  std::printf("held\n");
  std::fflush(stdout);
  char line[16];
  (void)std::fgets(line, sizeof line, stdin);
  UnBlockWindow(QStringLiteral("monitor99"), h);
}

}  // namespace lmw::test
