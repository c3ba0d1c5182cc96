#pragma once
// The main menu's commands over the window registry: the standard opening
// of an item's window and its variants, the class chosen by settings, the
// guards of storage mode, configuration code, rights and folders, the window
// locks, the presets, the direct actions and the refresh when a menu opens.
// Everything here runs without a display: the menu bar (ui/) only builds the
// actions and forwards clicks and openings.
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "shell/menu/MenuRules.h"

class QAction;

namespace lmw::ini {
class IniFile;
}

namespace lmw::shell {

class WindowRegistry;
struct MenuRow;

// What the menu needs of the main window and of subsystems not reachable
// from here; the lead connects them at start. Unset hooks refuse clearly.
struct MenuHooks {
  RightPredicate right;  // silent extra rights, 17 the administrator; unset: the shell's reading
  std::function<void(QObject* w, bool modal)> show;  // default: the registry's show
  std::function<void()> closeMain;
  std::function<void()> changeBD;
  std::function<void()> printerSetup;
  std::function<void()> testRound;
  std::function<void()> showHelp;
  std::function<bool()> setupBlankDir;
  // A service correction by its command name; true when it ran. Unset: the
  // corrections are not in this version (message 300).
  std::function<bool(const QString& command)> serviceCorrection;
  std::function<std::vector<std::pair<int, QString>>()> ownOrganisations;  // code (100 + n), name
  std::function<QString(int n)> nameOrg;
  std::function<int(int account)> rightKl;              // right group of an account
  std::function<bool(int group, int account)> accessR;  // access to an account, silent
  std::function<QString(int kind)> docTypeName;         // name of a document type
  // The price-tag window with the user's own layout of that name.
  std::function<void(const QString& layout)> printCenUser;
};

// The service corrections as the service installs them at start: what a
// menu without its own serviceCorrection hook runs.
std::function<bool(const QString& command)>& installedServiceCorrection();

// The program-wide values the commands preset for the windows they open.
struct MenuState {
  int CurSh = -1;  // current account, -1 none
  int CurKl = -1;  // current counterparty, -1 none
  int BlankDocKind = 0;
  int PriceSetAccount = -1;      // account of the price-list window
  bool DebtDateCleared = false;  // the debt window starts from tomorrow
  bool FlagHide = false;         // a handheld-order monitor is open
  struct Monitor {
    QString number;
    bool passive = false;
  };
  std::map<QString, Monitor> monitors;  // by window class
};
MenuState& menuState();
void ResetMenuState();

// A window class a command may open, with its subsystem.
struct MenuWindowClass {
  QString cls;
  int subsystem = 0;
};
// Every window class the menu may open: the items' classes and the classes
// chosen by settings.
std::vector<MenuWindowClass> MenuWindowClasses();
// The classes not registered yet, by subsystem: "Подсистема 7: TFormNakl, ...".
QStringList PendingWindowReport(const WindowRegistry& reg);

// The classes a command that chooses its window opens under the current
// settings (two for receipts with both modifications); empty for other
// commands.
std::vector<MenuWindowClass> ChooseWindowClasses(const QString& command);

// Caption of a handheld-order monitor item from the shared file.
QString MonitorCaption(int tag, const ini::IniFile& globalIni);
// The run-time items of the initial-debts submenu: caption and tag.
std::vector<std::pair<QString, int>> InitDebtItems(const std::vector<std::pair<int, QString>>& orgs);

class TMainMenu : public QObject {
 public:
  TMainMenu(QObject* owner, WindowRegistry& reg, MenuHooks hooks = {});

  MenuActions& Actions() { return actions_; }
  MenuContext& Context() { return ctx_; }
  MenuHooks& Hooks() { return hooks_; }
  QObject* Owner() const { return owner_; }

  // The start-up set-up of the menu in its order; the favourites are the
  // menu bar's. Login: SetMenu runs; sqlRules: SQL mode without a job.
  void SetupMenu(bool afterLogin, bool sqlRules);
  // The switches read again from the settings and every rule applied anew,
  // as a start does (after the configuration windows saved).
  void RebuildFromSwitches();

  // The click of a named item (a favourite passes its source); the sender,
  // when given, is the clicked action (its caption, tag and check mark).
  void Click(const QString& name, QAction* sender = nullptr);
  // A menu opens: its refresh. False when the work-time check ended the
  // program.
  bool Opened(const QString& menuName);
  // An initial-debts item (tag 1000: all organisations).
  void EditInitOst(int tag, QAction* sender);
  // An item of "Печать ценников по своим макетам": the layout its caption names.
  void PrintCenUser(QAction* sender);

 private:
  bool guardPasses(const MenuRow& row);
  QObject* openWindow(const MenuWindowClass& c, const MenuRow& row, const QString& caption);
  void show(QObject* w, bool modal);
  void applyPresets(QObject* w, const MenuRow& row);
  void standard(const MenuRow& row, const MenuRow& clicked, const QString& caption);
  bool special(const QString& command, const MenuRow& row, const MenuRow& clicked, const QString& caption,
               QAction* sender);
  void monitor(const MenuRow& row, int number, bool handheld, const QString& name, const QString& caption);
  void locked(const MenuRow& row, const QString& name, const QString& caption);
  bool correction(const QString& command);
  void setVisible(const char* name, bool v);
  void setCaption(const char* name, const QString& caption);

  QObject* owner_;
  WindowRegistry& reg_;
  MenuHooks hooks_;
  MenuActions actions_;
  MenuContext ctx_;
};

}  // namespace lmw::shell
