/*
 * Turns a click on a named menu item into the window or action behind it, and refreshes a menu's
 * items each time it opens. A click passes in a fixed order through the rights check, the guard of
 * the row that owns the command, the command's own branch, the window lock and last the standard
 * opening. Values for the new window go through the shared menu state, written before creation, or
 * through the row's preset text, mostly applied between creation and showing. Window classes are
 * chosen from the global settings at click time, so a changed setting counts at the next click.
 * Whatever belongs to the main window or to other subsystems is reached through hooks, and most
 * unset hooks end in message 300.
 */
#include "shell/menu/MainMenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <exception>
#include <set>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/BackupCopy.h"
#include "common/DayNumbering.h"
#include "common/logs/MenuLog.h"
#include "common/WindowLock.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/ConfigKeys.h"
#include "shell/menu/EditorChoice.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/operators/OperRights.h"
#include "shell/WindowRegistry.h"
#include "store/upgrade/ReFormat.h"

namespace lmw::shell {

// One instance for the whole program, built on the first call. Callers get a reference, so what a
// command writes here is seen by the window it creates next.
MenuState& menuState() {
  static MenuState s;
  return s;
}

// Assigns fresh defaults into the same object, so references taken earlier stay valid. The
// monitors map is emptied too.
void ResetMenuState() { menuState() = MenuState{}; }

namespace {

QString latin(const char* s) { return QString::fromLatin1(s); }

// Works on its own copy and removes every ampersand, not just the mnemonic: "&Настройка" gives
// "Настройка".
QString plainCaption(QString c) { return c.remove(QLatin1Char('&')); }

// Gives preset text a type: "true" becomes a bool, "12" an int, "abc" stays a string. "1" is
// therefore an int and not a bool, and "007" becomes 7. Empty text fails the number test and stays
// an empty string.
QVariant presetValue(const QString& v) {
  if (v == QLatin1String("true")) return true;
  if (v == QLatin1String("false")) return false;
  bool ok = false;
  const int n = v.toInt(&ok);
  return ok ? QVariant(n) : QVariant(v);
}

// A method call with arguments; a placeholder records "Name(a,b)".
bool invokeWithArgs(QObject* w, const QString& name, const QVariantList& args) {
  if (!w) return false;
  // For a placeholder nothing is called: the call is noted as text and reported as done. True from
  // this function therefore doesn't prove that a real window did the work.
  if (PendingPresets* p = pendingPresets(w)) {
    QStringList parts;
    for (const QVariant& a : args) parts << a.toString();
    p->invoked << (args.isEmpty() ? name : name + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')'));
    return true;
  }
  if (args.isEmpty()) return InvokeWindow(w, name.toLatin1().constData());
  const QMetaObject* mo = w->metaObject();
  for (int i = 0; i < mo->methodCount(); ++i) {
    const QMetaMethod m = mo->method(i);
    // Matches by name and argument count, not by types, and the first match in index order wins;
    // inherited methods have the lower indexes. More than three arguments match nothing, because
    // ga has three slots.
    if (m.name() != name.toLatin1() || m.parameterCount() != args.size() || args.size() > 3) continue;
    // ga keeps pointers into these converted values, so conv has to live until invoke has
    // returned.
    QVariantList conv = args;
    QGenericArgument ga[3];
    for (int k = 0; k < conv.size(); ++k) {
      conv[k].convert(m.parameterMetaType(k));
      ga[k] = QGenericArgument(m.parameterTypeName(k).constData(), conv[k].constData());
    }
    // A direct connection runs the method before invoke returns, while the pointers in ga are
    // still valid. Slots left unused stay empty and end the argument list.
    return m.invoke(w, Qt::DirectConnection, ga[0], ga[1], ga[2]);
  }
  return false;
}

// A window lock held for as long as the object lives: released on every way
// out of the command, also when the window throws.
class HeldLock {
 public:
  // name_ must stay declared before handle_: members are built in that order, and BlockWindow
  // reads name_ after the parameter has been moved into it.
  explicit HeldLock(QString name) : name_(std::move(name)), handle_(BlockWindow(name_)) {}
  ~HeldLock() {
    // A negative handle means the lock was not obtained or was handed over by release(), so there
    // is nothing to give back here.
    if (taken()) UnBlockWindow(name_, handle_);
  }
  // A copy would hold the same handle and release the lock a second time.
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  // Handle 0 counts as a lock that was taken; a negative one does not.
  bool taken() const { return handle_ >= 0; }
  int handle() const { return handle_; }
  // Hands the lock over (the window releases it); the object forgets it.
  int release() { return std::exchange(handle_, -1); }

