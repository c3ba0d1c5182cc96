// Two workstations on one data folder: a receipt the other one appends
// while the supplier report reads waits for the report's read lock, so the
// report counts it wholly or not at all; the next run counts it.
#include <gtest/gtest.h>

#include "reports/settlements/AccountsFixture.h"
#include "reports/settlements/debts/RepPst.h"
#include "store/records/RecordsDocs.h"
#include "support/OtherStation.h"

namespace lmw {
namespace {

TEST(SupplierStations, AReceiptAppendedDuringARunWaitsForIt) {
  test::AccountFiles f;
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  struct Reset {
    ~Reset() { setFlatStoreLockBackend(nullptr); }
  } reset;
  test::OtherStation other("LMW_SUPPLIER_BASE", globals().DirBase);
  reports::TRepPst r;
  r.Pst = 1002;
  bool started = false;
  // While the invoices are read (the read lock held), the other tries to
  // save a receipt of 7 tea at 60 from the supplier: it waits.
  r.progress = [&](int stage, int) {
    if (stage != 5 || started) return;
    started = true;
    other.startWaiting("DISABLED_SupplierStation");
    other.keptWaiting("appended");
  };
  ASSERT_TRUE(r.Work());
  ASSERT_TRUE(started);
  EXPECT_DOUBLE_EQ(r.SumPr, 750);
  other.finishes("appended");
  reports::TRepPst after;
  after.Pst = 1002;
  ASSERT_TRUE(after.Work());
  EXPECT_DOUBLE_EQ(after.SumPr, 750 + 7 * 60);
  double teaIn = 0;
  for (const TRepObVed& g : after.StGRep)
    if (g.nn == 10) teaIn = g.pk;
  EXPECT_DOUBLE_EQ(teaIn, 17);
}

// The other workstation: appends an accepted receipt from supplier 1002 of
// two lines (3 and 4 tea at 60) under the store's write lock.
TEST(DISABLED_SupplierStation, AppendsAReceipt) {
  test::OtherStationSide side("LMW_SUPPLIER_BASE", 3);
  ASSERT_TRUE(side.ok());
  std::vector<Prihod_2> lines(2);
  for (int i = 0; i < 2; ++i) {
    lines[size_t(i)].setNn(10);
    lines[size_t(i)].setKol(3 + i);
    lines[size_t(i)].setCz(60);
    lines[size_t(i)].setCen(70);
    lines[size_t(i)].setPst(1002);
  }
  test::appendDocument<Prihod_1, Prihod_2>(fileTable().pz_a.path, fileTable().pt_a.path, lines, [](qint64 bp) {
    Prihod_1 z;
    z.setN(6);
    z.setK_p(1002);
    z.setH(0);
    z.setD(8), z.setM(3), z.setG(24);
    z.setF1(true), z.setF2(true);
    z.setKurs(1);
    z.setBp(int32_t(bp));
    z.setEp(int32_t(bp) + 2);
    return z;
  });
  side.done("appended");
}

}  // namespace
}  // namespace lmw
