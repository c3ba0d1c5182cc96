// Two workstations on one data folder: while the other holds the store's
// write lock halfway through appending an invoice, the turnover analysis and
// the profitability calculation wait for their read lock and then count the
// whole invoice. The other workstation is this test program again, run with
// the disabled case DISABLED_HoldingAppender.AppendsInTwoSteps (an invoice
// of 06.03.24 on account 1 to client 1003: 4 and 5 of goods 9001 at 1,
// sold at 2).
#include <gtest/gtest.h>

#include <QProcess>

#include "reports/analytics/AnalitBlanks.h"
#include "reports/analytics/OLAP.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/StockTestSupport.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"

namespace lmw {
namespace {

const char* const kAnalyticsTwoStationsStore = R"({
  "whole": true, "ks": 5, "payments": [],
  "opening": [{"model": 9001, "name": "Соль", "ps": 7, "z_c": 1, "p_c": 2, "sek": 1, "kol": {"1": 100}}]
})";

// Our waiter: once a pass finds the lock held, the other may finish its
// invoice; every retry waits for the other's output, not for a clock.
struct LetOtherFinish : FlatLockWaitUi {
  QProcess* other = nullptr;
  QByteArray* seen = nullptr;
  int waits = 0;
  bool wait(FlatLockWait& w) override {
    ++waits;
    w.start();
    other->write("go\n");
    for (int i = 0; i < 200; ++i) {
      if (w.tick()) return true;
      other->waitForReadyRead(100);
      *seen += other->readAll();
    }
    return false;
  }
};

// Runs `read` while the other workstation holds the lock over its append.
void whileTheOtherAppends(const std::function<void()>& read) {
  test::OtherStation other("LMW_SHEET_FOLDER", globals().DirBase);
  other.start("DISABLED_HoldingAppender");
  ASSERT_TRUE(other.waitFor("holding")) << other.output();
  FlatStoreFileLock lock;
  LetOtherFinish ui;
  ui.other = &other.process();
  ui.seen = &other.seen();
  lock.setWaitUi(&ui);
  setFlatStoreLockBackend(&lock);
  read();
  setFlatStoreLockBackend(nullptr);
  EXPECT_EQ(ui.waits, 1);
  EXPECT_TRUE(other.waitFor("appended")) << other.output();
  ASSERT_TRUE(other.process().waitForFinished(30000));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
}

TEST(AnalyticsTwoStations, TurnoverAnalysisCountsTheWholeInvoice) {
  test::SharedStockStore store(kAnalyticsTwoStationsStore);
  test::sheetOfMarchOnAccount1();
  reports::TAnalitOborot a;
  whileTheOtherAppends([&] { a.Compute(); });
  EXPECT_EQ(a.NklCount, 1);
  ASSERT_TRUE(a.Find(1003));
  EXPECT_DOUBLE_EQ(a.Find(1003)->ObDR, (4 + 5) * 2);
  ASSERT_TRUE(a.FindOst1(1));
  EXPECT_DOUBLE_EQ(a.FindOst1(1)->OstZ, 100 - 9);
}

TEST(AnalyticsTwoStations, ProfitabilityCountsTheWholeInvoice) {
  test::SharedStockStore store(kAnalyticsTwoStationsStore);
  reports::TRepOLAPRun r;
  r.Month = 3;
  r.EdYear = QStringLiteral("2024");
  r.Accounts = {1};
  whileTheOtherAppends([&] { EXPECT_TRUE(r.Work()); });
  reports::TRepOLAPA a;
  a.FillMonthList();
  a.LoadMonthFile();
  ASSERT_EQ(a.StGRep.size(), 1u);
  EXPECT_DOUBLE_EQ(a.StGRep[0].Rec.KolProd(), 9);
  EXPECT_DOUBLE_EQ(a.StGRep[0].Rec.SumNac(), 9);
}

}  // namespace
}  // namespace lmw
