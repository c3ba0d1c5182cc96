#pragma once
// The main menu as one table, in menu order: every top menu, submenu, item
// and separator with what its click does. The menu bar is built from it, the
// commands read their item's row, and the visibility rules name its items.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <span>

namespace lmw::shell {

enum class MenuKind : uint8_t {
  Submenu,    // holds other items (a top menu too); its opening may refresh them
  Separator,  // a separating line (some have names the rules use)
  Check,      // a check item that toggles itself
  Window,     // opens a window through the window registry
  Action,     // acts without a window of its own
  NoAction,   // does nothing, not even log
};

// How a window item opens its window (bits).
namespace MenuMode {
inline constexpr uint8_t Modal = 1;      // shown modally, logged after it closes
inline constexpr uint8_t NotLogged = 2;  // no line in the menu log
inline constexpr uint8_t Single = 4;     // created once, shown again later
inline constexpr uint8_t AppOwned = 8;   // owned by the application, not the main window
inline constexpr uint8_t StartUp = 16;   // created at start-up, only shown here
}  // namespace MenuMode

// What a command tests before it does anything.
enum class MenuGuard : uint8_t {
  None,
  FileOnly,       // SQL mode: message 300
  SqlOnly,        // file mode: message 300
  SqlNoCloud,     // message 300 unless SQL mode without cloud mode
  NothingInSql,   // SQL mode: nothing happens
  NothingInFile,  // file mode: nothing happens
  Showcase,       // nothing unless the showcase database is in use
  Kamvel,         // nothing unless the configuration code is Kamvel
  Varnet,         // nothing unless it is Varnet
  SqlVarnet,      // nothing unless SQL mode and Varnet
  HubFile,        // nothing unless file mode with a cloud server set
  Right125,       // extra right 125, message 201 when missing
  Right126,       // extra right 126, message 201 when missing
  MapFolder,      // nothing unless the route-sheet folder exists
  ExtRepFolder,   // nothing unless the external report folder exists
};

struct MenuRow {
  const char* name;         // member name; empty for an unnamed separator
  const char* parent;       // empty for a top menu
  const char16_t* caption;  // with "&" for the accelerator
  MenuKind kind;
  const char* command;  // a command shared with another item; empty: name + "Click"
  const char* cls;      // the window class
  int8_t subsystem;     // where the window class lives
  uint8_t mode;         // MenuMode bits
  MenuGuard guard;
  const char* lock;  // window lock taken around the window
  // Presets given before the window shows, ";"-separated: "arg:Name=V" a
  // creation argument, "prop:Name=V" a property, "call:Name" or
  // "call:Name=V,W" a method call, "state:Name=V" a shared value of the
  // menu, "monitor:N" an order monitor.
  const char* preset;
  int16_t tag;
};

std::span<const MenuRow> MainMenuRows();
// The row of a named item, or null.
const MenuRow* FindMenuRow(QStringView name);
// The click command of a row: its shared command or name + "Click".
QString MenuCommandOf(const MenuRow& row);
// The names of a row's ancestors, nearest first.
QStringList MenuAncestors(const MenuRow& row);

}  // namespace lmw::shell
