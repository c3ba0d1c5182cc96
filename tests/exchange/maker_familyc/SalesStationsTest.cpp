// Two workstations on one data folder: while the universal, Tessor, Filvan
// or Norvel report reads the store under its read lock, the other's
// goods-card write waits, and goes through once the run ends, also when
// it fails. The other workstation is this test program again, run with a
// disabled case.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "store/StockRecords.h"
#include "support/OtherStation.h"
#include "K2SalesEnv.h"

namespace lmw::maker {
namespace sales_stations {

struct Stations {
  test::K2SalesEnv e;
  FlatStoreFileLock lock;
  test::OtherStation other{"LMW_MAKERC_SALES_FOLDER", globals().DirBase};
  Stations() {
    globals().FlagNetWork = true;
    setFlatStoreLockBackend(&lock);
  }
  ~Stations() { setFlatStoreLockBackend(nullptr); }
  // The run starts the other workstation's write once it holds the lock.
  MakerRun run(const char* cls) {
    MakerRun r = test::K2SalesEnv::run(cls);
    r.progress = [this, started = false](int, int, int, int) mutable {
      if (started) return;
      started = true;
      EXPECT_TRUE(flatStoreLockHeld());
      ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_SalesCardWriter"));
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

TEST(SalesStations, ACardWriteWaitsForTheRun) {
  for (const char* cls : {"TFormRepSaleK2", "TFormRepSaleTessor", "TFormRepSaleFilvan", "TFormRepNorvel"}) {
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

TEST(SalesStations, ACardWriteGoesOnOnceARunFails) {
  for (const char* cls : {"TFormRepSaleK2", "TFormRepNorvel"}) {
    SCOPED_TRACE(cls);
    Stations s;
    // The invoices' lines cannot be read: a folder stands in their place.
    QFile::remove(fileTable().nt_a.path);
    QDir().mkpath(fileTable().nt_a.path);
    MakerRun r = s.run(cls);
    EXPECT_ANY_THROW(RunMakerReport(r));
    EXPECT_EQ(flatStoreLockDepth(), 0);
    ASSERT_NO_FATAL_FAILURE(s.other.finishes("written"));
  }
}

TEST(DISABLED_SalesCardWriter, WritesACard) {
  test::OtherStationSide side("LMW_MAKERC_SALES_FOLDER", 5);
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

}  // namespace sales_stations
}  // namespace lmw::maker
