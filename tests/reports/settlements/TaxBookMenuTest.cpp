// The menu rows of the tax books and the firm's results: shown in file
// mode with the switches and rights they ask for (the sales ledger right
// 2 as well); in SQL storage the rows
// of the reports that read the data folder are gone, the others stay.
#include <gtest/gtest.h>

#include "shell/MenuFixture.h"
#include "shell/menu/MenuRules.h"

namespace lmw {
namespace {

class TaxBookMenu : public test::MenuFixture {
 protected:
  bool vis(const char* n) { return act(n)->isVisible(); }
  void switches(bool sql) {
    shell::MenuSwitches& sw = menu->Context().sw;
    sw.UseBook = sw.UseMaxSale = sw.UseTreeK = sw.RepFIFO = true;
    sw.Sql = sql;
    menu->Hooks().right = [](int code) { return code == 1 || code == 2 || code == 16 || code == 21; };
    menu->SetupMenu(true, sql);
  }
};

const char* const kBoth[] = {"MenuBookPok", "MenuBookProd", "MenuRepBuhOb", "MenuRepZatrat", "MenuRepPlus"};
const char* const kFilesOnly[] = {"MenuBookPM", "MenuBookENVD", "MenuBookOpt", "MenuBookMoneyPM", "MenuBalans2",
                                  "MenuBalans3", "MenuBalans4", "MenuDopRep"};

TEST_F(TaxBookMenu, EveryRowIsShownInFileMode) {
  switches(false);
  for (const char* n : kBoth) EXPECT_TRUE(vis(n)) << n;
  for (const char* n : kFilesOnly) EXPECT_TRUE(vis(n)) << n;
  EXPECT_TRUE(vis("MenuSaleBook"));
}

TEST_F(TaxBookMenu, TheDataFolderRowsAreGoneInSqlStorage) {
  switches(true);
  for (const char* n : kBoth) EXPECT_TRUE(vis(n)) << n;
  for (const char* n : kFilesOnly) EXPECT_FALSE(vis(n)) << n;
}

}  // namespace
}  // namespace lmw
