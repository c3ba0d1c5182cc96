// Two workstations on one data folder: while a Ruzediv2020 run holds the
// store's read lock, the other's goods-card write waits; while a Beltan run
// holds it for reading and writing, even the other's reading waits. Either
// goes through once the run ends, also when the run fails. The other
// workstation is this test program again, run with a case of
// OtherStationCases.cpp.
#include <gtest/gtest.h>

#include <QDir>

#include "MakerTestEnv.h"
#include "OtherStationCases.h"
#include "exchange/makers/engine/MakerReport.h"

namespace lmw::maker {
namespace {

struct Stations {
  test::MakerEnv e;
  FlatStoreFileLock lock;
  test::OtherStation other{test::kOtherStationFolder, globals().DirBase};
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
  MakerRun run(const char* cls = "TFormRepSaleRuzediv2020", test::OtherCase c = test::kCardWrite) {
    MakerRun r = e.run(cls);
    r.progress = test::startTheOtherInTheRun(other, c);
    return r;
  }
};

TEST(MakerStations, ACardWriteWaitsForTheRun) {
  Stations s;
  const qint64 before = test::goodsCards();
  MakerRun r = s.run();
  RunMakerReport(r);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_EQ(test::csvFiles(s.e.exp).size(), 11);
  ASSERT_NO_FATAL_FAILURE(s.other.finishes(test::kCardWrite.done));
  EXPECT_EQ(test::goodsCards(), before + 1);
}

TEST(MakerStations, ACardWriteGoesOnOnceARunFails) {
  Stations s;
  // One report file cannot be written: a folder stands in its place.
  QDir().mkpath(s.e.exp + QStringLiteral("/otherturnover_20240315102030.csv"));
  MakerRun r = s.run();
  EXPECT_ANY_THROW(RunMakerReport(r));
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_NO_FATAL_FAILURE(s.other.finishes(test::kCardWrite.done));
}

TEST(MakerStations, AReaderWaitsForABeltanRunAndGoesOnAfterAFailedOne) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    Stations s;
    if (fail) {
      QFile::remove(fileTable().pt_a.path);  // the receipts' lines cannot be read
      QDir().mkpath(fileTable().pt_a.path);
    }
    MakerRun r = s.run("TFormRepSaleBeltan", test::kCatalogueRead);
    if (fail)
      EXPECT_ANY_THROW(RunMakerReport(r));
    else
      RunMakerReport(r);
    EXPECT_EQ(flatStoreLockDepth(), 0);
    ASSERT_NO_FATAL_FAILURE(s.other.finishes(test::kCatalogueRead.done));
  }
}

}  // namespace
}  // namespace lmw::maker
