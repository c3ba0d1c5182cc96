#pragma once
// The main window's menu as the favourites setup reads it: each item's
// component name, caption, visibility and sub-items. The main window
// installs the source of its menu bar; until it does the menu is empty.
#include <QString>
#include <functional>
#include <vector>

namespace lmw::shell {

struct MenuNode {
  QString name;     // component name, the key in "menu.ini"
  QString caption;  // as shown, with its "&"
  bool visible = true;
  std::vector<MenuNode> children;
};

// The menus of the menu bar, in order.
using MenuTreeSource = std::function<std::vector<MenuNode>()>;
void setMainMenuTree(MenuTreeSource source);
std::vector<MenuNode> MainMenuTree();

}  // namespace lmw::shell
