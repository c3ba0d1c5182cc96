// Two workstations on one data folder: while a six-file run or Devidudi's
// sheets hold the store's read lock, the other's goods-card write waits,
// and goes through once the run ends, also when it fails. The other
// workstation is this test program again, run with a disabled case.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "store/StockRecords.h"
#include "support/OtherStation.h"
#include "FamilyBEnv.h"

namespace lmw::maker {
namespace {

struct Stations {
  test::FamilyBEnv e;
  FlatStoreFileLock lock;
  test::OtherStation other{"LMW_MAKERB_FOLDER", globals().DirBase};
  Stations() {
    globals().FlagNetWork = true;
    setFlatStoreLockBackend(&lock);
  }
  ~Stations() { setFlatStoreLockBackend(nullptr); }
  // The run starts the other workstation's write once it holds the lock.
  MakerRun run(const char* cls) {
    MakerRun r = e.run(cls);
    r.progress = [this, started = false](int, int, int, int) mutable {
      if (started) return;
      started = true;
      EXPECT_TRUE(flatStoreLockHeld());
      ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_FamilyBCardWriter"));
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

TEST(FamilyBStations, ACardWriteWaitsForTheRun) {
  // Ловерья's temporary stock is computed inside its lock.
  // Торвинэкс holds it from the goods file over both passes of the invoices.
  for (const char* cls : {"TFormRepSaleDenvar", "TFormRepSaleDevidudi", "TFormRepSaleNeon", "TFormRepSaleTXW",
                          "TFormRepSaleScvk"}) {
    SCOPED_TRACE(cls);
    Stations s;
    const qint64 before = s.cards();
    MakerRun r = s.run(cls);
    RunMakerReport(r);
    EXPECT_EQ(flatStoreLockDepth(), 0);
    ASSERT_NO_FATAL_FAILURE(s.other.finishes("written"));
    EXPECT_EQ(s.cards(), before + 1);
  }
}

TEST(FamilyBStations, ACardWriteGoesOnOnceARunFails) {
  Stations s;
  // The receipts' lines cannot be read: a folder stands in their place.
  QFile::remove(fileTable().pt_a.path);
  QDir().mkpath(fileTable().pt_a.path);
  MakerRun r = s.run("TFormRepSaleDenvar");
  EXPECT_ANY_THROW(RunMakerReport(r));
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_NO_FATAL_FAILURE(s.other.finishes("written"));
}

TEST(DISABLED_FamilyBCardWriter, WritesACard) {
  test::OtherStationSide side("LMW_MAKERB_FOLDER", 5);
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
