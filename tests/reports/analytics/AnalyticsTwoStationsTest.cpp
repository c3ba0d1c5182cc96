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

TEST(AnalyticsTwoStations, TurnoverAnalysisCountsTheWholeInvoice) {
  test::SharedStockStore store(kAnalyticsTwoStationsStore);
  test::sheetOfMarchOnAccount1();
  reports::TAnalitOborot a;
  test::readWhileTheOtherAppends("LMW_SHEET_FOLDER", "DISABLED_HoldingAppender", [&] { a.Compute(); });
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
  test::readWhileTheOtherAppends("LMW_SHEET_FOLDER", "DISABLED_HoldingAppender", [&] { EXPECT_TRUE(r.Work()); });
  reports::TRepOLAPA a;
  a.FillMonthList();
  a.LoadMonthFile();
  ASSERT_EQ(a.StGRep.size(), 1u);
  EXPECT_DOUBLE_EQ(a.StGRep[0].Rec.KolProd(), 9);
  EXPECT_DOUBLE_EQ(a.StGRep[0].Rec.SumNac(), 9);
}

}  // namespace
}  // namespace lmw
