#pragma once
// Which main-menu items a user sees: the edition, the switches of the
// configuration, the operator's rights, the storage mode, read-only media and
// the favourites. Each rule is a table of rows applied in order, a later row
// overriding an earlier one for the same item; the commands test the same
// rights rows before they open anything.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "shell/operators/OperRights.h"

class QAction;

namespace lmw::ini {
class IniFile;
}

namespace lmw::shell {

using MenuActions = std::map<QString, QAction*>;

// The switches the rules read, taken from the configuration at start.
struct MenuSwitches {
  // Shared file, [Modific] and others.
  bool UseFastOpt = false, UseNal = false, StandVer = false, UseNklFood = false, UseComplect = false, NReal = false,
       RepFIFO = false, UseVal = false, UseVal2 = false, UseUkrPr = false, UseWork = false, UseZakaz = false,
       UseTreeK = false, UseOptCen = false, UseBook = false, UseMaxSale = false, UseVirtual = false, UseArhiv = false,
       UseWeb = false, UseWeb1C = false, UseInsp = false, GlassCalc = false, FWarnProc = false,
       Discount = false /* ShopCode and DiscountServer both set */, Root = false, WorkPPC = false, VideoRez = false,
       DivPost = false, UseMark = false;
  // Workstation file.
  bool OptNkl = false, UseKlSale = false, UseKlNac = false, UseSysSale = false, UseSysSaleBank = false, UseSek = false,
       DivGrup = false, VideoAddCen = false, VideoBox = false;
  bool UseBonus = false, FUseMercury = false;
  // Modes.
  bool Sql = false, Cloud = false, Showcase = false, Master = false, CD = false;
  QString Code;  // the customer configuration code
};

// Reads the switches from the configuration read at start; the keys the
// configuration does not keep ([Modific] StandVer, MercuryHub.ini) straight
// from their files. Master and CD come from the command line (the caller).
MenuSwitches MenuSwitchesFromConfig();

// Extra right N of the current operator, tested silently; 17 stands for the
// administrator's main right.
using RightPredicate = std::function<bool(int code)>;

struct MenuContext {
  MenuSwitches sw;
  RightPredicate right;        // null: every right granted
  bool rightsInForce = false;  // an operator logged in with rights enforced
  // Set by SetMenu from rights 31 and 32.
  bool purchaseInReports = true;
  bool purchaseInDocs = true;
  bool r(int code) const { return !right || right(code); }
  // A deed's item: any one of the deed's rights.
  bool may(Deed d) const {
    for (int code : DeedRights(d))
      if (r(code)) return true;
    return false;
  }
  bool code(const char* c) const { return sw.Code == QLatin1String(c); }
};

// The rules, in the order the first show runs them.
void SetMenuIfUseStandart(MenuActions& a, const MenuContext& c);
void SetMenuSwitches(MenuActions& a, const MenuContext& c);
void SetMenu(MenuActions& a, MenuContext& c);
void SetMenuIfUseSQL(MenuActions& a, const MenuContext& c);
void SetMenuIfUseCD(MenuActions& a, const MenuContext& c);

// Whether the rights let the operator use the item: the last rights row of
// SetMenu (and, in SQL mode, of the SQL rules) that names the item or one of
// its menus must leave it visible. Always true without rights in force.
bool MenuItemAllowed(const QString& name, const MenuContext& c);

// A favourite: the item it copies and its position.
struct Favourite {
  QString source;
  int tag = 0;
};
// ScanMenu over the visible items of the visible reports, analytics and
// management menus, then the exchange sort by position. The favourites file
// is "menu.ini" of the COMMON folder, section "Оператор" + operator code.
std::vector<Favourite> CollectFavourites(const MenuActions& a, const ini::IniFile& menuIni, int operCode);
// One item and everything under it, in menu order.
void ScanMenu(const QString& item, const MenuActions& a, const ini::IniFile& menuIni, const QString& section,
              std::vector<Favourite>& out);
// The exchange sort by tag of the favourites menu (not stable).
void SortFavourites(std::vector<Favourite>& f);

// The item names every rule of the kind names (tests and reports).
QStringList RuleItemNames();

}  // namespace lmw::shell
