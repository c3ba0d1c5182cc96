#include "shell/menu/MenuRules.h"

#include <QAction>
#include <QFile>
#include <set>

#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw::shell {

namespace {

enum class Effect : uint8_t {
  Set,     // visible exactly when the condition holds
  ShowIf,  // shown when it holds, untouched otherwise
  HideIf,  // hidden when it holds, untouched otherwise
};

struct VisRule {
  const char* items;  // names separated by blanks
  bool (*cond)(const MenuContext&);
  Effect effect = Effect::Set;
  bool rights = false;  // the condition tests the operator's rights
};

using MenuRulesC = const MenuContext&;
#define S(items, expr)                    \
  VisRule {                               \
    items,                                \
        [](MenuRulesC c) {                         \
          (void)c;                        \
          return static_cast<bool>(expr); \
        },                                \
        Effect::Set, false                \
  }
#define R(items, expr)                    \
  VisRule {                               \
    items,                                \
        [](MenuRulesC c) {                         \
          (void)c;                        \
          return static_cast<bool>(expr); \
        },                                \
        Effect::Set, true                 \
  }
#define SHOW_IF(items, expr)              \
  VisRule {                               \
    items,                                \
        [](MenuRulesC c) {                         \
          (void)c;                        \
          return static_cast<bool>(expr); \
        },                                \
        Effect::ShowIf, false             \
  }
#define HIDE_IF(items, expr)              \
  VisRule {                               \
    items,                                \
        [](MenuRulesC c) {                         \
          (void)c;                        \
          return static_cast<bool>(expr); \
        },                                \
        Effect::HideIf, false             \
  }
#define KEEP_IF(items, expr)               \
  VisRule {                                \
    items,                                 \
        [](MenuRulesC c) {                          \
          (void)c;                         \
          return !static_cast<bool>(expr); \
        },                                 \
        Effect::HideIf, true               \
  }

QStringList splitNames(const char* items) {
  return QString::fromLatin1(items).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void menuRulesSetVisible(MenuActions& a, const QString& name, bool v) {
  auto it = a.find(name);
  if (it != a.end() && it->second) it->second->setVisible(v);
}

bool isVisible(const MenuActions& a, const QString& name) {
  auto it = a.find(name);
  return it != a.end() && it->second && it->second->isVisible();
}

void applyRule(MenuActions& a, const VisRule& r, const MenuContext& c) {
  const bool v = r.cond(c);
  for (const QString& n : splitNames(r.items)) {
    switch (r.effect) {
      case Effect::Set: menuRulesSetVisible(a, n, v); break;
      case Effect::ShowIf:
        if (v) menuRulesSetVisible(a, n, true);
        break;
      case Effect::HideIf:
        if (v) menuRulesSetVisible(a, n, false);
        break;
    }
  }
}

template <size_t N>
void applyRules(MenuActions& a, const VisRule (&rules)[N], const MenuContext& c) {
  for (const VisRule& r : rules) applyRule(a, r, c);
}

const char* const kStandartHidden =
    "MenuKlNew MenuMagPath MenuMagPath1 MenuMagPath2 MenuMagPath3 MenuMagGrupDolg MenuPlanFakt MenuPlanFaktNac "
    "MenuAccountFut MenuMagTrust MenuMagValid MenuMagReject MenuMagZakaz MenuMagZakaz2 MenuSPlan MenuSPlan2 "
    "MenuRevPlan MenuRevPlan2 MenuRevPlan3 MenuExtRep MenuDashBoardComplect MenuEdDopN MenuNStep MenuNStepLite "
    "MenuPrStep MenuGML MenuGML2017 MenuInfoTP MenuRepCarStat MenuRepEditCount MenuReportsSale MenuSpec MenuSpec2 "
    "MenuSpec3 MenuSpec4 MenuSpec5 MenuSpec6 MenuSpec7 MenuSpec8 MenuSpec9 MenuDopRep MenuRaznoe MenuRepMTP "
    "MenuRepOstSh MenuRepOstShBrand MenuRepChCen MenuOther MenuTestTL MenuPriceLMMini MenuIEZ MenuExpItogSale "
    "MenuPriceNet MenuPortalDeduza MenuKUB MenuCDC MenuSalesWorks MenuAgentPlus MenuPortalVirt MenuPortalArhiv "
    "MenuAuto9x7XML MenuAutoLargon MenuAutoDubravXML MenuAutoBeerXML MenuAutoBasketXML MenuAutoRagul "
    "MenuAutoPetrolan MenuViro";

const VisRule kStandart[] = {
    HIDE_IF(kStandartHidden, c.sw.StandVer),
};

// The service items the command-line key "MASTER" shows.
const char* const kMasterItems =
    "MenuSF MenuRedPrh MenuRedNkl MenuRedVnk MenuNulBS MenuOptionsSpec MenuReFormat MenuSetPrvToNil "
    "MenuDelKlients MenuSetNN MenuSetNDay MenuDelDokSelStep MenuDelDocSel MenuDelRezerv MenuSetOrgCodeToNil";

bool optBook(MenuRulesC c) { return c.sw.UseOptCen || c.sw.UseFastOpt || c.sw.UseBook; }
bool discount(MenuRulesC c) { return c.sw.Discount; }

const VisRule kSwitches[] = {
    S("MenuRetNakl", c.sw.UseFastOpt || (c.sw.UseNal && !c.sw.StandVer)),
    S("MenuRetPrh MenuTovSale MenuSetSale MenuSetDayNom MenuRepMovRez", c.sw.UseFastOpt),
    S("MenuSB03 MenuEdNotSale", c.sw.OptNkl),
    S("MenuNklFood MenuZFood MenuRepFood", c.sw.UseNklFood),
    S("MenuComplect", c.sw.UseComplect),
    S("MenuMagAvans MenuDiscount MenuWorkHubServer MenuCRM MenuFindSale", discount(c)),
    S("MenuSB06 MenuNkNal02", c.sw.NReal),
    S("MenuInitOstFIFO MenuRepFifo MenuRepBuhOb", c.sw.RepFIFO),
    S("MenuSetVKurs", c.sw.UseVal || c.sw.UseVal2),
    S("MenuSetVKurs2", c.sw.UseVal || c.sw.UseVal2 || c.sw.UseUkrPr),
    S("MenuSetSaleKl", c.sw.OptNkl || c.sw.UseKlSale),
    S("MenuSetNacKl", c.sw.UseKlNac),
    S("MenuSysSale", c.sw.UseSysSale || (c.sw.UseBonus && c.sw.Cloud)),
    S("MenuSysSaleBank", c.sw.UseSysSaleBank),
    S("MenuEdBoxName", c.sw.VideoBox),
    S("MenuWork MenuListWork MenuRepWork", c.sw.UseWork),
    S("MenuNormWork MenuSB003", c.sw.UseWork || c.sw.UseNklFood || c.sw.UseComplect),
    S("MenuListFood", c.sw.UseNklFood || c.sw.UseComplect),
    S("MenuMagTA MenuHistoryPPC MenuMobil MenuProfTP MenuAutoPPCGrup", c.sw.WorkPPC),
    S("MenuZ MenuMoveZ MenuListZ", c.sw.UseZakaz),
    S("MenuTovOb", c.sw.UseSek),
    S("MenuObVedom3", !c.sw.UseSek),
    S("MenuRepZatrat", c.sw.UseTreeK),
    S("MenuMoveR", c.sw.VideoRez),
    S("MenuObVedomSelPos MenuObVedomDivCenSelPos MenuOstPst MenuZakaz", c.sw.DivPost),
    S("MenuOstSelPost01 MenuOstSelPost02", c.sw.UseOptCen && !c.sw.DivPost),
    // MenuSB01 follows the two items above it (set in SetMenuSwitches).
    S("MenuListNkDolgDateP", c.sw.UseOptCen || c.sw.UseFastOpt || c.sw.UseNal),
    S("MenuSB101 MenuBookPok MenuBookProd MenuBookPM MenuBookMoneyPM", optBook(c)),
    S("MenuBookENVD MenuBookOpt", c.sw.UseMaxSale&& c.sw.UseBook),
    S("MenuHitSaleGr", c.sw.DivGrup),
    S("MenuGlassCalc", c.sw.GlassCalc),
    S("MenuMobilKolvet", c.code("Kolvet")),
    S("MenuProfCar MenuCompare MenuPortalDeduza", c.sw.WorkPPC && !c.sw.StandVer),
    S("MenuPriceToDiscount MenuServerRep", discount(c) && c.sw.Root),
    S("MenuRepSaleRealTime", c.sw.Sql&& c.sw.Root&& c.code("Brosk")),
    S("MenuDashBoard MenuDashBoard3 MenuDashBoard4 MenuDashBoard5 MenuDashBoardVitr", c.code("Tarin")),
    S("MenuAKB", c.code("Varnet")),
    S("MenuMercuryHub", c.code("Varnet") || c.sw.FUseMercury),
    S("MenuPortalVirt", c.sw.UseVirtual),
    S("MenuPortalArhiv", c.sw.UseArhiv),
    S("MenuIE", c.sw.UseWeb),
    S("MenuBuhExp", c.sw.UseWeb1C),
    S("MenuInspMag", c.sw.UseInsp),
    S("MenuMagWarn", c.sw.FWarnProc),
    S(kMasterItems, c.sw.Master),
};

const VisRule kRights[] = {
    R("MenuPrh", c.r(1) || c.r(41)),
    R("MenuNaklad", c.r(2) || c.r(42)),
    R("MenuVNklad", c.r(3) || c.r(43)),
    R("MenuRePr", c.r(4) || c.r(44)),
    R("MenuWork", c.sw.UseWork && (c.r(5) || c.r(45))),
    R("MenuRetNakl", c.sw.UseNal ? (!c.sw.StandVer && c.r(2)) : (c.sw.UseFastOpt && (c.r(2) || c.r(29)))),
    R("MenuRetPrh", c.sw.UseFastOpt&& c.r(1)),
    R("MenuNklFood MenuZFood", c.sw.UseNklFood && (c.r(60) || c.r(61))),
    S("MenuComplect", c.sw.UseComplect),
    R("MenuAccount", c.r(6) || c.r(46)),
    R("MenuAccountFut", !c.sw.StandVer && (c.r(7) || c.r(47))),
    S("MenuMagAvans MenuDiscount MenuWorkHubServer MenuCRM MenuFindSale", discount(c)),
    R("MenuSPlan MenuSPlan2 MenuRevPlan MenuRevPlan2 MenuRevPlan3", !c.sw.StandVer && c.r(85)),
    R("MenuEditBzList", c.r(8)),
    R("MenuEditT", c.r(9) || c.r(14)),
    R("MenuEditInitOst", c.r(10)),
    R("MenuInitOstFIFO", c.sw.RepFIFO&& c.r(10)),
    R("MenuSetSaleKl", c.r(50) && (c.sw.OptNkl || c.sw.UseKlSale)),
    R("MenuSetKredKl", c.r(50)),
    R("MenuSetNacKl", c.sw.UseKlNac&& c.r(50)),
    R("MenuSysSale", c.r(50) && (c.sw.UseSysSale || (c.sw.UseBonus && c.sw.Cloud))),
    R("MenuSysSaleBank", c.sw.UseSysSaleBank&& c.r(50)),
    R("MenuTovSale MenuSetSale MenuSetDayNom", c.sw.UseFastOpt&& c.r(50)),
    R("MenuEdNotSale", c.sw.OptNkl&& c.r(50)),
    R("MenuEdDopN", !c.sw.StandVer && c.r(17)),
    R("MenuEdNomSF", c.r(17)),
    R("MenuRepKl MenuRepKlSale MenuRepKlPost", c.r(18)),
    R("MenuSetVKurs", c.sw.UseVal&& c.r(11)),
    R("MenuSetVKurs2", c.sw.UseUkrPr || (c.sw.UseVal && c.r(11))),
    R("MenuMagPrh", c.r(12) && c.r(1)),
    R("MenuMagNkl", c.r(12) && c.r(2)),
    R("MenuMagVnk", c.r(12) && c.r(3)),
    R("MenuMagRePr", c.r(12) && c.r(4)),
    R("MenuMagKl MenuSB007", c.r(54)),
    R("MenuSB001 MenuNormWork", (c.sw.UseWork && c.r(5)) || (c.r(60) && (c.sw.UseNklFood || c.sw.UseComplect))),
    R("MenuListFood", c.r(60) && (c.sw.UseNklFood || c.sw.UseComplect)),
    S("MenuMagTA MenuMobil MenuProfTP MenuProfCar MenuAutoPPCGrup MenuCompare MenuPortalDeduza", c.sw.WorkPPC),
    R("MenuNCar", c.r(77)),
    R("MenuNStep MenuNStepLite", !c.sw.StandVer && c.r(77)),
    S("MenuPrStep MenuGML MenuGML2017 MenuInfoTP MenuRepMTP MenuRepCarStat MenuRepEditCount MenuTestTL",
      !c.sw.StandVer),
    R("MenuPrice", c.r(13)),
    R("MenuInfoT", c.r(15)),
    R("MenuRepMove", c.r(16)),
    R("MenuRepFifo MenuRepBuhOb", c.sw.RepFIFO&& c.r(16)),
    R("MenuRepKlMain", c.r(118) && !c.r(18)),  // shown where the full settlement menu is not
    R("MenuRepSh", c.r(19)),
    R("MenuList", c.r(108)),
    R("MenuListPr", c.r(1)),
    R("MenuListNk MenuListSh MenuControlCen", c.r(2)),
    R("MenuListVd MenuListVd1", c.r(3)),
    R("MenuListRp", c.r(4)),
    R("MenuListWork MenuRepWork", c.sw.UseWork&& c.r(5)),
    R("MenuListZ", c.sw.UseZakaz&& c.r(2)),
    R("MenuSB101", optBook(c) && (c.r(1) || c.r(2))),
    R("MenuBookPok", optBook(c) && c.r(1)),
    R("MenuBookProd", optBook(c) && c.r(2)),
    S("MenuBookPM MenuBookMoneyPM", optBook(c)),
    S("MenuBookENVD MenuBookOpt", c.sw.UseMaxSale&& c.sw.UseBook),
    S("MenuRepFood", c.sw.UseNklFood),
    R("MenuZ", c.sw.UseZakaz&& c.r(20)),
    R("MenuReportsSale MenuSpec MenuSpec3 MenuDopRep MenuRaznoe", !c.sw.StandVer && c.r(21)),
    R("MenuSpec2", !c.sw.StandVer && c.r(56)),
    R("MenuSpec4", !c.sw.StandVer && c.r(65)),
    R("MenuSpec5", !c.sw.StandVer && c.r(78)),
    R("MenuSpec6", !c.sw.StandVer && c.r(79)),
    R("MenuSpec7", !c.sw.StandVer && c.r(80)),
    R("MenuSpec8", !c.sw.StandVer && c.r(84)),
    R("MenuSpec9", !c.sw.StandVer && c.r(89)),
    R("MenuRepZatrat", c.sw.UseTreeK&& c.r(21)),
    R("MenuAnalit", c.r(22)),
    R("MenuAnalitOborot MenuAnalitOst", c.r(102)),
    R("MenuRepGroupPL MenuRepGroupPL2", c.sw.Sql&& c.code("Varnet") && c.r(102)),
    R("MenuDinamS MenuHitS MenuRepCube0 MenuRepCube MenuRepCube2 MenuRepCube3 MenuRepCube4 MenuRepCube5 "
      "MenuRepCube6 MenuRepSD MenuRepCubeM MenuRepCubeSh",
      c.r(103)),
    R("MenuSalesPerformance", c.sw.Sql&& c.r(103)),
    R("MenuDinamP MenuHitP MenuHitMove MenuRepOstGr", c.r(104)),
    R("MenuRepOst MenuRepSaleA MenuRepSORT MenuRepDMT MenuRepGrupSale MenuScanOst MenuDinamOb", c.r(105)),
    R("MenuHistoryPPC", c.sw.WorkPPC&& c.r(105)),
    R("MenuRepSaleOstSum", c.sw.Sql&& c.r(105)),
    R("MenuStatSale MenuStatPok MenuMeraInflation", c.r(106)),
    R("MenuOther", !c.sw.StandVer && c.r(107)),
    R("MenuKl MenuKlNew MenuSh MenuOrg MenuEditLists MenuEditGrT MenuEditProv MenuEditAcT MenuEditSek MenuEditSize "
      "MenuEditCar MenuEditMg MenuEditCell MenuEditNab MenuEditTTorg MenuEditNetName",
      c.r(23)),
    R("MenuBlackList MenuWhiteList", c.r(101)),
    R("MenuOptions", c.may(Deed::Configure)),
    R("MenuSetBlank MenuTypeMoney", c.r(25)),
    R("MenuSetBest", c.r(53)),
    S("MenuGlassCalc", c.sw.GlassCalc),
    S("MenuMobilKolvet", c.code("Kolvet")),
    S("MenuMercuryHub", c.code("Varnet") || c.sw.FUseMercury),
    S("MenuPriceToDiscount MenuServerRep", discount(c) && c.sw.Root),
    S("MenuRepSaleRealTime", c.sw.Sql&& c.sw.Root&& c.code("Brosk")),
    S("MenuPriceNet", !c.sw.StandVer && !c.sw.Sql && c.sw.VideoAddCen),
    R("MenuDashBoard MenuDashBoard3 MenuDashBoard4 MenuDashBoard5 MenuDashBoardVitr", c.code("Tarin") && c.r(103)),
    S("MenuAKB", c.code("Varnet")),
    S("MenuPortalVirt", c.sw.UseVirtual),
    S("MenuPortalArhiv", c.sw.UseArhiv),
    R("MenuInfoBD MenuDadezBD", c.r(26)),
    R("MenuInspMag", c.sw.UseInsp&& c.r(26)),
    S("MenuMagWarn", c.sw.FWarnProc),
    R("MenuDelDoc", c.may(Deed::DeleteDocs)),
    R("MenuIE", c.sw.UseWeb && c.may(Deed::Export)),
    R("MenuBuhExp", c.sw.UseWeb1C && c.may(Deed::Export)),
    R("MenuSB03", c.sw.OptNkl&& c.r(29)),
    R("MenuSB06 MenuNkNal02", c.sw.NReal && (c.r(2) || c.r(42))),
};

// After the purchase-price switches are set from rights 31 and 32.
const VisRule kRightsLast[] = {
    R("MenuOLAP", c.r(105) && c.purchaseInReports),
    KEEP_IF("MenuRepAlarmPst MenuSimpZ MenuRepSaleNac", c.purchaseInReports),
    R("MenuMoveSh2", c.purchaseInReports),
    R("MenuMagOper MenuMagLog MenuMagLogRep", c.r(17)),
    R("MenuManage", c.r(91)),
    R("MenuServeses", c.may(Deed::ServiceMenu)),
    // The service windows the key "MASTER" opens change stored data wholesale:
    // with rights in force they are the administrator's.
    R(kMasterItems, c.sw.Master&& c.r(17)),
};

const char* const kSqlHidden =
    "MenuWork MenuNklFood MenuZFood MenuComplect MenuNkNal02 MenuInitOstFIFO MenuSetVKurs MenuSetVKurs2 "
    "MenuEdBoxName MenuNormWork MenuListFood MenuSetSaleKl MenuSetKredKl MenuMagTA MenuNCar MenuMagZakaz "
    "MenuMagZakaz2 MenuRevPlan MenuRevPlan2 MenuRevPlan3 MenuRepDolgPokup MenuRepPurchaser MenuKlVed "
    "MenuRepOborot MemuObVedomGrup MenuZakaz MenuSimpZ MenuEasyZ MenuRepAlarmPst MenuRepTovPos MenuRepPstDC "
    "MenuRepPst MenuRepPstK MenuTovOb MenuBookPM MenuBookENVD MenuBookOpt MenuBookMoneyPM MenuInfoTD "
    "MenuInfoTD02 MenuRepNorvel MenuRepFilvan MenuRepNorvelNew MenuRepTXW MenuRepHalbrin MenuRepHalbrin2015 MenuRepDadez "
    "MenuRepDevidudi MenuRepXvm MenuRepSaleUn MenuRepOrevand MenuRepBeltan MenuRepFromvel MenuRepCZU "
    "MenuRepTormed MenuRepRuzediv2020 MenuRepSaleYa2023 MenuSpec3 MenuSpec4 MenuSpec5 MenuSpec7 "
    "MenuRepRealizDay MenuRepRealiz MenuOldDolg MenuDolgNk MenuDolgNk2 MenuRepMTP MenuRepFifo MenuListSh "
    "MenuListZ MenuControlCen MenuRepWork MenuRepFood MenuDopRep MenuRaznoe MenuRepTT MenuRepTT2005 "
    "MenuRepMoveT1 MenuRepMoveT MenuRepSaleProv MenuSaleVed MenuListNkSale MenuMoveKS MenuRepSaleNac MenuHitCen "
    "MenuRepOstMask MenuBalans2 MenuBalans3 MenuBalans4 MenuSpecOst MenuRepOstSpecPst MenuSendPst MenuRepNilOst "
    "MenuRepNewLast MenuAnalitOst MenuRepSD MenuRepOstStPst MenuRepSORT MenuOLAP MenuOther MenuSaleList01 "
    "MenuPortretKl MenuPortretTov MenuStatMT MenuRepDMT MenuMeraInflation MenuUnitNkl MenuAutoZ MenuAutoPrint "
    "MenuGlassCalc MenuPriceInternet MenuPriceLMMini MenuPriceNet MenuAuto9x7XML MenuPortalDeduza MenuAgentPlus "
    "MenuIE MenuIEZ MenuExpItogSale MenuMagOper";

const char* const kSqlShown =
    "MenuRepZorvin MenuRepKvarnel MenuRepVelden MenuRepNeonFolnari MenuRepNeonFolnari2 MenuRepOrbinar "
    "MenuRepVodalis MenuRepKrzk MenuRepKrzk2 MenuRepViro01 MenuRepViro02 MenuRepLivmor MenuRepSaleMedvyana "
    "MenuRepSaleVestali MenuRepSaleOmProd1 MenuRepSaleOmProd2 MenuRepSaleVedamor MenuRepSalePers "
    "MenuRepSaleCorvash MenuRepSaleQPX MenuRepSaleYarven MenuRepSaleIrvel MenuRepSaleQLX MenuListDoc "
    "MenuRepSaleOstSum MenuExpOneC1 MenuExpOneC1v2 MenuControlP MenuRefDolgKl";

const VisRule kSql[] = {
    SHOW_IF("MenuPostPlanFakt MenuMagPakt", !c.sw.Cloud),
    S("MenuRetNakl", c.code("Delgor") || c.code("Varnet")),
    S(kSqlHidden, false),
    S("MenuMagPath1 MenuMagPath2 MenuMagPath3", !c.sw.Cloud && c.code("Varnet")),
    S("MenuRepDenvar", c.code("Delgor")),
    S(kSqlShown, true),
    R("MenuSpec6", c.code("Delgor") && c.r(79)),
    R("MenuSpec8", c.code("Delgor") && c.r(84)),
    R("MenuSpec9", c.code("Delgor") && c.r(89)),
    S("MenuRepNabStat MenuRepNabStat2 MenuViro MenuAuto9x7 MenuAutoDubravXML MenuAutoBeerXML MenuAutoBasketXML",
      !c.sw.Cloud),
    S("MenuOzon", !c.sw.Cloud && c.code("Varnet")),
    HIDE_IF("MenuAutoRagul MenuAutoPetrolan", c.sw.Cloud),
    R("MenuRepSaleUniver MenuRepSaleRealTime MenuRepCubeSh", c.r(103)),
    R("MenuSalesPerformance", !c.sw.Cloud && c.r(103)),
    R("MenuRepSaleOst", !c.sw.Cloud && c.r(105)),
    R("MenuRepGroupPL MenuRepGroupPL2", !c.sw.Cloud && c.code("Varnet") && c.r(102)),
};

const char* const kCdDisabled =
    "MenuEditBzList MenuRunOLAP MenuSetBlank MenuSetupBlankDir MenuTypeMoney MenuSetBest MenuCnangeBD MenuPrintCen "
    "MenuPrintCenUser "
    "MenuPriceSet MenuImportDoc MenuSetNumWP MenuSinhro MenuEdSinhroKl MenuControlBD MenuBRestore MenuDelDoc "
    "MenuDelDocSel";

// Whether the row makes the item visible (a hiding row, or one that leaves
// the item untouched, does not).
bool rowShows(const VisRule& r, const MenuContext& c) { return r.effect != Effect::HideIf && r.cond(c); }

// The last rights row naming an item in the rules that ran, or null. A later
// row of switches that shows the item anyway overrides it; one that only
// hides it does not: an item hidden in one storage mode is still guarded by
// its right where a favourite or a key reaches it.
const VisRule* lastRightsRow(const QString& name, const MenuContext& c) {
  const VisRule* found = nullptr;
  auto scan = [&](auto& rules) {
    for (const VisRule& r : rules)
      if (splitNames(r.items).contains(name) && (r.rights || rowShows(r, c))) found = r.rights ? &r : nullptr;
  };
  scan(kRights);
  scan(kRightsLast);
  if (c.sw.Sql) scan(kSql);
  return found;
}

bool rowLeavesVisible(const VisRule& r, const MenuContext& c) {
  const bool v = r.cond(c);
  return r.effect == Effect::HideIf ? !v : v;
}

}  // namespace

MenuSwitches MenuSwitchesFromConfig() {
  const Globals& g = globals();
  MenuSwitches s;
  s.UseFastOpt = g.FlagUseFastOpt;
  s.UseNal = g.UseNal;
  s.UseNklFood = g.UseNklFood;
  s.UseComplect = g.OptUseComplect;
  s.NReal = g.NReal;
  s.RepFIFO = g.RepFIFO;
  s.UseVal = g.FlagUseVal;
  s.UseVal2 = g.FlagUseVal2;
  s.UseUkrPr = g.FlagUseUkrPr;
  s.UseWork = g.UseWork;
  s.UseZakaz = g.UseZakaz;
  s.UseTreeK = g.UseTreeK;
  s.UseOptCen = g.UseOptCen;
  s.UseBook = g.UseBook;
  s.UseMaxSale = g.FlagUseMaxSale;
  s.UseVirtual = g.UseVirtual;
  s.UseArhiv = g.UseArhiv;
  s.UseWeb = g.UseWeb;
  s.UseWeb1C = g.UseWeb1C;
  s.UseInsp = g.UseInsp;
  s.GlassCalc = g.GlassCalc;
  s.FWarnProc = g.FWarnProc;
  s.Discount = !g.DiscountShopCode.isEmpty() && !g.DiscountServer.isEmpty();
  s.Root = g.DiscountRoot;
  s.WorkPPC = g.WorkPPC;
  s.VideoRez = g.VideoRez;
  s.DivPost = g.DivPost;
  s.UseMark = g.UseMark;
  s.OptNkl = g.OptNkl;
  s.UseKlSale = g.UseKlSale;
  s.UseKlNac = g.UseKlNac;
  s.UseSysSale = g.UseSysSale;
  s.UseSysSaleBank = g.UseSysSaleBank;
  s.UseSek = g.UseSek;
  s.DivGrup = g.DivGrup;
  s.VideoAddCen = g.VideoAddCen;
  s.VideoBox = g.VideoBox;
  s.UseBonus = g.UseBonus;
  s.Sql = g.FlagSQL;
  s.Cloud = g.FlagCloud;
  s.Showcase = g.VitrSQLMode;
  s.CD = g.FlagCD;
  s.Code = g.ConfigCode;
  // Keys the configuration does not keep in memory.
  if (!g.DirCommon.isEmpty()) {
    s.StandVer = GlobalIni().readBool(QStringLiteral("Modific"), QStringLiteral("StandVer"), false);
    const QString hub = fs::joinPath(g.DirCommon, QStringLiteral("\\MercuryHub.ini"));
    if (QFile::exists(hub))
      s.FUseMercury = ini::IniFile(hub).readBool(QStringLiteral("Hub"), QStringLiteral("FUseMercury"), false);
  }
  return s;
}

void SetMenuIfUseStandart(MenuActions& a, const MenuContext& c) { applyRules(a, kStandart, c); }

void SetMenuSwitches(MenuActions& a, const MenuContext& c) {
  applyRules(a, kSwitches, c);
  menuRulesSetVisible(a, QStringLiteral("MenuSB01"),
             isVisible(a, QStringLiteral("MenuOstSelPost01")) || isVisible(a, QStringLiteral("MenuObVedomSelPos")));
}

void SetMenu(MenuActions& a, MenuContext& c) {
  applyRules(a, kRights, c);
  c.purchaseInReports = c.r(31);
  c.purchaseInDocs = c.r(32);
  applyRules(a, kRightsLast, c);
}

void SetMenuIfUseSQL(MenuActions& a, const MenuContext& c) { applyRules(a, kSql, c); }

void SetMenuIfUseCD(MenuActions& a, const MenuContext&) {
  for (const QString& n : splitNames(kCdDisabled)) {
    auto it = a.find(n);
    if (it != a.end() && it->second && it->second->isVisible()) it->second->setEnabled(false);
  }
}

bool MenuItemAllowed(const QString& name, const MenuContext& c) {
  if (!c.rightsInForce) return true;
  QStringList chain{name};
  if (const MenuRow* row = FindMenuRow(name)) chain += MenuAncestors(*row);
  for (const QString& n : chain)
    if (const VisRule* r = lastRightsRow(n, c); r && !rowLeavesVisible(*r, c)) return false;
  return true;
}

void ScanMenu(const QString& item, const MenuActions& a, const ini::IniFile& menuIni, const QString& section,
              std::vector<Favourite>& out) {
  bool hasChildren = false;
  for (const MenuRow& r : MainMenuRows()) {
    if (item != QLatin1String(r.parent)) continue;
    hasChildren = true;
    if (*r.name && r.kind != MenuKind::Separator) ScanMenu(QString::fromLatin1(r.name), a, menuIni, section, out);
  }
  if (hasChildren) return;
  const int pos = menuIni.readInteger(section, item, -1);
  if (pos >= 0 && isVisible(a, item)) out.push_back({item, pos});
}

void SortFavourites(std::vector<Favourite>& f) {
  for (size_t i = 0; i < f.size(); ++i)
    for (size_t j = i + 1; j < f.size(); ++j)
      if (f[i].tag > f[j].tag) std::swap(f[i], f[j]);
}

std::vector<Favourite> CollectFavourites(const MenuActions& a, const ini::IniFile& menuIni, int operCode) {
  const QString section = QStringLiteral("Оператор") + QString::number(operCode);
  std::vector<Favourite> out;
  for (const char* top : {"MenuReports", "MenuAnalit", "MenuManage"}) {
    const QString t = QString::fromLatin1(top);
    if (!isVisible(a, t)) continue;
    for (const MenuRow& r : MainMenuRows())
      if (t == QLatin1String(r.parent) && *r.name && r.kind != MenuKind::Separator &&
          isVisible(a, QString::fromLatin1(r.name)))
        ScanMenu(QString::fromLatin1(r.name), a, menuIni, section, out);
  }
  SortFavourites(out);
  return out;
}

QStringList RuleItemNames() {
  std::set<QString> names;
  auto add = [&](auto& rules) {
    for (const VisRule& r : rules)
      for (const QString& n : splitNames(r.items)) names.insert(n);
  };
  add(kStandart);
  add(kSwitches);
  add(kRights);
  add(kRightsLast);
  add(kSql);
  for (const QString& n : splitNames(kCdDisabled)) names.insert(n);
  return QStringList(names.begin(), names.end());
}

#undef S
#undef R
#undef SHOW_IF
#undef HIDE_IF
#undef KEEP_IF

}  // namespace lmw::shell
