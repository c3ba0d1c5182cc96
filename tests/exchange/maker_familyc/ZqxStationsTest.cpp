// Two workstations on one data folder: while the file-mode Зелмарк-М build
// holds the store's lock for reading and writing, the other's reading
// waits; it goes through once the build ends, also when the build fails.
// The other workstation is this test program again, run with a disabled
// case.
#include <gtest/gtest.h>

#include <QDir>

#include "PrincipalEnv.h"
#include "exchange/manufacturer_reports_c/FamilyCSets.h"
#include "store/FileTable.h"
#include "store/RecordsGoods.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"

namespace lmw::maker {
namespace {

struct ZqxStations {
  test::MakerEnv e{test::principal::principalJson()};
  FlatStoreFileLock lock;
  test::OtherStation other{"LMW_ZQX_FOLDER", globals().DirBase};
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
    r.progress = [this, started = false](int, int, int, int) mutable {
      if (started) return;
      started = true;
      EXPECT_TRUE(flatStoreLockHeld());
      ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_ZqxCatalogueReader"));
      ASSERT_NO_FATAL_FAILURE(other.keptWaiting("read"));  // still held by the build
    };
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
    ASSERT_NO_FATAL_FAILURE(s.other.finishes("read"));
  }
}

TEST(DISABLED_ZqxCatalogueReader, ReadsTheCatalogue) {
  test::OtherStationSide side("LMW_ZQX_FOLDER", 5);
  ASSERT_TRUE(side.ok());
  {
    FlatStoreLocker hold(FlatLockRead);
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    EXPECT_GT(baza.count(), 0);
  }
  side.done("read");
}

}  // namespace
}  // namespace lmw::maker