 private:
  QString name_;
  int handle_;
};

// Pairs a command with the function that picks its classes and with the full list of possible
// ones. A class that choose can return also belongs in all, since MenuWindowClasses reads that
// list and doesn't run choose.
struct ClassChoice {
  const char* command;
  std::vector<MenuWindowClass> (*choose)();
  std::vector<MenuWindowClass> all;  // every class it may open
};

MenuWindowClass wc(const char* c, int s) { return {latin(c), s}; }

// The table is built once, but each choose function reads the settings when it is called. A
// setting changed while the program runs needs no rebuild of the table.
const std::vector<ClassChoice>& classChoices() {
  static const std::vector<ClassChoice> t = {
      {"MenuNakladClick",
       [] {
         const QString cls = SaleInvoiceEditorClass();
         return std::vector{MenuWindowClass{cls, SaleInvoiceEditorSubsystem(cls)}};
       },
       {wc("TFormNakl00", 7), wc("TFormNaklOpt", 7), wc("TFormNakl07", 7), wc("TFormNaklNal", 12),
        wc("TFormNaklNal04", 12), wc("TFormNaklNal03", 12), wc("TFormNakl", 7)}},
      {"MenuPrhClick",
       [] {
         // The two flags are independent: with both set, two windows open, TFormPrh07 first. The
         // plain class is added when neither is set, so the result is not empty.
         const Globals& g = globals();
         std::vector<MenuWindowClass> v;
         if (g.FlagUseFastOpt) v.push_back(wc("TFormPrh07", 10));
         if (g.FlagUseUkrPr) v.push_back(wc("TFormPrhUkr", 10));
         if (v.empty()) v.push_back(wc("TFormPrh", 10));
         return v;
       },
       {wc("TFormPrh07", 10), wc("TFormPrhUkr", 10), wc("TFormPrh", 10)}},
      {"MenuVNkladClick",
       [] { return std::vector{globals().FlagUseFastOpt ? wc("TFormVNkl07", 14) : wc("TFormVNkl", 14)}; },
       {wc("TFormVNkl07", 14), wc("TFormVNkl", 14)}},
      {"MenuRePrClick",
       [] { return std::vector{globals().UseOptCen ? wc("TFormRePrOptCen", 14) : wc("TFormRePr", 14)}; },
       {wc("TFormRePrOptCen", 14), wc("TFormRePr", 14)}},
      {"MenuRetNaklClick",
       [] { return std::vector{globals().UseNal ? wc("TFormNaklNalRet", 12) : wc("TFormNakl08", 12)}; },
       {wc("TFormNaklNalRet", 12), wc("TFormNakl08", 12)}},
      {"MenuEditBzListClick",
       [] { return std::vector{globals().UseMatr ? wc("TFormTovMat", 17) : wc("TFormAddT", 17)}; },
       {wc("TFormTovMat", 17), wc("TFormAddT", 17)}},
      {"MenuEditStNacClick",
       [] {
         // The order decides: with both UseRub and VideoAddCen set, TFormEditStNac04 is chosen.
         const Globals& g = globals();
         if (g.UseRub) return std::vector{wc("TFormEditStNac04", 17)};
         if (g.VideoAddCen) return std::vector{wc("TFormEditStNac05", 17)};
         return std::vector{wc("TFormEditStNac", 17)};
       },
       {wc("TFormEditStNac04", 17), wc("TFormEditStNac05", 17), wc("TFormEditStNac", 17)}},
      {"MenuMagTAClick",
       [] { return std::vector{globals().FlagSQL ? wc("TFormMagTP2018", 31) : wc("TFormMagTA", 31)}; },
       {wc("TFormMagTP2018", 31), wc("TFormMagTA", 31)}},
      {"MenuEditTTorgClick",
       [] { return std::vector{globals().FlagSQL ? wc("TFormEditTTorgSQL", 17) : wc("TFormEditTTorg", 17)}; },
       {wc("TFormEditTTorgSQL", 17), wc("TFormEditTTorg", 17)}},
      {"MenuDadezBDClick",
       [] { return std::vector{globals().FlagSQL ? wc("TFormDadezBDSQL", 39) : wc("TFormDadezBD", 39)}; },
       {wc("TFormDadezBDSQL", 39), wc("TFormDadezBD", 39)}},
  };
  return t;
}

// The row whose own command a shared command is.
const MenuRow* commandOwner(const QString& command) {
  // The command name is the row name plus "Click": dropping those 5 characters turns
  // "MenuNakladClick" into "MenuNaklad". Without an owner row, Click falls back to the clicked
  // row.
  if (!command.endsWith(QLatin1String("Click"))) return nullptr;
  return FindMenuRow(command.left(command.size() - 5));
}

// A configured path is taken as it is; an empty one falls back to a folder under DirBase, so an
// empty MapDir gives its MAP subfolder.
QString subFolder(const QString& configured, const char* name) {
  return configured.isEmpty() ? fs::joinPath(globals().DirBase, QStringLiteral("\\") + latin(name)) : configured;
}

// Blank text is refused before the disk is asked. The path is prepared exactly as in makeFolder,
// so both functions look at the same place.
bool folderExists(const QString& p) {
  return !p.trimmed().isEmpty() && QFileInfo(fs::resolveNoCase(fs::normalizeSeparators(p))).isDir();
}

// mkpath also creates missing parent folders and leaves an existing folder as it is, so this can
// run on every click.
void makeFolder(const QString& p) { QDir().mkpath(fs::resolveNoCase(fs::normalizeSeparators(p))); }

}  // namespace

// An empty result is an answer too: it tells standard() to open the class named in the menu row.
std::vector<MenuWindowClass> ChooseWindowClasses(const QString& command) {
  for (const ClassChoice& c : classChoices())
    if (command == QLatin1String(c.command)) return c.choose();
  return {};
}

// Keeps the first occurrence of each class name, with its subsystem, and skips rows that have no
// class.
std::vector<MenuWindowClass> MenuWindowClasses() {
  std::vector<MenuWindowClass> out;
  std::set<QString> seen;
  auto add = [&](const MenuWindowClass& c) {
    if (!c.cls.isEmpty() && seen.insert(c.cls).second) out.push_back(c);
  };
  // Rows are added before the choice table, so where both name a class the row's subsystem number
  // wins.
  for (const MenuRow& r : MainMenuRows()) add({latin(r.cls), r.subsystem});
  for (const ClassChoice& c : classChoices())
    for (const MenuWindowClass& w : c.all) add(w);
  // EditInitOst creates this class directly by name, so it is added by hand. If a row already
  // brought it in, add() drops the repeat.
  add(wc("TFormEdInitOst", 9));
  return out;
}

