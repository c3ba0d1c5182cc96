// Two workstations on one data folder: while the file-mode Зелмарк-М build
// holds the store's lock for reading and writing, the other's reading
// waits; it goes through once the build ends, also when the build fails.
// The other workstation is this test program again, run with a case of
// tests/exchange/makers/engine/OtherStationCases.cpp.
#include <gtest/gtest.h>

#include <QDir>

#include "PrincipalEnv.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/OtherStationCases.h"
#include "exchange/makers/familyc/FamilyCSets.h"

namespace lmw::maker {
namespace {

struct ZqxStations {
  test::MakerEnv e{test::principal::principalJson()};
  FlatStoreFileLock lock;
  test::OtherStation other{test::kOtherStationFolder, globals().DirBase};
  ZqxStations() {
    globals().FlagNetWork = true;
    setFlatStoreLockBackend(&lock);
    InstallFamilyCSets();
    TParamRec& p = CurParamRec();
    p.db = 10;
    p.mb = 3;
    p.gb = 24;
  }
  ~ZqxStations() { setFlatStoreLockBackend(nullptr); }
  // The build starts the other workstation's reading once it holds the lock.
  MakerRun run() {
    MakerRun r = test::principal::run(e, "TFormRepSaleZQX");
    r.progress = test::startTheOtherInTheRun(other, test::kCatalogueRead);
    return r;
  }
};

TEST(ZqxStations, AReaderWaitsForTheBuildAndGoesOnAfterAFailedOne) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    ZqxStations s;
    if (fail) {
      // The invoices' lines cannot be read.
      QFile::remove(fileTable().nt_a.path);
      QDir().mkpath(fileTable().nt_a.path);
    }
    MakerRun r = s.run();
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
