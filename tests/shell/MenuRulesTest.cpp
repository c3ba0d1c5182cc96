#include "shell/menu/MenuRules.h"

#include <gtest/gtest.h>

#include <set>

#include "MenuFixture.h"
#include "platform/ini/IniFile.h"

using namespace lmw;
using namespace lmw::shell;

namespace {
class MenuRules : public test::MenuFixture {
 protected:
  std::set<int> granted;
  void SetUp() override {
    MenuFixture::SetUp();
    menu->Hooks().right = [this](int code) { return granted.count(code) > 0; };
  }
  bool vis(const char* n) { return act(n)->isVisible(); }
};
}  // namespace

TEST_F(MenuRules, WithoutALoginRightsHideNothingAndPurchasePricesStayShown) {
  menu->SetupMenu(false, false);
  EXPECT_TRUE(vis("MenuPrh"));
  EXPECT_TRUE(vis("MenuManage"));
  EXPECT_TRUE(menu->Context().purchaseInReports);
  EXPECT_TRUE(menu->Context().purchaseInDocs);
  // Nor does a click check them.
  click("MenuPrh");
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(MenuRules, EditionSwitchesAndTheMasterKey) {
  MenuSwitches& sw = menu->Context().sw;
  sw.StandVer = true;
  sw.Master = true;
  sw.UseNal = true;
  sw.UseOptCen = true;
  menu->SetupMenu(false, false);
  EXPECT_FALSE(vis("MenuKlNew"));
  EXPECT_FALSE(vis("MenuSpec9"));
  EXPECT_TRUE(vis("MenuSF"));  // the service items even in the standard edition
  EXPECT_TRUE(vis("MenuRedNkl"));
  EXPECT_FALSE(vis("MenuRetNakl"));  // returns with UseNal only outside it
  EXPECT_TRUE(vis("MenuOstSelPost01"));
  EXPECT_TRUE(vis("MenuSB01"));  // the separator follows the items above it
  EXPECT_FALSE(vis("MenuObVedomSelPos"));
}

TEST_F(MenuRules, RightsHideTheirItemsAndSetThePurchasePriceSwitches) {
  granted = {1, 2, 22, 91, 92, 103, 105, 18};
  MenuSwitches& sw = menu->Context().sw;
  sw.Code = "Tarin";
  menu->SetupMenu(true, false);
  EXPECT_TRUE(vis("MenuPrh"));
  EXPECT_FALSE(vis("MenuVNklad"));
  EXPECT_TRUE(vis("MenuDashBoard"));   // the code shows it, right 103 keeps it
  EXPECT_FALSE(vis("MenuRepKlMain"));  // the full settlement menu is there
  EXPECT_FALSE(menu->Context().purchaseInReports);
  EXPECT_FALSE(vis("MenuOLAP"));
  EXPECT_FALSE(vis("MenuMoveSh2"));
  EXPECT_FALSE(vis("MenuRepAlarmPst"));
  EXPECT_FALSE(vis("MenuMagOper"));
  granted.insert(31);
  granted.insert(17);
  act("MenuRepAlarmPst")->setVisible(false);
  menu->SetupMenu(true, false);
  EXPECT_TRUE(vis("MenuOLAP"));
  EXPECT_TRUE(vis("MenuMoveSh2"));
  EXPECT_FALSE(vis("MenuRepAlarmPst"));  // kept as it was, not shown
  EXPECT_TRUE(vis("MenuMagOper"));
}

TEST_F(MenuRules, StorageRulesAfterRightsWithTheCloudFirst) {
  struct Case {
    bool cloud;
    const char* code;
    bool magPath, ozon, postPlan;
  };
  const Case cases[] = {
      {true, "Varnet", false, false, false}, {false, "Varnet", true, true, true}, {false, "Tarin", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + (c.cloud ? " cloud" : ""));
    for (auto& [n, a] : menu->Actions()) a->setVisible(false);
    MenuSwitches& sw = menu->Context().sw;
    sw.Sql = true;
    sw.Cloud = c.cloud;
    sw.Code = c.code;
    granted = {};
    menu->SetupMenu(true, true);
    for (const char* n : {"MenuMagPath1", "MenuMagPath2", "MenuMagPath3"}) EXPECT_EQ(vis(n), c.magPath) << n;
    EXPECT_EQ(vis("MenuOzon"), c.ozon);
    EXPECT_EQ(vis("MenuPostPlanFakt"), c.postPlan);
    EXPECT_FALSE(vis("MenuWork"));
    EXPECT_FALSE(vis("MenuRepFilvan"));  // the Filvan report reads the store's files, as Norvel's
    EXPECT_FALSE(vis("MenuRepNorvel"));
    EXPECT_TRUE(vis("MenuRepSaleOstSum"));  // shown in SQL mode whatever SetMenu said
    EXPECT_FALSE(vis("MenuSalesPerformance"));
  }
}

TEST_F(MenuRules, ReadOnlyMediaDisableTheVisibleSeventeen) {
  granted = {8, 25};  // no right 053: the favourites editor is hidden
  menu->Context().sw.CD = true;
  menu->SetupMenu(true, false);
  for (const char* n :
       {"MenuEditBzList", "MenuSetBlank", "MenuTypeMoney", "MenuCnangeBD", "MenuPriceSet", "MenuBRestore"}) {
    EXPECT_TRUE(vis(n)) << n;
    EXPECT_FALSE(act(n)->isEnabled()) << n;
  }
  // Hidden ones stay hidden and were not disabled: shown later, they work.
  EXPECT_FALSE(vis("MenuSetBest"));
  act("MenuSetBest")->setVisible(true);
  EXPECT_TRUE(act("MenuSetBest")->isEnabled());
}

TEST_F(MenuRules, FavouritesFollowTheirPositionsAndTheVisibilityOfTheirMenus) {
  const QString file = folder.base() + "/COMMON/menu.ini";
  test::writeFile(file, cp::toCp1251("[Оператор12]\r\nMenuPrice=5\r\nMenuHitSale=1\r\nMenuMagKl=3\r\n"
                                     "MenuMove=0\r\nMenuRepCubeCopy=4\r\nMenuInfoT=-1\r\nMenuPrh=2\r\n"
                                     "[Оператор13]\r\nMenuPrice=2\r\nMenuHitSale=2\r\nMenuMagKl=1\r\n"));
  const ini::IniFile ini(file);
  act("MenuRepMove")->setVisible(false);       // a hidden first-level menu: not added
  act("MenuRepCube0Copy")->setVisible(false);  // hidden deeper: its visible items are
  std::vector<Favourite> f = CollectFavourites(menu->Actions(), ini, 12);
  QStringList names;
  QList<int> tags;
  for (const Favourite& x : f) {
    names << x.source;
    tags << x.tag;
  }
  EXPECT_EQ(names, (QStringList{"MenuHitSale", "MenuMagKl", "MenuRepCubeCopy", "MenuPrice"}));
  EXPECT_EQ(tags, (QList<int>{1, 3, 4, 5}));
  // Equal positions are not kept in the order found: 2, 2, 1 gives 1, then
  // the second 2 found, then the first.
  f = CollectFavourites(menu->Actions(), ini, 13);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].source, "MenuMagKl");
  EXPECT_EQ(f[1].source, "MenuHitSale");
  EXPECT_EQ(f[2].source, "MenuPrice");
  act("MenuManage")->setVisible(false);
  act("MenuPrice")->setVisible(false);
  f = CollectFavourites(menu->Actions(), ini, 13);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].source, "MenuHitSale");
}
