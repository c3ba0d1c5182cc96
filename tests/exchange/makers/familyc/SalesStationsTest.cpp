// Two workstations on one data folder: while the universal, Tessor, Filvan
// or Norvel report reads the store under its read lock, the other's
// goods-card write waits, and goes through once the run ends, also when
// it fails. The other workstation is this test program again, run with a
// case of tests/exchange/makers/engine/OtherStationCases.cpp.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "K2SalesEnv.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/OtherStationCases.h"

namespace lmw::maker {
namespace sales_stations {

struct Stations {
  test::K2SalesEnv e;
  FlatStoreFileLock lock;
  test::OtherStation other{test::kOtherStationFolder, globals().DirBase};
  Stations() {
    globals().FlagNetWork = true;
    setFlatStoreLockBackend(&lock);
  }
  ~Stations() { setFlatStoreLockBackend(nullptr); }
  // The run starts the other workstation's write once it holds the lock.
  MakerRun run(const char* cls) {
    MakerRun r = test::K2SalesEnv::run(cls);
    r.progress = test::startTheOtherInTheRun(other, test::kCardWrite);
    return r;
  }
};

TEST(SalesStations, ACardWriteWaitsForTheRun) {
  for (const char* cls : {"TFormRepSaleK2", "TFormRepSaleTessor", "TFormRepSaleFilvan", "TFormRepNorvel"}) {
    SCOPED_TRACE(cls);
    Stations s;
    const qint64 before = test::goodsCards();
    MakerRun r = s.run(cls);
    RunMakerReport(r);
    EXPECT_EQ(flatStoreLockDepth(), 0);
    ASSERT_NO_FATAL_FAILURE(s.other.finishes(test::kCardWrite.done));
    EXPECT_EQ(test::goodsCards(), before + 1);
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
    ASSERT_NO_FATAL_FAILURE(s.other.finishes(test::kCardWrite.done));
  }
}

}  // namespace sales_stations
}  // namespace lmw::maker
