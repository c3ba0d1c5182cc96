// Two workstations on one data folder: while a Ruzediv2020 run holds the
// store's read lock, the other's goods-card write waits; while a Beltan run
// holds it for reading and writing, even the other's reading waits. Either
// goes through once the run ends, also when the run fails. The other
// workstation is this test program again, run with a disabled case.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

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
    TParamRec& p = CurParamRec();  // Beltan's period: 30.01 .. 15.03.2024
    p.db = 30;
    p.mb = 1;
    p.gb = 24;
  }
  ~Stations() { setFlatStoreLockBackend(nullptr); }
  // The run of a class starts the other workstation's case once it holds
  // the lock.
  MakerRun run(const char* cls = "TFormRepSaleRuzediv2020", const char* suite = "DISABLED_MakerCardWriter",
               const char* done = "written") {
    MakerRun r = e.run(cls);
    r.progress = [this, suite, done, started = false](int, int, int, int) mutable {
      if (started) return;
      started = true;
      EXPECT_TRUE(flatStoreLockHeld());
      ASSERT_NO_FATAL_FAILURE(other.startWaiting(suite));
      ASSERT_NO_FATAL_FAILURE(other.keptWaiting(done));  // still held by this run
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

TEST(MakerStations, AReaderWaitsForABeltanRunAndGoesOnAfterAFailedOne) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    Stations s;
    if (fail) {
      QFile::remove(fileTable().pt_a.path);  // the receipts' lines cannot be read
      QDir().mkpath(fileTable().pt_a.path);
    }
    MakerRun r = s.run("TFormRepSaleBeltan", "DISABLED_MakerCatalogueReader", "read");
    if (fail)
      EXPECT_ANY_THROW(RunMakerReport(r));
    else
      RunMakerReport(r);
    EXPECT_EQ(flatStoreLockDepth(), 0);
    ASSERT_NO_FATAL_FAILURE(s.other.finishes("read"));
  }
}

// The other workstation's side: the work under the lock of a mode, then
// the word that says it is done.
void otherSide(FlatLockMode mode, const std::function<void()>& work, const QByteArray& done) {
  test::OtherStationSide side("LMW_MAKER_FOLDER", 5);
  ASSERT_TRUE(side.ok());
  {
    FlatStoreLocker hold(mode);
    work();
  }
  side.done(done);
}

TEST(DISABLED_MakerCatalogueReader, ReadsTheCatalogue) {
  otherSide(FlatLockRead, [] {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    EXPECT_GT(baza.count(), 0);
  }, "read");
}

TEST(DISABLED_MakerCardWriter, WritesACard) {
  otherSide(FlatLockWrite, [] {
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
  }, "written");
}

}  // namespace
}  // namespace lmw::maker