QStringList PendingWindowReport(const WindowRegistry& reg) {
  // The map keeps the subsystems in ascending order. A subsystem with nothing missing gets no
  // entry, so a complete registry gives an empty report.
  std::map<int, QStringList> bySub;
  for (const MenuWindowClass& c : MenuWindowClasses())
    if (!reg.has(c.cls)) bySub[c.subsystem] << c.cls;
  QStringList out;
  for (auto& [sub, list] : bySub) {
    list.sort();
    out << QStringLiteral("Подсистема %1: %2").arg(sub).arg(list.join(QStringLiteral(", ")));
  }
  return out;
}

// Monitor 1 reads section "AutoPPC" without a digit, monitor 3 reads "AutoPPC3". With NameM set to
// "Склад" the caption is "Монитор - 3 / Склад"; a blank name leaves "Монитор - 3".
QString MonitorCaption(int tag, const ini::IniFile& globalIni) {
  const QString section = tag == 1 ? QStringLiteral("AutoPPC") : QStringLiteral("AutoPPC") + QString::number(tag);
  const QString name = globalIni.readString(section, QStringLiteral("NameM"), QString());
  const QString base = QStringLiteral("Монитор - ") + QString::number(tag);
  return name.trimmed().isEmpty() ? base : base + QStringLiteral(" / ") + name;
}

// Organisation codes start at 101 and tags at 0: code 103 becomes tag 2, and EditInitOst asks
// nameOrg for 2 + 1 = 3. Blank names are skipped, which leaves gaps in the tags, and names are cut
// to 25 characters.
std::vector<std::pair<QString, int>> InitDebtItems(const std::vector<std::pair<int, QString>>& orgs) {
  std::vector<std::pair<QString, int>> out;
  for (const auto& [code, name] : orgs)
    if (!name.trimmed().isEmpty()) out.emplace_back(name.left(25), code - 101);
  return out;
}

TMainMenu::TMainMenu(QObject* owner, WindowRegistry& reg, MenuHooks hooks)
    : QObject(owner), owner_(owner), reg_(reg), hooks_(std::move(hooks)) {
  // Reads the switches and nothing more; the menu rules are applied when SetupMenu is called.
  ctx_.sw = MenuSwitchesFromConfig();
  // Until the operators' rights are connected, the shell's own reading of the
  // current operator's rights stands in.
  if (!hooks_.right)
    hooks_.right = [](int code) { return code == 17 ? CurrentOperIsAdmin() : CurrentOperDopRight(code); };
  // The hook is looked up at each question, not copied, so one replaced later through Hooks()
  // takes effect at once. If it is cleared, every right is granted.
  ctx_.right = [this](int code) { return !hooks_.right || hooks_.right(code); };
}

void TMainMenu::SetupMenu(bool afterLogin, bool sqlRules) {
  SetMenuIfUseStandart(actions_, ctx_);
  SetMenuSwitches(actions_, ctx_);
  // Set before SetMenu, which receives the same context. The value also stays for later:
  // RebuildFromSwitches uses it to repeat the set-up with the same login state.
  ctx_.rightsInForce = afterLogin;
  if (afterLogin) SetMenu(actions_, ctx_);
  if (sqlRules && ctx_.sw.Sql) SetMenuIfUseSQL(actions_, ctx_);
  if (ctx_.sw.CD) SetMenuIfUseCD(actions_, ctx_);
}

void TMainMenu::RebuildFromSwitches() {
  // Master and CD are carried over from the running session, since the fresh read replaces the
  // whole switch set. The other switches come from the settings.
  const bool master = ctx_.sw.Master, cd = ctx_.sw.CD;
  ctx_.sw = MenuSwitchesFromConfig();
  ctx_.sw.Master = master;
  ctx_.sw.CD = cd;
  // Passing true does not force the SQL rules: SetupMenu still applies them under the Sql switch
  // alone.
  SetupMenu(ctx_.rightsInForce, true);
}

// Ignores a null window, so callers pass on what the registry gave them. The hook, when set,
// replaces both the modal and the plain way of showing.
void TMainMenu::show(QObject* w, bool modal) {
  if (!w) return;
  if (hooks_.show) {
    hooks_.show(w, modal);
  } else if (modal) {
    ShowWindowModal(w);
  } else {
    ShowWindow(w);
  }
}

namespace {

// Hands the condition back after telling the reason. Checks can thus be chained with &&, and just
// the first one that fails shows a message.
bool explained(bool passes, const QString& why) {
  if (!passes) MesInfo(why);
  return passes;
}

// Items of one storage mode only: the other mode is told so.
bool modeAllows(bool passes) {
  if (!passes) ShowMessCode(300);
  return passes;
}

bool configAllows(const QString& code) {
  return explained(globals().ConfigCode == code,
                   QStringLiteral("Пункт работает только в конфигурации программы \"") + code + QStringLiteral("\"."));
}

// The text in what is put straight after "Не найдена папка", so it has to be in the genitive, as
// "маршрутных листов" is.
bool folderAllows(const QString& folder, const QString& what) {
  return explained(folderExists(folder), QStringLiteral("Не найдена папка ") + what + QStringLiteral(" \"") +
                                             QDir::toNativeSeparators(folder) + QStringLiteral("\"."));
}

}  // namespace

