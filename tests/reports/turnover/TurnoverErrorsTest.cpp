// A file missing from the data folder ends each run with an error and
// leaves neither the store's lock nor the database-copy switch behind.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/RWB.h"
#include "reports/turnover/RepDMT.h"
#include "reports/turnover/RepOborot.h"
#include "reports/turnover/RepTDis.h"
#include "reports/turnover/SaleVed.h"
#include "reports/turnover/StatMT.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace {

using namespace reports;

TEST(TurnoverErrors, AMissingFileReleasesTheLock) {
  // One run and the file it has to miss: what labels a failure, file is a name in the dat folder,
  // and run builds its own report object, so no state passes between cases.
  struct Case {
    const char* what;
    const char* file;
    std::function<void()> run;
  };
  const std::vector<Case> cases = {
      {"rwb02", "nt_a.dat", [] { TRWB02().Work(); }},
      {"rwb05", "nz_a.dat", [] { TRWB05().Work(); }},
      {"saleved", "vt_a.dat", [] { TRepSaleVedRun().Work(); }},
      {"toborot", "pz_a.dat", [] {
         TRepOborotRun r;
         r.CBoxP = true;
         r.Work();
       }},
      {"tov_ob", "nt_a.dat", [] { TRepTovObRun().Work(); }},
      {"statmt", "wz_a.dat", [] { TRepStatMTRun().Work(); }},
      {"rep_dmt", "nz_a.dat", [] { TRepDMTRun().Work(); }},
      {"td", "b_kcc.dat", [] {
         TRepTDisRun r;
         r.ArrayIN = {{1, QStringLiteral("1")}};
         r.Work();
       }},
  };
  // Each case gets a new environment and store, so only one file is missing at a time.
  for (const Case& c : cases) {
    test::ReportEnv env;
    globals().KSMax = 5;
    AssignFileNames();
    QTemporaryDir dir;
    test::writeStockStore(dir, "empty.json",
                          R"({"whole": true, "ks": 5, "stock": [{"model": 0}, {"model": 7001, "name": "x", "kol": {"1": 2}}]})");
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    SetRepAccount(p, 1, {});
    // If the file were not there to remove, the error expected below would prove nothing about it,
    // so the test stops here.
    ASSERT_TRUE(QFile::remove(globals().DirBase + QStringLiteral("/dat/") + QString::fromLatin1(c.file))) << c.what;
    EXPECT_ANY_THROW(c.run()) << c.what;
    // The run object is already destroyed by the unwinding at this point, so a depth above 0 would
    // be a lock left for good.
    EXPECT_EQ(flatStoreLockDepth(), 0) << c.what;
    // DirBase must point at the original folder again, or later reads would go to the copy.
    EXPECT_EQ(globals().DirBase, globals().RDirOrig) << c.what;
  }
}

}  // namespace
}  // namespace lmw
