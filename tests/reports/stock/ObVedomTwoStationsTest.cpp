// Two workstations on one data folder: while the turnover sheet reads under
// the store's read lock, the other's invoice append waits; the sheet counts
// none of it, and the next sheet counts all of it. The other workstation is
// this test program again, run with the disabled case
// DISABLED_InvoiceAppender.AppendsOneInvoice and the folder in the
// environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "reports/ReportsFixture.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/moves/ObVedom.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "support/OtherStation.h"

namespace lmw {
namespace {

const char* const kObVedomTwoStationsStore = R"({
  "whole": true, "ks": 5,
  "opening": [{"model": 8001, "name": "Соль", "ps": 7, "z_c": 1, "p_c": 2, "kol": {"1": 100}}],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 8001, "name": "Соль", "kol": 3, "cz": 1, "cen": 2, "czg": 2}]}
  ]
})";

// The sheet with a pause after its receipts, under its read lock.
struct Paused : reports::TObVedom {
  std::function<void()> mid;
  double rk = 0;
  void SetPr() override {
    TObVedom::SetPr();
    if (mid) mid();
  }
  void Clear() override {
    rk = 0;
    for (const auto& r : StGRep)
      if (r->nn == 8001) rk = r->rk;
    TObVedom::Clear();
  }
};

TEST(ObVedomTwoStations, AnAppendWaitsForTheSheetAndIsCountedWhole) {
  test::SharedStockStore store(kObVedomTwoStationsStore);
  test::sheetOfMarchOnAccount1();
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);

  test::OtherStation other("LMW_SHEET_FOLDER", globals().DirBase);
  Paused sheet;
  sheet.mid = [&] {
    ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_InvoiceAppender"));
    ASSERT_NO_FATAL_FAILURE(other.keptWaiting("appended"));  // the sheet still reads
  };
  sheet.Work();
  EXPECT_EQ(sheet.rk, 3);  // nothing of the waiting invoice
  ASSERT_NO_FATAL_FAILURE(other.finishes("appended"));  // the sheet is done: the append goes through

  sheet.mid = nullptr;
  sheet.Work();
  EXPECT_EQ(sheet.rk, 3 + 4 + 5);  // both lines of the appended invoice
  setFlatStoreLockBackend(nullptr);
}

TEST(DISABLED_InvoiceAppender, AppendsOneInvoice) {
  test::OtherStationSide side("LMW_SHEET_FOLDER", 5);
  ASSERT_TRUE(side.ok());
  test::appendDocument<Naklad_1, Prihod_2>(
      fileTable().nz_a.path, fileTable().nt_a.path,
      {test::appendedLine(8001, QStringLiteral("Соль"), 4), test::appendedLine(8001, QStringLiteral("Соль"), 5)},
      [](qint64 bp) { return test::appendedInvoice(2, bp, 2); });
  side.done("appended");
}

}  // namespace
}  // namespace lmw
