// The single analyses that read the database only: in file mode each
// refuses with message 300 and reads nothing.
#include <gtest/gtest.h>

#include <functional>

#include "reports/ReportsFixture.h"
#include "reports/analytics/misc/DaysM.h"
#include "reports/analytics/misc/GroupPL2.h"
#include "reports/analytics/misc/PstOst.h"
#include "reports/analytics/misc/RefStatSale.h"
#include "reports/analytics/misc/RepNds.h"

namespace lmw {
namespace {

TEST(SingleAnalysesFile, EachRefusesWithMessage300) {
  // Each lambda has a type of its own; std::function gives them one, so they fit in one array.
  // Nothing runs until the loop calls run(), after FlagSQL is cleared.
  const std::pair<const char*, std::function<bool()>> cases[] = {
      {"profit and loss", [] {
         reports::TRepGroupPL2 r;
         r.Year = 2024, r.Month = 3;
         return r.RunReport();
       }},
      {"typed value", [] { return reports::TRepGroupPL2().StoreValue(8, QStringLiteral("Всего"), QStringLiteral("5")); }},
      {"supplier debts", [] {
         reports::RepGrid g;
         return reports::TRepPstOst().BuildBySuppliers(g);
       }},
      {"supplier lines", [] {
         reports::RepGrid g;
         return reports::TRepPstOst().BuildBySettings({QStringLiteral("А=1=2")}, g);
       }},
      {"sale terms", [] { return reports::TDaysMJournal().Load(); }},
      {"statistics", [] { return reports::RebuildSalesStatistics(); }},
      {"VAT", [] { return reports::TRepNds().CalcVat(); }},
  };
  for (const auto& [what, run] : cases) {
    SCOPED_TRACE(what);
    // Built anew for each case, so the journal count below is that case's own and not a running
    // total.
    test::ReportEnv env;
    globals().FlagSQL = false;
    // EXPECT lets the case go on to its message check even if the run returned true.
    EXPECT_FALSE(run());
    // Exactly one message: silence fails, and so does a second box. ASSERT leaves the test here,
    // since journal[0] needs an entry; the cases after it are then not run.
    ASSERT_EQ(env.boxes.rec.journal.size(), 1);
    EXPECT_TRUE(env.boxes.rec.journal[0].text.contains(QStringLiteral("не поддерживается")));
  }
}

}  // namespace
}  // namespace lmw
