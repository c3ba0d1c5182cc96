#pragma once
// The main window's menu bar built from the menu table: one action per row
// (named after its item), a submenu per submenu row, clicks and openings
// forwarded to the menu's commands, and the submenus filled at run time
// (initial debts per own organisation, handheld monitor captions, outside
// programs, favourites).
#include <QString>
#include <vector>

#include "shell/menu/MainMenu.h"
#include "shell/menu/MenuTree.h"

class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

namespace lmw::shell {

class WindowRegistry;

// Builds the bar of Owner; the returned menu is owned by Owner and holds the
// name -> action map. Hooks not given that a window can answer (closing the
// main window, help, the spreadsheet test) are filled here.
TMainMenu* BuildMainMenu(QMainWindow& owner, WindowRegistry& reg, MenuHooks hooks = {});
// The favourites menu: copies of the favourite items of the operator in
// position order; hidden when there are none, or without right 053.
void SetBestMenu(TMainMenu& menu, int operCode);
// The submenu of a submenu item, or null.
QMenu* MenuOf(TMainMenu& menu, const QString& name);
// The menus of a menu bar as the favourites setup reads them: component
// names, captions, visibility and sub-items; separators are left out.
std::vector<MenuNode> MenuTreeOf(const QMenuBar& bar);

// The open-file dialog of the menu's windows, through the file dialog
// procedure.
QString AskOpenFile(QWidget* parent, const QString& filter);
// The same with a title and the folder the dialog starts in ("\"-separated
// names are taken as they stand in the settings).
QString AskOpenFile(QWidget* parent, const QString& filter, const QString& title, const QString& dir);

// The windows of the menu's own tools in the registry.
void registerMenuWindows(WindowRegistry& reg);

}  // namespace lmw::shell
