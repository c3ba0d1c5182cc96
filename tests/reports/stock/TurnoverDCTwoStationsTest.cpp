// Two workstations on one data folder: while the other holds the store's
// write lock, halfway through appending an invoice, the statement with
// prices by sections waits for its read lock and then counts the whole
// invoice. The other workstation is this test program again, run with the
// disabled case DISABLED_HoldingAppender.AppendsInTwoSteps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>
#include <string>

#include "reports/ReportsFixture.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/ObVedomDC.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "support/OtherStation.h"

namespace lmw {
namespace {

const char* const kTurnoverDCTwoStationsStore = R"({
  "whole": true, "ks": 5,
  "opening": [{"model": 9001, "name": "Соль", "ps": 7, "z_c": 1, "p_c": 2, "sek": 1, "kol": {"1": 100}}]
})";

struct Counted : reports::TObVedomDivCenDivSek {
  double rk = -1;
  void Clear() override {
    rk = 0;
    for (int i = 0; i < int(StGRep.size()); ++i)
      if (RowDC(i).nn == 9001) rk += RowDC(i).rk;
    TObVedomDivCenDivSek::Clear();
  }
};

TEST(TurnoverDCTwoStations, TheRunWaitsForAnAppendAndCountsItWhole) {
  test::SharedStockStore store(kTurnoverDCTwoStationsStore);
  test::sheetOfMarchOnAccount1();

  Counted v;
  test::readWhileTheOtherAppends("LMW_SHEET_FOLDER", "DISABLED_HoldingAppender", [&] { v.Work(); });
  EXPECT_EQ(v.rk, 4 + 5);  // both lines of the invoice, never one of them
}

TEST(DISABLED_HoldingAppender, AppendsInTwoSteps) {
  test::OtherStationSide side("LMW_SHEET_FOLDER", 5, false);
  ASSERT_TRUE(side.ok());
  auto line = [](double kol) {
    Prihod_2 l = test::appendedLine(9001, QStringLiteral("Соль"), kol);
    l.setSek(1);
    return l;
  };
  test::appendDocument<Naklad_1, Prihod_2>(
      fileTable().nz_a.path, fileTable().nt_a.path, {line(4), line(5)},
      [](qint64 bp) { return test::appendedInvoice(1, bp, 2); },
      [] {
        test::OtherStationSide::say("holding");
        std::string go;
        std::getline(std::cin, go);  // the other workstation now waits for the lock
      });
  side.done("appended");
}

}  // namespace
}  // namespace lmw
