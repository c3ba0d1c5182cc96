// The program's start-up leaves no hook of a lower library empty: each
// library's install function fills what the libraries below it ask.
#include <gtest/gtest.h>

#include "app/Program.h"
#include "clients/KlientTerms.h"
#include "docs/DocStandart.h"
#include "docs/money/ui/MoneyExtWindows.h"
#include "goods/ui/stock/AddTForm.h"
#include "goods/ui/stock/FastInfoForm.h"
#include "goods/ui/stock/InfoTForm.h"
#include "reports/turnover/ui/FormObVedomDop.h"
#include "shell/MagLog.h"

using namespace lmw;

// Runs the whole program's install step once, then takes a snapshot of whether each listed hook
// converts to true and checks the snapshot row by row. The hooks themselves are not called, so a
// pass shows that something is installed, not that it works.
TEST(ProgramWiring, InstallFillsTheHooksOfTheLibrariesBelow) {
  // Must come before the table: its flags are computed as it is initialised, so hooks filled later
  // would still read as empty.
  app::InstallProgram();
  const struct {
    // Printed when the check fails, to tell which row was empty.
    const char* hook;
    bool set;
  } hooks[] = {
      {"goods info: print labels", bool(goods::infoTMenuHooks().printLabels)},
      {"goods info: purchase history", bool(goods::infoTMenuHooks().purchaseHistory)},
      {"goods info: movement card", bool(goods::infoTMenuHooks().movementCard)},
      {"goods list: supplier", bool(goods::TFormAddT::ChooseSupplier())},
      {"goods strip: buyer", bool(goods::TFormFastInfo::ChooseBuyer())},
      {"documents: stock as of a date", bool(docsHooks().computeTempStock)},
      {"documents: service password", bool(docsHooks().servicePassword)},
      {"shell: service password prompt", bool(shell::servicePasswordPrompt())},
      {"directory: service password check", bool(servicePasswordCheck())},
      {"money journal: blanks", bool(money::moneyBlanksHook())},
      {"turnover statement: excluded client", bool(reports::TFormRepObVedomDop::ChooseExcludedClient())},
  };
  // EXPECT rather than ASSERT, so one run names every empty hook instead of stopping at the first.
  for (const auto& h : hooks) EXPECT_TRUE(h.set) << h.hook;
}
