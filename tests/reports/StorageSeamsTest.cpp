// The storage seams of the shell, the service and the reports: the side is
// picked from the mode at each call (tests and the configuration set it),
// and the steps that exist in one mode only stay on that mode's side.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "base/Dates.h"
#include "base/Globals.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepStorage.h"
#include "reports/stock/StockRepStorage.h"
#include "reports/turnover/TurnoverStorage.h"
#include "service/ServiceStorage.h"
#include "shell/ShellStorage.h"

using namespace lmw;

namespace {

// Reads both mode flags as it is constructed and puts them back as it is destroyed, so a test that
// ends in another mode, even through an exception, leaves the globals as it found them. Declare it
// before the first change of either flag: it restores what it saw at that moment.
struct KeepMode {
  bool sql = globals().FlagSQL, rep = globals().RepSQLMode;
  ~KeepMode() {
    globals().FlagSQL = sql;
    globals().RepSQLMode = rep;
  }
};

// Sets the storage flag, then calls f, and leaves the flag set afterwards; the caller's KeepMode
// restores it. The plain auto return type drops references, so the lambdas below return an
// accessor's address instead of the object itself.
template <class F>
auto inMode(bool sql, F f) {
  globals().FlagSQL = sql;
  return f();
}

}  // namespace

TEST(StorageSeams, EachAccessorFollowsTheModeOfTheCall) {
  KeepMode keep;
  // The accessors return different types; as untyped addresses they fit one array and can be
  // compared by position.
  const void* fileSides[] = {inMode(false, [] { return (const void*)&shell::shellStorage(); }),
                             inMode(false, [] { return (const void*)&serviceStorage(); }),
                             inMode(false, [] { return (const void*)&reports::repStorage(); }),
                             inMode(false, [] { return (const void*)&reports::stockRepStorage(); }),
                             inMode(false, [] { return (const void*)&reports::turnoverStorage(); })};
  // Keep the order of fileSides: the loop below pairs the entries by index, so index 1 must be the
  // service storage in both.
  const void* sqlSides[] = {inMode(true, [] { return (const void*)&shell::shellStorage(); }),
                            inMode(true, [] { return (const void*)&serviceStorage(); }),
                            inMode(true, [] { return (const void*)&reports::repStorage(); }),
                            inMode(true, [] { return (const void*)&reports::stockRepStorage(); }),
                            inMode(true, [] { return (const void*)&reports::turnoverStorage(); })};
  for (size_t i = 0; i < std::size(fileSides); ++i) EXPECT_NE(fileSides[i], sqlSides[i]) << i;
  // Back to file mode: the same file side again, nothing cached from before.
  EXPECT_EQ(fileSides[0], inMode(false, [] { return (const void*)&shell::shellStorage(); }));
  EXPECT_EQ(fileSides[1], inMode(false, [] { return (const void*)&serviceStorage(); }));
}

TEST(StorageSeams, StepsOfOneModeStayOnThatModesSide) {
  KeepMode keep;
  struct Case {
    const char* step;
    bool inFile, inSql;
    // Called once in each mode, so it must fetch the storage inside its body; a reference captured
    // beforehand would ask the same side twice.
    std::function<bool()> ask;
  };
  // The flags are the answers expected in file mode and in SQL mode. The empty date row, for
  // example, expects true then false: the file side returns EmptyPackDate unchanged, the SQL side
  // returns some other value.
  const Case cases[] = {
      {"purge of the work logs", true, false, [] { return shell::shellStorage().PurgesLogs(); }},
      {"log read record by record", true, false, [] { return shell::shellStorage().LogReadsRecordByRecord(); }},
      {"switch to the base's copy", true, false, [] { return shell::shellStorage().SwitchesToBaseCopy(); }},
      {"discount logs sent", true, false, [] { return shell::shellStorage().SendsDiscountLogs(); }},
      {"database copy at start", false, true, [] { return shell::shellStorage().KeepsDatabase(); }},
      {"containers kept", true, false, [] { return serviceStorage().KeepsBoxes(); }},
      {"store files repaired", true, false, [] { return serviceStorage().RepairsStoreFiles(); }},
      {"restore protocol with reserve and containers", true, false,
       [] { return serviceStorage().RestoreKeepsReserveAndBoxes(); }},
      {"restore by invoices", false, true, [] { return serviceStorage().RestoresByInvoices(); }},
      {"empty date kept in the batch identity", true, false,
       [] { return serviceStorage().IdentityDate(EmptyPackDate) == EmptyPackDate; }},
      {"counterparty chosen in the tree", false, true, [] { return reports::repStorage().ChoosesCounterpartyInTree(); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inMode(false, c.ask), c.inFile) << c.step;
    EXPECT_EQ(inMode(true, c.ask), c.inSql) << c.step;
  }
  // The database keeps no working hours: every hour is allowed.
  const auto hours = inMode(true, [] { return shell::shellStorage().ReadUserRTime(1, 0); });
  // Compares with exactly 1, so another nonzero value would fail too.
  EXPECT_TRUE(std::all_of(hours.begin(), hours.end(), [](uint8_t h) { return h == 1; }));
  // Dates other than the empty one pass unchanged on both sides.
  EXPECT_EQ(inMode(true, [] { return serviceStorage().IdentityDate(240305); }), 240305);
}

// Goes through all four pairs of the two flags: only FlagSQL and RepSQLMode both true give true.
TEST(StorageSeams, ReportsReadTheDatabaseOnlyInSqlModeWithTheirSetting) {
  KeepMode keep;
  for (bool rep : {false, true}) {
    // Set apart from inMode, which changes FlagSQL alone, so the value holds for both checks of
    // the round.
    globals().RepSQLMode = rep;
    EXPECT_FALSE(inMode(false, [] { return reports::RepRunsSQL(); })) << rep;
    EXPECT_EQ(inMode(true, [] { return reports::RepRunsSQL(); }), rep);
  }
}
