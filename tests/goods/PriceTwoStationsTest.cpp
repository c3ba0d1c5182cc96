// Two workstations on one data folder: while one builds its stock list
// under the store's read lock, the other's goods-card write waits; the list
// holds the cards as they were, and the next build the new card whole. The
// other workstation is this test program again, run with the disabled case
// PriceCardWriter.WritesACard and the folder in the environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

#include "PriceFixture.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "support/OtherStation.h"

using namespace lmw;
using namespace lmw::goods;

TEST(PriceTwoStations, CardWriteWaitsForTheBuild) {
  test::PriceFolder folder;
  globals().FlagNetWork = true;
  test::writeCatalogue({{1001, "Яблоко", 1, 10, {{0, 5}}}, {1002, "Груша", 1, 12, {{0, 3}}}});
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);

  test::OtherStation other("LMW_PRICE_FOLDER", folder.base());
  TPriceBuild p;
  p.zm.NulKol = 1;
  bool started = false;
  p.progress = [&](int) {
    if (started) return;
    started = true;
    EXPECT_TRUE(flatStoreLockHeld());
    ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_PriceCardWriter"));
    ASSERT_NO_FATAL_FAILURE(other.keptWaiting("written"));  // still held by this build
  };
  ASSERT_TRUE(p.BuildList());
  EXPECT_EQ(p.ReadList().size(), 2u);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_NO_FATAL_FAILURE(other.finishes("written"));  // the build is over: the write goes through

  p.progress = nullptr;
  ASSERT_TRUE(p.BuildList());
  const auto rows = p.ReadList();
  ASSERT_EQ(rows.size(), 3u);
  bool found = false;
  for (const auto& r : rows)
    if (r.model() == 1003) {
      found = true;
      EXPECT_EQ(r.name(), "Новый" + QString(115, '_'));
      EXPECT_EQ(r.kol(), 8);
    }
  EXPECT_TRUE(found);
  setFlatStoreLockBackend(nullptr);
}

TEST(DISABLED_PriceCardWriter, WritesACard) {
  test::OtherStationSide side("LMW_PRICE_FOLDER", 10);
  ASSERT_TRUE(side.ok());
  {
    FlatStoreLocker hold(FlatLockWrite);
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    Baz b = test::cardOf({1003, "Новый", 1, 7, {}});
    AppendGoodsCard(baza, kcc, b);
    Kcc k;
    k.setKol(8);
    kcc.write(b.uk(), k);
    baza.close();
    kcc.close();
  }
  side.done("written");
}
