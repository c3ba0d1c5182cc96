// Two workstations on one data folder: while a six-file run or Devidudi's
// sheets hold the store's read lock, the other's goods-card write waits,
// and goes through once the run ends, also when it fails. The other
// workstation is this test program again, run with a case of
// tests/exchange/makers/engine/OtherStationCases.cpp.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "FamilyBEnv.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/OtherStationCases.h"

namespace lmw::maker {
namespace {

struct Stations {
  test::FamilyBEnv e;
  FlatStoreFileLock lock;
  test::OtherStation other{test::kOtherStationFolder, globals().DirBase};
  Stations() {
    globals().FlagNetWork = true;
    setFlatStoreLockBackend(&lock);
  }
  ~Stations() { setFlatStoreLockBackend(nullptr); }
  // The run starts the other workstation's write once it holds the lock.
  MakerRun run(const char* cls) {
    MakerRun r = e.run(cls);
    r.progress = test::startTheOtherInTheRun(other, test::kCardWrite);
    return r;
  }
};

TEST(FamilyBStations, ACardWriteWaitsForTheRun) {
  // Ловерья's temporary stock is computed inside its lock.
  // Торвинэкс holds it from the goods file over both passes of the invoices.
  for (const char* cls : {"TFormRepSaleDenvar", "TFormRepSaleDevidudi", "TFormRepSaleNeon", "TFormRepSaleTXW",
                          "TFormRepSaleScvk"}) {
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

TEST(FamilyBStations, ACardWriteGoesOnOnceARunFails) {
  Stations s;
  // The receipts' lines cannot be read: a folder stands in their place.
  QFile::remove(fileTable().pt_a.path);
  QDir().mkpath(fileTable().pt_a.path);
  MakerRun r = s.run("TFormRepSaleDenvar");
  EXPECT_ANY_THROW(RunMakerReport(r));
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_NO_FATAL_FAILURE(s.other.finishes(test::kCardWrite.done));
}

}  // namespace
}  // namespace lmw::maker
