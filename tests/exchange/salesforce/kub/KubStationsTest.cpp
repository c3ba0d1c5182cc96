// Two workstations on one data folder: while this one builds a КУБ package
// (the store's write lock held), the other's saving of an invoice waits, so
// the tables show the store as it was; the next package has the invoice.
#include <gtest/gtest.h>

#include "KubEnv.h"
#include "store/records/RecordsDocs.h"
#include "support/OtherStation.h"

namespace lmw {
namespace {

using namespace sfa;

TEST(KubStations, AnInvoiceSavedDuringAPackageWaitsForIt) {
  test::KubEnv env;
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  struct Reset {
    ~Reset() { setFlatStoreLockBackend(nullptr); }
  } reset;
  test::OtherStation other("LMW_KUB_BASE", globals().DirBase);
  KubState s;
  env.start(s, env.profile());
  bool started = false;
  s.progress = [&](int) {
    if (started) return;
    started = true;
    other.startWaiting("DISABLED_KubStation");
    other.keptWaiting("appended");
  };
  {
    FlatStoreLocker hold(FlatLockWrite);
    KubTables(s).WriteAll();
  }
  ASSERT_TRUE(started);
  const auto want = env.expected(s, "file");
  for (const QString& name : KubTables::TableNames())
    EXPECT_EQ(test::diff(env.sortedTable(name), test::sortedRows(want.at(name))), "") << name.toStdString();
  other.finishes("appended");
  KubState next;
  env.start(next, env.profile());
  {
    FlatStoreLocker hold(FlatLockWrite);
    KubTables(next).WriteAll();
  }
  EXPECT_EQ(env.table(QStringLiteral("CustomerShopsGoodsOrdersHeads"))
                .filter(QStringLiteral("ЗаказНоменклатурыТорговойТочки:200-200224^"))
                .size(),
            1);
}

// The other workstation: saves a complete, posted invoice No 200 of
// 20.02.2024 to client 1002 under the store's write lock.
TEST(DISABLED_KubStation, SavesAnInvoice) {
  test::OtherStationSide side("LMW_KUB_BASE", 5);
  ASSERT_TRUE(side.ok());
  std::vector<Prihod_2> lines(1);
  lines[0].setNn(2001);
  lines[0].setS(1);
  lines[0].setKol(7);
  lines[0].setCzg(10);
  test::appendDocument<Naklad_1, Prihod_2>(fileTable().nz_a.path, fileTable().nt_a.path, lines, [](qint64 bp) {
    Naklad_1 z;
    z.setN(200);
    z.setKod(1002);
    z.setD(20), z.setM(2), z.setG(24);
    z.setF1(true), z.setF2(true);
    z.setKurs(1);
    z.setBp(int32_t(bp));
    z.setEp(int32_t(bp) + 1);
    return z;
  });
  side.done("appended");
}

}  // namespace
}  // namespace lmw
