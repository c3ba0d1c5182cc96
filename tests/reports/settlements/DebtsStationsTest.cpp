// Two workstations on one data folder: an invoice that the other appends
// while this one's debts run reads waits for the run's read lock, so the
// run counts it wholly or not at all; the next run counts it.
#include <gtest/gtest.h>

#include "reports/settlements/debts/DolgKl.h"
#include "reports/settlements/SettleFixture.h"
#include "store/records/RecordsDocs.h"
#include "support/OtherStation.h"

namespace lmw {
namespace {

double debtOf(const reports::TDolgKl& d, int32_t kod) {
  return kod < int32_t(d.Dolg.size()) ? d.Dolg[size_t(kod)].Sum : 0;
}

TEST(DebtsStations, AnInvoiceAppendedDuringARunWaitsForIt) {
  test::SettleFiles f;
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  struct Reset {
    ~Reset() { setFlatStoreLockBackend(nullptr); }
  } reset;
  reports::ParamRec().k = 101;
  test::OtherStation other("LMW_DEBTS_BASE", globals().DirBase);
  reports::TDolgKl d;
  bool started = false;
  // While the invoices are read (the read lock held), the other tries to
  // save its invoice of 500.00 to ИП Альфа: it waits, and the run goes on.
  d.progress = [&](int stage, int) {
    if (stage != 3 || started) return;
    started = true;
    other.startWaiting("DISABLED_DebtsStation");
    other.keptWaiting("appended");
  };
  ASSERT_TRUE(d.Work());
  ASSERT_TRUE(started);
  EXPECT_DOUBLE_EQ(debtOf(d, 1001), 1453);
  other.finishes("appended");
  reports::TDolgKl after;
  ASSERT_TRUE(after.Work());
  EXPECT_DOUBLE_EQ(debtOf(after, 1001), 1953);
}

// The other workstation: appends an accepted invoice of two lines (250.00
// each) to ИП Альфа under the store's write lock.
TEST(DISABLED_DebtsStation, AppendsAnInvoice) {
  test::OtherStationSide side("LMW_DEBTS_BASE", 3);
  ASSERT_TRUE(side.ok());
  std::vector<Prihod_2> lines(2);
  for (Prihod_2& l : lines) {
    l.setKol(1);
    l.setCzg(250);
  }
  test::appendDocument<Naklad_1, Prihod_2>(fileTable().nz_a.path, fileTable().nt_a.path, lines, [](qint64 bp) {
    Naklad_1 z;
    z.setN(100);
    z.setKod(1001);
    z.setD(20), z.setM(3), z.setG(24);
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
