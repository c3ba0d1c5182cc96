// Two workstations on one data folder: while the supplier stock reads under
// the store's read lock, the other's receipt append waits; the next run
// shows the receipt among the last three. The other workstation is this
// test program again, run with the disabled case
// DISABLED_ReceiptAppender.AppendsOneReceipt and the folder in the
// environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "base/Dates.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/ROstSelPst.h"
#include "reports/stock/StockTestSupport.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "support/OtherStation.h"

namespace lmw {
namespace {

const char* const kROstSelPstTwoStationsStore = R"({
  "whole": true, "ks": 5,
  "stock": [{"model": 8001, "name": "Соль", "ps": 7, "z_c": 1, "kol": {"1": 10}}],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "k_p": 7, "d": 1, "m": 2, "g": 24, "lines": [{"nn": 8001, "kol": 3}]}
  ]
})";

TEST(ROstSelPstTwoStations, AReceiptAppendWaitsAndShowsInTheNextRun) {
  test::SharedStockStore store(kROstSelPstTwoStationsStore);
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);

  test::OtherStation other("LMW_SUPPLIER_FOLDER", globals().DirBase);
  reports::TRepROstSelPst r;
  r.Sh = 1, r.Kl = 7;
  r.progress = [&](int stage, int) {
    if (stage != 2) return;
    ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_ReceiptAppender"));
    ASSERT_NO_FATAL_FAILURE(other.keptWaiting("appended"));  // still reading
  };
  r.Work();
  ASSERT_EQ(r.StGrid.rows, 2);
  EXPECT_EQ(r.StGrid.cell(7, 1).trimmed(), QStringLiteral("3"));
  EXPECT_EQ(r.StGrid.cell(9, 1), QStringLiteral("- "));
  ASSERT_NO_FATAL_FAILURE(other.finishes("appended"));

  r.progress = nullptr;
  r.Work();
  EXPECT_EQ(r.StGrid.cell(7, 1).trimmed(), QStringLiteral("40"));
  EXPECT_EQ(r.StGrid.cell(8, 1), QStringLiteral("10.03.24"));
  EXPECT_EQ(r.StGrid.cell(9, 1).trimmed(), QStringLiteral("3"));
  setFlatStoreLockBackend(nullptr);
}

TEST(DISABLED_ReceiptAppender, AppendsOneReceipt) {
  test::OtherStationSide side("LMW_SUPPLIER_FOLDER", 5);
  ASSERT_TRUE(side.ok());
  Prihod_2 l;
  l.setNn(8001);
  l.setKol(40);
  test::appendDocument<Prihod_1, Prihod_2>(fileTable().pz_a.path, fileTable().pt_a.path, {l}, [](qint64 bp) {
    Prihod_1 h;
    h.setN(2);
    h.setF1(true), h.setF2(true);
    h.setD(10), h.setM(3), h.setG(24);
    h.setK_p(7);
    h.setBp(int32_t(bp)), h.setEp(int32_t(bp + 1));
    return h;
  });
  side.done("appended");
}

}  // namespace
}  // namespace lmw
