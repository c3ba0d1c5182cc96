// Two workstations on one data folder: while a Ruzediv2020 run holds the
// store's read lock, the other's goods-card write waits; it goes through
// once the run ends, also when the run fails. The other workstation is this
// test program again, run with the disabled case DISABLED_MakerCardWriter.
#include <gtest/gtest.h>

#include <QDir>

#include "store/StockRecords.h"
#include "support/OtherStation.h"
#include "MakerTestEnv.h"

namespace lmw::maker {
namespace {

struct Stations {
  test::MakerEnv e;
  FlatStoreFileLock lock;
  test::OtherStation other{"LMW_MAKER_FOLDER", globals().DirBase};
  Stations() {
    globals().FlagNetWork = true;
    setFlatStoreLockBackend(&lock);
  }
  ~Stations() { setFlatStoreLockBackend(nullptr); }
  // The run starts the other workstation once it holds the lock.
  MakerRun run() {
    MakerRun r = e.run("TFormRepSaleRuzediv2020");
    r.progress = [this, started = false](int, int, int, int) mutable {
      if (started) return;
      started = true;
      EXPECT_TRUE(flatStoreLockHeld());
      ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_MakerCardWriter"));
      ASSERT_NO_FATAL_FAILURE(other.keptWaiting("written"));  // still held by this run
    };
    return r;
  }
  qint64 cards() const {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    return baza.count();
  }
};

TEST(MakerStations, ACardWriteWaitsForTheRun) {
  Stations s;
  const qint64 before = s.cards();
  MakerRun r = s.run();
  RunMakerReport(r);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_EQ(test::csvFiles(s.e.exp).size(), 11);
  ASSERT_NO_FATAL_FAILURE(s.other.finishes("written"));
  EXPECT_EQ(s.cards(), before + 1);
}

TEST(MakerStations, ACardWriteGoesOnOnceARunFails) {
  Stations s;
  // One report file cannot be written: a folder stands in its place.
  QDir().mkpath(s.e.exp + QStringLiteral("/otherturnover_20240315102030.csv"));
  MakerRun r = s.run();
  EXPECT_ANY_THROW(RunMakerReport(r));
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_NO_FATAL_FAILURE(s.other.finishes("written"));
}

TEST(DISABLED_MakerCardWriter, WritesACard) {
  test::OtherStationSide side("LMW_MAKER_FOLDER", 5);
  ASSERT_TRUE(side.ok());
  {
    FlatStoreLocker hold(FlatLockWrite);
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    Baz b;
    b.setModel(7100);
    b.setName(QStringLiteral("Новый товар"));
    AppendGoodsCard(baza, kcc, b);
    baza.close();
    kcc.close();
  }
  side.done("written");
}

}  // namespace
}  // namespace lmw::maker