// Every refusal handled in the switch shows its own message, so Click simply returns on false. A
// new guard must keep to this or the click will seem dead.
bool TMainMenu::guardPasses(const MenuRow& row) {
  const Globals& g = globals();
  // The mode shows itself here: items of one storage mode only.
  const bool sql = g.FlagSQL;
  switch (row.guard) {
    case MenuGuard::None: return true;
    case MenuGuard::FileOnly:
      if (!sql) return true;
      ShowMessCode(300);
      return false;
    case MenuGuard::SqlOnly:
      if (sql) return true;
      ShowMessCode(300);
      return false;
    case MenuGuard::SqlNoCloud:
      if (sql && !g.FlagCloud) return true;
      ShowMessCode(300);
      return false;
    // The guards that once let an item do nothing say why it cannot.
    case MenuGuard::NothingInSql: return modeAllows(!sql);
    case MenuGuard::NothingInFile: return modeAllows(sql);
    case MenuGuard::Showcase:
      return explained(g.VitrSQLMode, QStringLiteral("Пункт работает только с подключенной базой витрины."));
    case MenuGuard::Kamvel: return configAllows(QStringLiteral("Kamvel"));
    case MenuGuard::Varnet: return configAllows(QStringLiteral("Varnet"));
    // The mode is tested first and && stops there, so in file mode the user gets the mode message
    // alone and not a second one about the configuration.
    case MenuGuard::SqlVarnet: return modeAllows(sql) && configAllows(QStringLiteral("Varnet"));
    case MenuGuard::HubFile:
      return modeAllows(!sql) &&
             explained(!g.HubServer.trimmed().isEmpty(),
                       QStringLiteral("Не задан адрес облачного сервера (\"Настройка\" - \"Конфигурация программы\", закладка \"Интернет\")."));
    case MenuGuard::Right125:
    case MenuGuard::Right126:
      if (ctx_.r(row.guard == MenuGuard::Right125 ? 125 : 126)) return true;
      ShowMessCode(201);
      return false;
    // An empty MapDir still has the default MAP folder to look in. The report storage below has no
    // default, so an empty DirExtRep is refused.
    case MenuGuard::MapFolder: return folderAllows(subFolder(g.MapDir, "MAP"), QStringLiteral("маршрутных листов"));
    case MenuGuard::ExtRepFolder: return folderAllows(g.DirExtRep, QStringLiteral("внешнего хранилища отчетов"));
  }
  // Reached for a guard value the switch does not handle: such an item stays closed.
  return false;
}

// Reads the row's preset as "kind:name=value" entries separated by semicolons. Other kinds pass
// without effect: "arg:" entries were used by openWindow and "monitor:" is handled in special().
void TMainMenu::applyPresets(QObject* w, const MenuRow& row) {
  for (const QString& p : latin(row.preset).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype colon = p.indexOf(QLatin1Char(':'));
    const QString kind = p.left(colon), body = p.mid(colon + 1);
    // Splits at the first equals sign, so the value may contain more of them. For example,
    // "prop:A=3" sets property A to the int 3.
    const qsizetype eq = body.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? body : body.left(eq);
    const QString value = eq < 0 ? QString() : body.mid(eq + 1);
    if (kind == QLatin1String("prop")) {
      SetWindowProperty(w, name.toLatin1().constData(), presetValue(value));
    } else if (kind == QLatin1String("call")) {
      QVariantList args;
      // "call:A" calls A without arguments, "call:A=1,true" passes an int and a bool, and
      // "call:A=" passes one empty string. The comma separates arguments, so it can't be part of
      // one.
      if (eq >= 0)
        for (const QString& a : value.split(QLatin1Char(','))) args << presetValue(a);
      invokeWithArgs(w, name, args);
    } else if (kind == QLatin1String("state") && name == QLatin1String("BlankDocKind")) {
      // Written after the window exists but before it is shown. Text that is not a number gives 0.
      menuState().BlankDocKind = value.toInt();
    }
  }
}

