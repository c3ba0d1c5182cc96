// Two workstations on one data folder: a payment that the other appends
// while this one's overdue debts are read waits for the run's read lock, so
// the run sees it wholly or not at all; the next run counts it.
#include <gtest/gtest.h>

#include "reports/settlements/BuyerFixture.h"
#include "reports/settlements/debts/DolgNk.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"

namespace lmw {
namespace {

const TRepDolgNk* invoice(const reports::TDolgNk& c, int32_t kod, int32_t n) {
  for (const TRepDolgNk& r : c.StGRep)
    if (r.CodeKl == kod && r.DocNom == n) return &r;
  return nullptr;
}

TEST(BuyerStations, APaymentAppendedDuringThePassWaitsForIt) {
  test::BuyerFiles f;
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  struct Reset {
    ~Reset() { setFlatStoreLockBackend(nullptr); }
  } reset;
  test::OtherStation other("LMW_BUYERS_BASE", globals().DirBase);
  reports::TDolgNk2 c;
  bool started = false;
  // While the returns are read (the read lock held), the other saves
  // Альфа's payment of 120.00 for invoice 2: it waits, the run goes on.
  c.progress = [&](int stage, int) {
    if (stage != 2 || started) return;
    started = true;
    other.startWaiting("DISABLED_BuyerStation");
    other.keptWaiting("appended");
  };
  ASSERT_TRUE(c.Work());
  ASSERT_TRUE(started);
  ASSERT_TRUE(invoice(c, 1001, 2));
  EXPECT_DOUBLE_EQ(invoice(c, 1001, 2)->DolgSum(), 120);
  other.finishes("appended");
  reports::TDolgNk2 after;
  ASSERT_TRUE(after.Work());
  EXPECT_EQ(invoice(after, 1001, 2), nullptr);  // settled
}

// The other workstation: appends Альфа's payment of invoice 2 under the
// store's write lock.
TEST(DISABLED_BuyerStation, AppendsAPayment) {
  test::OtherStationSide side("LMW_BUYERS_BASE", 3);
  ASSERT_TRUE(side.ok());
  {
    FlatStoreLockerIfFree hold(FlatLockWrite);
    TAccountRec b;
    b.setN(100);
    b.setKodI(1001);
    b.setKodP(0);
    b.setSum(120);
    b.setDNom(2);
    b.setD(14), b.setM(3), b.setG(24);
    TypedFile<TAccountRec> money(fileTable().balans);
    money.open();
    money.append(b);
    money.close();
  }
  side.done("appended");
}

}  // namespace
}  // namespace lmw