QObject* TMainMenu::openWindow(const MenuWindowClass& c, const MenuRow& row, const QString& caption) {
  // A start-up or single window that is already open is reused as it stands: the new caption and
  // the creation arguments don't reach it.
  if (row.mode & (MenuMode::StartUp | MenuMode::Single))
    if (QObject* w = reg_.current(c.cls)) return w;
  QVariantList args;
  // Creation arguments go by position: the text before the equals sign is not used, so the order
  // of the "arg:" entries is what counts.
  for (const QString& p : latin(row.preset).split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (p.startsWith(QLatin1String("arg:"))) args << presetValue(p.mid(p.indexOf(QLatin1Char('=')) + 1));
  // An application-owned window gets no owner, so it isn't tied to the owner given to this menu.
  QObject* owner = (row.mode & MenuMode::AppOwned) ? nullptr : owner_;
  return reg_.create({c.cls, c.subsystem, caption, owner, args});
}

// The two rows differ when an item shares another's command: row decides what opens and how,
// clicked supplies the name for the log.
void TMainMenu::standard(const MenuRow& row, const MenuRow& clicked, const QString& caption) {
  std::vector<MenuWindowClass> classes = ChooseWindowClasses(MenuCommandOf(row));
  // Commands without an entry in the choice table open the row's own class. After this line
  // classes has at least one element, which front() further down relies on.
  if (classes.empty()) classes.push_back({latin(row.cls), row.subsystem});
  const bool modal = row.mode & MenuMode::Modal;
  bool settings = false;
  for (const MenuWindowClass& c : classes) {
    QObject* w = openWindow(c, row, caption);
    // Presets must come before show: a modal show returns after the window has closed, too late to
    // set anything.
    applyPresets(w, row);
    show(w, modal);
    settings |= c.cls == QLatin1String("TFormOptions") || c.cls == QLatin1String("TFormOptionsSpec");
  }
  // The configuration windows are modal: once closed, the switches they
  // saved show or hide their menu rows at once, without a restart.
  if (modal && settings) RebuildFromSwitches();
  // For the sales invoice command this value is replaced below, not combined, so the row's
  // NotLogged flag has no say there.
  bool logged = !(row.mode & MenuMode::NotLogged);
  // Of the sales invoice windows only the plain one has always been logged.
  if (MenuCommandOf(row) == QLatin1String("MenuNakladClick"))
    logged = classes.front().cls == QLatin1String("TFormNakl");
  if (logged) LogMenuClick(latin(clicked.name), caption);
}

void TMainMenu::monitor(const MenuRow& row, int number, bool handheld, const QString& name, const QString& caption) {
  const QString cls = latin(row.cls);
  // The lock is per number, and handheld and other monitors with the same number share it. A lock
  // that isn't obtained doesn't stop the opening: the window is marked passive instead.
  HeldLock lock(QStringLiteral("monitor") + QString::number(number));
  MenuState& s = menuState();
  // Stored before the window is created, so the values are ready while it is being built. Handheld
  // monitor 1 gets an empty number, in line with the section without a digit in MonitorCaption.
  s.monitors[cls] = {handheld && number == 1 ? QString() : QString::number(number), !lock.taken()};
  if (handheld) s.FlagHide = true;
  // Clears FlagHide on every way out, also when the window throws. Being declared after lock, it
  // is destroyed first, so the flag is down before the lock is released.
  struct HideReset {
    bool on;
    ~HideReset() {
      if (on) menuState().FlagHide = false;
    }
  } hideReset{handheld};
  QObject* w = reg_.create({cls, row.subsystem, caption, owner_, {}});
  SetWindowProperty(w, "FlagAutoRep", false);
  // Shown modally so that the lock and FlagHide last as long as the window; both end when this
  // function returns.
  show(w, true);
  LogMenuClick(name, caption);
}

void TMainMenu::locked(const MenuRow& row, const QString& name, const QString& caption) {
  const QString lockName = latin(row.lock);
  const Globals& g = globals();
  // In this configuration the price window takes no lock and opens non-modally, so it returns
  // before HeldLock is built. The row's presets are not applied on this path.
  if (lockName == QLatin1String("price") && g.ConfigCode == QLatin1String("Varnet")) {
    menuState().PriceSetAccount = g.DefShSkl;
    QObject* w = openWindow({latin(row.cls), row.subsystem}, row, caption);
    show(w, false);
    LogMenuClick(name, caption);
    return;
  }
  HeldLock lock(lockName);
  if (!lock.taken()) {
    // A click refused by the lock is still logged, except for the price list, which leaves no
    // entry.
    if (lockName != QLatin1String("price")) LogMenuClick(name, caption);
    return;
  }
  // Set before openWindow, so the account is already in the shared state when the window is
  // created.
  if (lockName == QLatin1String("price")) menuState().PriceSetAccount = g.DefShSkl;
  QObject* w = openWindow({latin(row.cls), row.subsystem}, row, caption);
  applyPresets(w, row);
  if (lockName.startsWith(QLatin1String("mag"))) {
    // The journal keeps the lock while it is open in edit mode.
    const int h = lock.release();
    invokeWithArgs(w, QStringLiteral("SetWriteMode"), {true, h, lockName});
    // Captures the name and handle by value, because the locals are gone when the window is
    // destroyed. The menu object isn't captured, so it need not exist by then.
    if (w) QObject::connect(w, &QObject::destroyed, [lockName, h] { UnBlockWindow(lockName, h); });
    show(w, false);
    LogMenuClick(name, caption);
    return;
  }
  // Modal, so the lock is held until the window closes and is then released by the destructor.
  show(w, true);
  LogMenuClick(name, caption);
}

// Starts empty and is returned by reference: the service assigns to it. It is read at each click,
// so menus created before the assignment use it as well.
std::function<bool(const QString& command)>& installedServiceCorrection() {
  static std::function<bool(const QString&)> run;
  return run;
}

// The menu's own hook comes before the installed one. With neither, the user is told here and
// false keeps the callers from reporting success.
bool TMainMenu::correction(const QString& command) {
  const auto& run = hooks_.serviceCorrection ? hooks_.serviceCorrection : installedServiceCorrection();
  if (!run) {
    ShowMessCode(300);
    return false;
  }
  return run(command);
}

// An unknown name, a submenu or a separator ends the click silently. Rights are asked for the
// clicked name, while guard, lock and window come from the row that owns the command.
void TMainMenu::Click(const QString& name, QAction* sender) {
  const MenuRow* clicked = FindMenuRow(name);
  if (!clicked) return;
  if (clicked->kind == MenuKind::Submenu || clicked->kind == MenuKind::Separator) return;
  // The items kept in the menu for reports this program has not: a click
  // says so rather than doing nothing.
  if (clicked->kind == MenuKind::NoAction) {
    MesInfo(QStringLiteral("Отчета \"") + plainCaption(QString::fromUtf16(clicked->caption)) +
            QStringLiteral("\" в этой версии программы нет."));
    return;
  }
  if (!MenuItemAllowed(name, ctx_)) {
    ShowMessCode(201);
    return;
  }
  const QString command = MenuCommandOf(*clicked);
  // An item that shares a command, such as "MenuNakladClick", takes its guard, lock and class from
  // row "MenuNaklad", so those rules hold from every place it is clicked.
  const MenuRow* row = commandOwner(command);
  if (!row) row = clicked;
  if (!guardPasses(*row)) return;
  // The action's text is preferred because Opened() changes some captions at run time; the table
  // still holds the original wording.
  const QString caption = plainCaption(sender ? sender->text() : QString::fromUtf16(clicked->caption));
  // Must run before the lock and the standard opening. True means the click is finished; false may
  // still mean that shared state or folders were prepared for the window opened next.
  if (special(command, *row, *clicked, caption, sender)) return;
  if (*row->lock) {
    locked(*row, name, caption);
    return;
  }
  if (row->kind == MenuKind::Window) standard(*row, *clicked, caption);
}

bool TMainMenu::special(const QString& command, const MenuRow& row, const MenuRow& clicked, const QString& caption,
                        QAction* sender) {
  Globals& g = globals();
  MenuState& s = menuState();
  const QString name = latin(clicked.name);
  const QString preset = latin(row.preset);
  // The prefix is 8 characters long, so "monitor:2" gives number 2.
  if (preset.startsWith(QLatin1String("monitor:"))) {
    monitor(row, preset.mid(8).toInt(), false, name, caption);
    return true;
  }
  // Several items can share this command, so the number comes from the clicked item's tag and not
  // from the owner row.
  if (command == QLatin1String("MenuAutoPPCClick")) {
    monitor(row, clicked.tag, true, name, caption);
    return true;
  }
  if (command == QLatin1String("MenuEditInitOst1000Click")) {
    EditInitOst(clicked.tag, sender);
    return true;
  }
  if (command == QLatin1String("MenuMoveShClick")) {
    s.CurKl = -1;
    // No account (-1) and account 100 are both replaced by the default one; any other current
    // account, say 62, is kept.
    if (s.CurSh == -1 || s.CurSh == 100) s.CurSh = g.DefShSkl;
    return false;
  }
  if (command == QLatin1String("MenuMovaSh100Click")) {
    s.CurKl = -1;
    // The default is set without regard to the previous account. The access check below runs just
    // when FlagVideoS is on, with group 0 if rightKl is unset.
    s.CurSh = g.DefShMoney;
    // With rights in force an account the operator may not see is no preset;
    // without a way to ask, none is.
    if (g.FlagVideoS && (!hooks_.accessR || !hooks_.accessR(hooks_.rightKl ? hooks_.rightKl(s.CurSh) : 0, s.CurSh)))
      s.CurSh = -1;
    return false;
  }
  if (command == QLatin1String("MenuMoveSh2Click")) {
    // Unlike MenuMoveShClick, account 100 is kept here and the current counterparty stays as it
    // is.
    if (s.CurSh == -1) s.CurSh = g.DefShSkl;
    return false;
  }
  if (command == QLatin1String("MenuMagValidClick")) {
    s.CurKl = -1;
    return false;
  }
  if (command == QLatin1String("MenuMagGrupDolgClick")) {
    s.DebtDateCleared = true;
    return false;
  }
  if (command == QLatin1String("MenuSPlanMod1Click") || command == QLatin1String("MenuSPlan2Mod1Click")) {
    // Both commands share this branch and "SPlan2" in the name tells them apart. The folder is
    // made first, and false then lets the normal opening go on.
    makeFolder(command.contains(QLatin1String("SPlan2")) ? subFolder(g.SPlan2Dir, "SPLAN2")
                                                         : subFolder(g.SPlanDir, "SPLAN"));
    return false;
  }
  // Matches by prefix: every command starting this way makes the first two folders, the third is
  // made for MenuRevPlan3Click alone.
  if (command.startsWith(QLatin1String("MenuRevPlan"))) {
    makeFolder(subFolder(g.RevPlanDir, "REVPLAN"));
    makeFolder(subFolder(g.RevPlan2Dir, "REVPLAN2"));
    if (command == QLatin1String("MenuRevPlan3Click")) makeFolder(subFolder(g.RevPlan3Dir, "REVPLAN3"));
    return false;
  }
  if (command == QLatin1String("MenuPromoClick")) {
    QObject* w = openWindow({latin(row.cls), row.subsystem}, row, caption);
    // The file is loaded before the window is shown. The whole opening is done here, so the row's
    // own presets are not applied.
    invokeWithArgs(w, QStringLiteral("LoadFile"), {fs::joinPath(g.DirCommon, QStringLiteral("\\FilePub.txt"))});
    show(w, false);
    LogMenuClick(name, caption);
    return true;
  }
  if (command == QLatin1String("MenuRefDolgKlClick")) {
    s.DebtDateCleared = true;
    QObject* w = reg_.create({latin(row.cls), row.subsystem, caption, owner_, {}});
    // A debt window not built yet cannot rebuild anything: no success is told.
    const bool real = w && !pendingPresets(w);
    if (real) InvokeWindow(w, "SaveToDB");
    // This window is created just to run SaveToDB and is never shown, so it is deleted here
    // instead of waiting for its owner. Deleting null does nothing.
    delete w;
    ShowMessCode(real ? 90 : 300);
    return true;
  }
  if (command == QLatin1String("MenuPrintFOClick")) {
    // Qt flips a checkable action before it reports the click, so with a sender the mark is
    // already new. Without one it is flipped here, and with no action at all the stored flag is
    // flipped.
    QAction* a = sender;
    if (!a) {
      auto it = actions_.find(name);
      a = it == actions_.end() ? nullptr : it->second;
      if (a) a->setChecked(!a->isChecked());
    }
    g.MPrintFO = a ? a->isChecked() : !g.MPrintFO;
    // Written at once to the workstation's settings. Opened() later sets the check mark from the
    // same flag.
    WorkstationIni().writeBool(QStringLiteral("System"), QStringLiteral("MPrintFO"), g.MPrintFO);
    LogMenuClick(name, caption);
    return true;
  }
  // Window items leave here, some with state prepared above. From this point on the click counts
  // as handled and the result is true.
  if (row.kind != MenuKind::Action) return false;
  // Direct actions.
  auto run = [](const std::function<void()>& f) {
    if (f)
      f();
    else
      ShowMessCode(300);
  };
  if (command == QLatin1String("MenuExitClick") || command == QLatin1String("MenuExit2Click")) {
    if (hooks_.closeMain) hooks_.closeMain();
  } else if (command == QLatin1String("MenuHelpClick")) {
    run(hooks_.showHelp);
    LogMenuClick(name, caption);
  } else if (command == QLatin1String("MenuPrintParamSystemClick")) {
    run(hooks_.printerSetup);
  } else if (command == QLatin1String("MenuSetDayNomClick")) {
    ResetDayNumNkl();
    LogMenuClick(name, caption);
  } else if (command == QLatin1String("MenuSetupBlankDirClick")) {
    // With the hook unset, the comma expression shows message 300 and yields false, so nothing is
    // logged.
    if (hooks_.setupBlankDir ? hooks_.setupBlankDir() : (ShowMessCode(300), false)) LogMenuClick(name, caption);
  } else if (command == QLatin1String("MenuCnangeBDClick")) {
    run(hooks_.changeBD);
  } else if (command == QLatin1String("MenuReFormatClick")) {
    ReFormatBaza();
  } else if (command == QLatin1String("MenuRestBDClick")) {
    // A "no" returns true as well: the click has been dealt with and must not go on to the
    // standard opening.
    if (!MesQuestionWarn(QStringLiteral("Восстановить содержание документов ?"))) return true;
    // A failed restore is shown as an error instead of leaving the click handler as an exception.
    // Message 90 is reached when the restore returns normally.
    try {
      RestoreTlFromDatCopy();
      ShowMessCode(90);
    } catch (const std::exception& e) {
      MesError(QString::fromUtf8(e.what()));
    }
  } else if (command == QLatin1String("MenuControlNilOfNameClick") || command == QLatin1String("MenuSetBuhCenClick")) {
    const QString q = command == QLatin1String("MenuSetBuhCenClick")
                          ? QStringLiteral("Перенести закупочные цены в бухгалтерские ?")
                          : QStringLiteral("Провести контроль 0-го символа ?");
    // The question comes first: a "no" skips the correction, and success is told just when the
    // correction returned true.
    if (MesQuestionWarn(q) && correction(command)) ShowMessCode(90);
  } else if (command == QLatin1String("MenuTestRoundClick")) {
    run(hooks_.testRound);
  } else if (command == QLatin1String("MenuSetPrvToNilClick")) {
    if (correction(command)) LogMenuClick(name, caption);
  } else {
    // Any other direct action is taken for a service correction and passed on by its command name,
    // so a new one needs no branch here.
    correction(command);
  }
  return true;
}

// Rights are checked again because this method can be called directly, without Click. All
// organisations' items are checked under the one name.
void TMainMenu::EditInitOst(int tag, QAction* sender) {
  if (!MenuItemAllowed(QStringLiteral("MenuEditInitOst1000"), ctx_)) {
    ShowMessCode(201);
    return;
  }
  // Tag 1000 means the general debt. Other tags count from 0 while nameOrg counts from 1, so tag 2
  // asks for organisation 3.
  const QString caption = tag == 1000
                              ? QStringLiteral("Редактирование начального долга клиентов (общий долг)")
                              : QStringLiteral("Редактирование начального долга клиентов (") +
                                    (hooks_.nameOrg ? hooks_.nameOrg(tag + 1) : QString()) + QStringLiteral(")");
  QObject* w = reg_.create({QStringLiteral("TFormEdInitOst"), 9, caption, owner_, {}});
  // The window receives the tag itself, not the organisation code, and gets it before it is shown.
  SetWindowProperty(w, "SelOrgCode", tag);
  SetWindowProperty(w, "windowTitle", caption);
  show(w, false);
  if (sender)
    LogMenuClick(sender);
  else
    LogMenuClick(QStringLiteral("MenuEditInitOst1000"), QStringLiteral("Общий долг по всем организациям"));
}

void TMainMenu::PrintCenUser(QAction* sender) {
  if (!sender) return;
  if (!hooks_.printCenUser) {
    ShowMessCode(300);
    return;
  }
  // The item's text is the layout name, so the ampersand that marks the shortcut has to be removed
  // before it is passed on.
  hooks_.printCenUser(QString(sender->text()).remove(QLatin1Char('&')));
  LogMenuClick(sender);
}

// A name without an action is ignored, so Opened() may list items that were not built.
void TMainMenu::setVisible(const char* name, bool v) {
  auto it = actions_.find(latin(name));
  if (it != actions_.end() && it->second) it->second->setVisible(v);
}

void TMainMenu::setCaption(const char* name, const QString& caption) {
  auto it = actions_.find(latin(name));
  if (it != actions_.end() && it->second) it->second->setText(caption);
}

bool TMainMenu::Opened(const QString& m) {
  const Globals& g = globals();
  const bool varnet = g.ConfigCode == QLatin1String("Varnet"), tarin = g.ConfigCode == QLatin1String("Tarin"),
             kamvel = g.ConfigCode == QLatin1String("Kamvel");
  static const QStringList timeChecked = {"MenuDocuments", "MenuEdits",       "MenuReports", "MenuAnalit",
                                          "MenuBest",      "MenuEvelopments", "MenuServeses"};
  // The work-time check comes before any refresh. On false the caller must not go on with the
  // menu.
  if (timeChecked.contains(m) && !TestWorkTimeAllowed()) return false;
  if (m == QLatin1String("MenuDocuments")) {
    if (tarin) setVisible("MenuTobacco", true);
    setVisible("MenuMilk", g.UseMark);
    setVisible("MenuMagNklMark", g.UseMark && ctx_.r(12) && ctx_.r(2));
  } else if (m == QLatin1String("MenuEdits")) {
    setVisible("MenuListWorker", varnet);
    setVisible("MenuDisignSale", g.UseBonus && g.FlagCloud && ctx_.r(17));
  } else if (m == QLatin1String("MenuManage")) {
    for (const char* n :
         {"MenuMagTA2018", "MenuWorkSV", "MenuPostBonus", "MenuMagReturn", "MenuDaysM", "MenuWorkerLog"})
      setVisible(n, varnet);
  } else if (m == QLatin1String("MenuAnalit")) {
    setVisible("MenuStatBonus", tarin && ctx_.r(115));
    setVisible("MenuRepMVJ", varnet);
  } else if (m == QLatin1String("MenuEvelopments")) {
    setVisible("MenuPrintFO", g.FlagUseFastOpt);
    // The mark is set from the stored flag at every opening. In Qt setChecked does not emit
    // triggered, so this doesn't count as a click.
    if (g.FlagUseFastOpt)
      if (auto it = actions_.find(QStringLiteral("MenuPrintFO")); it != actions_.end())
        it->second->setChecked(g.MPrintFO);
    setVisible("MenuListTorgT", varnet);
    LogMenuClick(QStringLiteral("MenuEvelopments"), QStringLiteral("&Настройка"));
  } else if (m == QLatin1String("MenuServeses")) {
    setVisible("MenuTradeLogist", tarin);
    for (const char* n : {"MenuAutoRagul", "MenuAutoPetrolan", "MenuTalver", "MenuInternetTorg"}) setVisible(n, varnet);
    setVisible("MenuBitrix", g.ConfigCode == QLatin1String("Kolvet"));
    setVisible("MenuAutoLogistic", g.ConfigCode == QLatin1String("Tervol"));
    // Shown in one configuration by its code, and elsewhere when both the shop code and the server
    // are filled in.
    setVisible("MenuBDSrNum", g.ConfigCode == QLatin1String("Brosk") ||
                                  (!g.DiscountShopCode.isEmpty() && !g.DiscountServer.isEmpty()));
  } else if (m == QLatin1String("MenuEditT")) {
    // Caption and visibility are decided apart: with UseRub and UseOptCen both on, the item is
    // renamed but stays hidden by the rule below.
    setCaption("MenuEditStNac", g.VideoAddCen || g.UseRub ? QStringLiteral("дополнительные цены")
                                                          : QStringLiteral("стандартная наценка"));
    setCaption("MenuEditArt",
               g.Keep ? QStringLiteral("срок хранения") : QStringLiteral("товарные коды производителей"));
    setVisible("MenuEditStNac", (g.VideoAddCen || g.VideoSN || g.UseRub) && !(g.UseOptCen || g.UseDopNal));
    setVisible("MenuEditDC", g.FlagUseVarCen || g.FlagUseUkrPr);
    // Mip2 wins over UsePV, and the unit weight is the fallback. Whether the item is shown depends
    // on a separate flag, UseMip2.
    setCaption("MenuEditMP2", g.Mip2    ? QStringLiteral("минимальная партия 2")
                              : g.UsePV ? QStringLiteral("% выхода ГП")
                                        : QStringLiteral("вес единицы"));
    if (g.FlagUseMaxSale) setCaption("MenuSetGrups", QStringLiteral("товарные группы и производители"));
    setVisible("MenuEditMP2", g.UseMip2);
    setVisible("MenuSetGrups", g.DivGrup);
    setVisible("MenuEditSN", g.UseSortN);
    setVisible("MenuEditPolitic", g.FlagUseFastOpt);
    setVisible("MenuEditMD", g.FlagUseFastOpt || g.UseMD);
    setVisible("MenuEditMaxSale", g.FlagUseMaxSale);
    setVisible("MenuEditDutySale", g.FlagUseMaxSale);
    setVisible("MenuSetNamePRF", kamvel);
    setVisible("MenuSetNameLine", kamvel);
    setVisible("MenuSetName1C", varnet);
    setVisible("MenuEdNormCen", varnet);
    // Has to stay last in this branch: it hides items that the lines above may just have shown. It
    // applies to an operator without right 9 but with right 14, who gets MenuSetPrim instead.
    if (!ctx_.r(9) && ctx_.r(14)) {
      setVisible("MenuSetPrim", true);
      for (const char* n :
           {"MenuEditMP", "MenuSetGrups", "MenuEditStNac", "MenuEditNDS", "MenuSetName", "MenuSetGTD", "MenuSetName3",
            "MenuEditMP2", "MenuEditSN", "MenuEditPolitic", "MenuEditMD", "MenuEditMaxSale", "MenuEditDutySale"})
        setVisible(n, false);
    }
  } else if (m == QLatin1String("MenuEditLists")) {
    if (g.FlagUseMaxSale) setCaption("MenuEditGrT2", QStringLiteral("Список производителей"));
    setVisible("MenuEditCarDrive", varnet);
  } else if (m == QLatin1String("MenuRepKlPost")) {
    setVisible("MenuAutoZ2018", g.VitrSQLMode);
  } else if (m == QLatin1String("MenuList")) {
    setVisible("MenuRepDayStat", varnet);
  } else if (m == QLatin1String("MenuSpec")) {
    setVisible("MunuRepNDS", varnet);
    setVisible("MenuRepDistr", varnet);
    setVisible("MenuRepDelivery2", tarin);
    setVisible("MenuRepDelivery3", tarin);
    if (tarin) {
      // The type names are asked for at every opening, so a renamed type shows up the next time.
      // Without the hook the brackets stay empty.
      auto type = [&](int k) { return hooks_.docTypeName ? hooks_.docTypeName(k) : QString(); };
      setCaption("MenuRepDelivery2", QStringLiteral("Отчет по доставке (1) (") + type(2) + QStringLiteral(")"));
      setCaption("MenuRepDelivery3", QStringLiteral("Отчет по доставке (2) (") + type(3) + QStringLiteral(")"));
    }
  } else if (m == QLatin1String("MenuSpec6")) {
    setVisible("MenuPortretKlCopy", !g.FlagSQL);
  } else if (m == QLatin1String("MenuTools")) {
    setVisible("MenuPromo", tarin);
  } else if (m == QLatin1String("MenuMobil")) {
    for (const char* n : {"MenuSendMesTP", "MenuRefStatSale", "MenuAutoOst"}) setVisible(n, varnet);
  }
  // Also the result for a menu with no branch above: nothing to refresh, and it may open.
  return true;
}

}  // namespace lmw::shell
