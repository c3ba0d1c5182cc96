/*
 * Takes the program from the first show of its main window to normal work or to an exit code.
 * MainFormShow runs the gates first, then operator rights, info windows, backups and the numbering
 * check, and hands the keys to RunStartJob last. RunStartJob looks the keys up in a fixed table of
 * rows and drives one window or routine as its row describes. The steps share globals(), so their
 * order matters: rights are read after the login and passed to the storage before a window or job
 * can use them. An exit code in the result tells the caller to end the program.
 */
#include "shell/start/StartJobs.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QSysInfo>
#include <map>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/AccessChecks.h"
#include "common/BackupCopy.h"
#include "common/DayNumbering.h"
#include "common/logs/MenuLog.h"
#include "db/dm/Reports.h"
#include "db/dm/Service.h"
#include "store/records/RecordsGoods.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/menu/MainF.h"
#include "shell/operators/OperRights.h"
#include "shell/operators/Rights.h"
#include "shell/ShellStorageSides.h"
#include "shell/start/StartKeys.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::shell {

namespace {

QVariant code(int c) { return c; }

// Sets just the fields that every row needs; the rest keep the StartJob defaults. So flagAuto
// stays true and method and property stay null unless one of the helpers below changes them.
StartJob row(std::vector<const char*> keys, const char* cls, int sub, JobStart how) {
  StartJob j;
  j.flags = std::move(keys);
  j.className = cls;
  j.subsystem = sub;
  j.how = how;
  return j;
}

StartJob flagShown(const char* key, const char* cls, int sub) { return row({key}, cls, sub, JobStart::FlagShown); }
// The code is not computed here: v is stored and called by RunStartJob with the keys of the run,
// so one row can serve several keys.
StartJob withCode(std::vector<const char*> keys, const char* cls, int sub, std::function<QVariant(const StartKeys&)> v) {
  StartJob j = row(std::move(keys), cls, sub, JobStart::FlagShown);
  j.property = "RepCode";
  j.value = std::move(v);
  return j;
}
StartJob fixedCode(const char* key, const char* cls, int sub, int c) {
  return withCode({key}, cls, sub, [c](const StartKeys&) { return code(c); });
}
// FlagAuto is off because the constructor already does the work: a property set after create would
// come too late to influence it.
StartJob constructed(const char* key, const char* cls, QVariantList args) {
  StartJob j = row({key}, cls, 25, JobStart::Constructed);
  j.flagAuto = false;
  j.ctorArgs = std::move(args);
  return j;
}
// show and flag are independent: a window may be called while still hidden, as STATSALE is, or
// shown first without FlagAuto, as SENDPRICE is.
StartJob invoked(const char* key, const char* cls, int sub, const char* method, bool show, bool flag) {
  StartJob j = row({key}, cls, sub, JobStart::Invoked);
  j.method = method;
  j.showFirst = show;
  j.flagAuto = flag;
  return j;
}
// These rows replace FlagAuto with a property of their own. The three keys open the same window
// class, and the property set to true tells it which of them was given.
StartJob talver(const char* key, const char* property) {
  StartJob j = row({key}, "TFormTalver", 36, JobStart::FlagShown);
  j.flagAuto = false;
  j.property = property;
  j.value = [](const StartKeys&) { return QVariant(true); };
  return j;
}
StartJob regRep(const char* flag, int index) {
  StartJob j = row({flag}, "TFormRegularRep", 33, JobStart::FlagShown);
  j.property = "RepIndex";
  j.value = [index](const StartKeys&) { return code(index); };
  return j;
}
// The key doubles as className, since runRoutine finds the procedure by that name and no window is
// involved.
StartJob routine(const char* key) { return row({key}, key, 0, JobStart::Routine); }

// A static inside the function is built on first use, so setStartRoutine may be called early, even
// while other static objects are being set up.
std::map<QString, StartRoutine>& routines() {
  static std::map<QString, StartRoutine> r;
  return r;
}

void logLine(JobOutcome& out, const QString& text) {
  out.log << text;
  LogInfoLine(text);
}

// args leaves out the program's name, so index 1 is the second argument: "TPAUTOLOADFTP 5" gives
// 5, while "TPAUTOLOADFTP" alone or "TPAUTOLOADFTP abc" gives -1.
int secondArgNumber(const StartKeys& k) {
  if (k.args.size() < 2) return -1;
  bool ok = false;
  const int n = k.args[1].trimmed().toInt(&ok);
  return ok ? n : -1;
}

}  // namespace

// Row order is priority: with several job keys on the command line RunStartJob runs the earliest
// matching row, whatever order they were typed in. The flags must be spelled as in StartKeyTable,
// because only flags from that table can ever be set.
const std::vector<StartJob>& StartJobTable() {
  static const std::vector<StartJob> t = {
      row({"SHOP"}, "TFormSNkl", 12, JobStart::Kiosk),
      row({"SHOP2"}, "TFormSNkl2", 12, JobStart::Kiosk),
      row({"SHOP3"}, "TFormSNkl3", 12, JobStart::Kiosk),
      row({"SKLAD"}, "TFormDashboardComplect", 37, JobStart::Kiosk),
      row({"HELLO"}, "TFormHello", 29, JobStart::Kiosk),
      flagShown("MARVIK", "TFormRepSaleMarvik", 36),
      flagShown("KVARNEL", "TFormRepSaleKvarnel", 35),
      flagShown("DENVARGROUP", "TFormRepSaleDenvar", 35),
      flagShown("BREVIK", "TFormRepSaleQJV", 35),
      flagShown("HALBRIN", "TFormRepSaleHalbrin2015", 35),
      flagShown("NORVEL", "TFormRepSaleNorvelNew", 35),
      flagShown("NAKLNET", "TFormRepSaleScvk", 35),
      flagShown("SWE", "TFormSalesWorks", 32),
      flagShown("AGENTPLUS", "TFormAgentPlus", 32),
      flagShown("CDC", "TFormCDC", 32),
      flagShown("TESSOR", "TFormKUB", 32),
      flagShown("NEON", "TFormRepSaleNeon", 35),
      flagShown("ZORVIN", "TFormRepSaleZorvin", 35),
      flagShown("ORBINAR", "TFormRepSaleOrbinar", 35),
      fixedCode("FLN", "TFormRepSaleNeonFolnari", 35, 1),
      fixedCode("FLN2", "TFormRepSaleNeonFolnari", 35, 2),
      flagShown("VQD", "TFormRepSaleVodalis", 35),
      flagShown("LIVMOR", "TFormRepSaleLivmor", 34),
      flagShown("KRZK1", "TFormRepSaleKrzk", 34),
      flagShown("KRZK2", "TFormRepSaleKrzk2", 34),
      flagShown("KRZK2020", "TFormRepSaleRuzediv2020", 34),
      flagShown("VEDAMOR", "TFormRepSaleVedamor", 34),
      flagShown("PERS", "TFormRepSalePers", 34),
      constructed("DASHBOARD", "TFormDashBoard", {true}),
      constructed("DASHBOARDVITR", "TFormDashBoardVitr", {true, false}),
      constructed("DASHBOARD3", "TFormDashBoard3", {true}),
      constructed("DASHBOARD4", "TFormDashBoard4", {true}),
      constructed("RUNBONUSOBOROT", "TFormDashBoardVitr", {false, true}),
      invoked("STATSALE", "TFormRefStatSale", 26, "RunWork", false, false),
      flagShown("VELDEN", "TFormRepSaleVelden", 34),
      withCode({"MEDVYANA7", "MEDVYANA30"}, "TFormRepSaleMedvyana", 34,
               [](const StartKeys& k) { return code(k.has("MEDVYANA7") ? 1 : 2); }),
      withCode({"VESTALI", "VESTALIREP"}, "TFormRepSaleVestali", 34,
               [](const StartKeys& k) { return code(k.has("VESTALI") ? 1 : 2); }),
      flagShown("CORVASH", "TFormRepSaleCorvash", 34),
      fixedCode("QLX", "TFormRepSaleQLX", 34, 0),
      flagShown("ZQX", "TFormRepSaleZQX", 36),
      flagShown("YA2023", "TFormRepSaleYa2023", 36),
      flagShown("QPX", "TFormRepSaleQPX", 36),
      flagShown("YARVEN", "TFormRepSaleYarven", 36),
      fixedCode("IRVEL", "TFormRepSaleNeonIrvel", 36, 0),
      talver("TALVERREP", "FlagRep"),
      talver("TALVERREPM", "FlagRepM"),
      talver("TALVERDB", "FlagDB"),
      withCode({"OMPROD1", "OMPROD2", "OMPROD3"}, "TFormRepSaleOmProd", 34,
               [](const StartKeys& k) { return code(k.has("OMPROD3") ? 3 : k.has("OMPROD2") ? 2 : 1); }),
      regRep("REGREPW", 0),
      regRep("REGREPM", 1),
      regRep("REGREPDEC", 2),
      flagShown("DADEZ", "TFormRepSaleDadez", 35),
      flagShown("DBTEST", "TFormBRestore", 39),
      routine("DBCOPY"),
      invoked("SENDPST", "TFormSendPst", 33, "SendAll", true, true),
      invoked("SENDPRICE", "TFormPriceToInternet", 29, "RunWork", true, false),
      invoked("SENDMINI", "TFormPriceToMini", 29, "RunWork", true, false),
      invoked("SENDDISCOUNT", "TFormPriceToDiscount", 29, "RunWork", true, false),
      routine("TPAUTOLOADFTP"),
      routine("TPAUTOLOADLOCAL"),
      invoked("FASTOST", "TFormAutoOst", 31, "RunAll", false, false),
  };
  return t;
}

// Registering a name again replaces the earlier routine. An empty function counts as not
// registered, since runRoutine tests the function as well as the entry.
void setStartRoutine(const QString& name, StartRoutine r) { routines()[name] = std::move(r); }

namespace {

// DBCOPY is handled apart because it needs a folder and has a built-in fallback. Any other routine
// must have been registered beforehand, otherwise the job is logged and counts as failed.
bool runRoutine(const StartJob& row, const StartKeys& k, JobOutcome& out) {
  const QString name = QString::fromLatin1(row.className);
  if (name == QLatin1String("DBCOPY")) {
    // No folder, no copy; the run ends all the same: the login was skipped
    // for the job, so the program must not stay open.
    if (k.dbCopyTarget.trimmed().isEmpty()) {
      logLine(out, QStringLiteral("DBCOPY: не указана папка копии, копия не сделана"));
      return false;
    }
    // The folder travels through globals(), as neither a registered routine nor CopyDatWithStamp
    // receives it as an argument. It must therefore be set before either is called.
    globals().DirDBCopy = k.dbCopyTarget.trimmed();
    QDir().mkpath(fs::resolveNoCase(globals().DirDBCopy));
    // A registered DBCOPY routine takes precedence over the store's own copy. It gets -1 because
    // the second argument here is normally the folder, not a number.
    if (auto it = routines().find(name); it != routines().end() && it->second) return it->second(-1);
    return CopyDatWithStamp();
  }
  auto it = routines().find(name);
  if (it == routines().end() || !it->second) {
    logLine(out, name + QStringLiteral(": задание ещё не построено, не выполнено"));
    return false;
  }
  return it->second(secondArgNumber(k));
}

}  // namespace

// An empty result means no key asked for a job or kiosk, and MainFormShow then carries on to
// normal work. Any other result ends the start, even when the job failed.
std::optional<JobOutcome> RunStartJob(const StartKeys& keys, QObject* owner,
                                      const std::function<void(bool)>& setMainEnabled) {
  std::vector<const StartJob*> rows;
  for (const StartJob& row : StartJobTable())
    for (const char* f : row.flags)
      if (keys.has(f)) {
        rows.push_back(&row);
        // Stops at the first matching flag so that a row is listed once. MEDVYANA7 together with
        // MEDVYANA30 is one job with code 1, not a job and a skipped duplicate.
        break;
      }
  if (rows.empty()) return std::nullopt;
  JobOutcome out;
  const StartJob& row = *rows.front();
  // The log names a job by the first flag of its row, not by the key typed: OMPROD3 is reported as
  // OMPROD1, although its report code is 3.
  out.key = QString::fromLatin1(row.flags.front());
  // Closing the main window after a job frees what later jobs would use:
  // one job per run, the others are named in the log.
  for (size_t i = 1; i < rows.size(); ++i)
    logLine(out, QString::fromLatin1(rows[i]->flags.front()) +
                     QStringLiteral(": не выполнено, за один запуск выполняется одно задание (выполнено ") +
                     out.key + QLatin1Char(')'));

  // Routines finish here, before the registry is touched: their className is a routine name and no
  // window class. Their exit code is 0 or 1, while 2 is kept for a window that could not be had.
  if (row.how == JobStart::Routine) {
    const bool ok = runRoutine(row, keys, out);
    out.exitCode = ok ? 0 : 1;
    logLine(out, out.key + (ok ? QStringLiteral(": выполнено") : QStringLiteral(": ошибка")));
    return out;
  }

  WindowRegistry& reg = windowRegistry();
  const QString cls = QString::fromLatin1(row.className);
  // Asked before create, because the registry can hand out a placeholder for a class it does not
  // have. A job must not report success from a placeholder; a kiosk may still show one.
  const bool built = reg.has(cls);
  if (!built && row.how != JobStart::Kiosk) {
    logLine(out, out.key + QStringLiteral(": окно ") + cls + QStringLiteral(" (подсистема ") +
                     QString::number(row.subsystem) + QStringLiteral(") ещё не построено, задание не выполнено"));
    out.exitCode = 2;
    return out;
  }
  // Constructor arguments go in only for Constructed rows; the other kinds get an empty list and
  // are steered through properties and calls afterwards.
  QObject* w = reg.create({cls, row.subsystem, QString(), owner,
                           row.how == JobStart::Constructed ? row.ctorArgs : QVariantList()});
  if (!w) {
    logLine(out, out.key + QStringLiteral(": окно ") + cls + QStringLiteral(" не создано"));
    out.exitCode = 2;
    return out;
  }
  // Has to come before the window is shown, since a FlagShown window starts its work on showing.
  // Kiosk rows are excluded by name because row() leaves their flagAuto at true.
  if (row.flagAuto && row.how != JobStart::Kiosk && row.how != JobStart::Constructed)
    SetWindowProperty(w, "FlagAuto", true);
  // property and value are set together by the row helpers, so value is callable whenever property
  // is not null. A new row must keep that pairing, as calling an empty std::function throws.
  if (row.property) SetWindowProperty(w, row.property, row.value(keys));
  switch (row.how) {
    case JobStart::Kiosk:
      if (setMainEnabled) setMainEnabled(false);
      // Blocks until the kiosk window closes, so the main window stays disabled for just that time
      // and is enabled again before the start ends.
      ShowWindowModal(w);
      if (setMainEnabled) setMainEnabled(true);
      break;
    case JobStart::FlagShown:
      ShowWindow(w);
      break;
    case JobStart::Constructed:
      break;
    case JobStart::Invoked:
      // The order is fixed for rows such as SENDPST: the window is visible before its method
      // begins, so the work runs in a shown window.
      if (row.showFirst) ShowWindow(w);
      InvokeWindow(w, row.method);
      break;
    case JobStart::Routine:
      break;
  }
  // A kiosk has no success or failure to report: it leaves with the default exit code 0 and
  // without a closing log line.
  if (row.how == JobStart::Kiosk) return out;
  // A job window tells a failure through its exit-code property.
  const QVariant rc = w->property("JobExitCode");
  // A window without the JobExitCode property yields an invalid value, which counts as 0, that is,
  // as success. A job window that can fail has to set the property before control returns here.
  out.exitCode = rc.isValid() ? rc.toInt() : 0;
  logLine(out, out.key + (out.exitCode == 0 ? QStringLiteral(": выполнено")
                                            : QStringLiteral(": ошибка, код ") + QString::number(out.exitCode)));
  return out;
}

namespace {

// The login windows let in only as real windows closed neither by cancel
// nor by abort: their placeholder lets nobody in.
bool modalGate(const char* cls, QObject* owner) {
  WindowRegistry& reg = windowRegistry();
  const QString name = QString::fromLatin1(cls);
  const bool built = reg.has(name);
  QObject* w = reg.create({name, 6, QString(), owner, {}});
  const int rc = ShowWindowModal(w);
  // The window is owned by the main window and would otherwise live as long as it does. The result
  // code is already in rc, so the window is no longer needed.
  delete w;
  return built && rc != 0 && rc != 3;
}

// Opens a window beside the main one without waiting for it. It is not deleted here, unlike in
// modalGate; its owner is the main window.
void openOwned(const char* cls, int sub, QObject* owner, bool flagAuto) {
  QObject* w = windowRegistry().create({QString::fromLatin1(cls), sub, QString(), owner, {}});
  if (flagAuto) SetWindowProperty(w, "FlagAuto", true);
  ShowWindow(w);
}

// Counts whole records only, so a partial record at the end of the file is left out: 1050 bytes
// with a record size of 100 give 1050 / 100 * 100 = 1000. A record size of 0 skips the division
// and returns the plain file size.
qint64 recordBytes(const StoreFile& f) {
  const qint64 size = QFileInfo(f.path).size();
  return f.size > 0 ? size / f.size * f.size : size;
}

template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (...) {  // a failed backup never stops the start
  }
}

}  // namespace

// The report queries of SQL mode leave out the groups the operator may not
// see; file-mode reports test the rights row by row.
void SqlShellStorage::ApplyOperGroupRights() {
  const Globals& g = globals();
  auto& dm = DataModReports();
  // Slot 0 stands for all groups, slots 1 to 200 for single ones.
  dm.OperAllGroups = g.OperGrupRights[0] != 0;
  QStringList denied;
  if (!dm.OperAllGroups)
    for (int i = 1; i <= 200; ++i)
      if (g.OperGrupRights[static_cast<size_t>(i)] == 0) denied << QString::number(i);
  // Assigned on each call, so a list left by an earlier operator is cleared when all groups are
  // allowed. With only groups 3 and 7 denied the text is "3,7".
  dm.OperDeniedGroups = denied.join(QLatin1Char(','));
}

void FileShellStorage::ApplyOperGroupRights() {}

bool SqlShellStorage::KeepsDatabase() const { return true; }
bool FileShellStorage::KeepsDatabase() const { return false; }

// Empty text means no warning: MainFormShow shows the message only for non-empty text.
QString SqlShellStorage::StoreSizeWarning() { return {}; }

QString FileShellStorage::StoreSizeWarning() {
  qint64 kcc = 0, nt = 0, vt = 0;
  {
    // One read lock spans the three sizes, so they belong to the same state of the store. The
    // block ends before the text is made, which keeps the lock short.
    FlatStoreLocker lock(FlatLockRead);
    const FileTable& t = fileTable();
    kcc = recordBytes(t.b_kcc);
    nt = recordBytes(t.nt_a);
    vt = recordBytes(t.vt_a);
  }
  return StoreSizeWarningText(kcc, nt, vt);
}

// Uses the operator code and group in globals(), so it gives the right flags only after the login
// has set them.
void ReadCurrentOperRights() {
  Globals& g = globals();
  g.OperGrupRights = ReadUserRGT(g.CurOperCode, g.CurOperGr);
  g.OperTimeTable = ReadUserRTime(g.CurOperCode, g.CurOperGr);
}

// Each early return leaves finished false and sets exitCode; only the last lines mark the start as
// done. A new step belongs after the gates if it must not run for someone who was refused.
FormShowResult MainFormShow(const FormShowHooks& h) {
  Globals& g = globals();
  const StartKeys& k = startKeys();
  FormShowResult res;
  // HELLO counts as a job as well as a kiosk key, so it skips the login. The other kiosk keys are
  // not jobs and still go through it.
  const bool job = IsAutoRun();
  // The step is recorded even when no menu hook is given, so the journal shows the same order
  // either way.
  auto menu = [&](const char* step) {
    res.steps << QString::fromLatin1(step);
    if (h.menu) h.menu(step);
  };
  menu("SetMenuIfUseStandart");
  g.ZakCenRep = g.ZakCenDoc = true;
  menu("FirstShowMenu");
  if (h.setCaption) h.setCaption();
  if (g.FlagVideoS && !job) {
    res.steps << QStringLiteral("login");
    const bool in = h.login ? h.login() : modalGate("TFormTopProt", h.owner);
    if (!in) {
      res.exitCode = 1;
      return res;
    }
    menu("SetMenu");
  }
  if (g.FlagSQL && !job) menu("SetMenuIfUseSQL");
  // A given hook wins even for a job; the two branches below are defaults for when there is none.
  if (h.readOperRights) {
    h.readOperRights();
  } else if (job) {
    // An unattended job runs with no operator logged in: no operator's
    // groups or hours restrict it.
    g.OperGrupRights.fill(1);
    // Filling with 1 also sets slot 0 of the group rights, so the next call sees all groups as
    // allowed and builds no list of denied ones.
    g.OperTimeTable.fill(1);
  } else {
    ReadCurrentOperRights();
  }
  // Must follow the rights, whichever branch filled them: SQL reports filter by the list made
  // here, not by the flags themselves.
  shellStorage().ApplyOperGroupRights();
  g.ExcludedGroups = ExcludedGroupsText();
  // A forbidden hour ends the start here: nothing is copied or run.
  if (g.FlagVideoS && !TestWorkTimeAllowed()) {
    res.exitCode = 1;
    return res;
  }
  if (k.has("CD")) menu("SetMenuIfUseCD");
  // The start password is the gate for set-ups without an operator login; with FlagVideoS on, the
  // login above has already done this.
  if (g.FlagProtect && !g.FlagVideoS) {
    res.steps << QStringLiteral("startPassword");
    const bool in = h.startPassword ? h.startPassword() : modalGate("TFormPW", h.owner);
    if (!in) {
      res.exitCode = 1;
      return res;
    }
  }
  {
    const QString user = qEnvironmentVariable("USER").trimmed().left(256);
    const QString host = QSysInfo::machineHostName().trimmed().left(256);
    // A question mark stands in for an empty name, so later users of these fields find some text
    // in them.
    g.WinUserName = user.isEmpty() ? QStringLiteral("?") : user;
    g.CompName = host.isEmpty() ? QStringLiteral("?") : host;
  }
  // Left out for kiosks, jobs and CD runs, and also with FlagUseFastOpt, where TFormFastInfo is
  // opened further down instead.
  if (g.InfoRez && g.DayOfRez > 0 && !g.FlagUseFastOpt && !k.kiosk() && !job && !k.has("CD")) {
    res.steps << QStringLiteral("TFormListSh");
    QObject* w = windowRegistry().create({QStringLiteral("TFormListSh"), 18, QString(), h.owner, {}});
    // The work is called before the window is shown, and the sheet is chosen last, on a window
    // that is already visible.
    InvokeWindow(w, "WorkAuto");
    ShowWindow(w);
    SetWindowProperty(w, "ActiveSheet", QStringLiteral("SheetPrint"));
  }
  if (g.ValutInfo) {
    res.steps << QStringLiteral("TestKursToday");
    if (h.testKursToday)
      h.testKursToday();
    else
      InvokeWindow(windowRegistry().current(QStringLiteral("TFormEdVKurs")), "TestKursToday");
  }
  if (g.FlagUseFastOpt || g.FlagUseInfoTab) {
    res.steps << QStringLiteral("TFormFastInfo");
    openOwned("TFormFastInfo", 17, h.owner, false);
  }
  if (g.InfoDesk && !k.has("CD")) {
    res.steps << QStringLiteral("TFormInfoDesk");
    openOwned("TFormInfoDesk", 6, h.owner, true);
  }
  if (!k.has("CD") && h.setupBlankDir) h.setupBlankDir();
  if (h.dopRight ? h.dopRight(53) : CurrentOperDopRight(53))
    menu("SetBestMenu");
  else
    menu("HideMenuBest");
  if (h.restoreKlientBoxes) guarded(h.restoreKlientBoxes);
  // Jobs and CD runs make no automatic backup. A kiosk started with SHOP or SKLAD is not a job, so
  // it does make them before its window opens.
  if (!job && !k.has("CD")) {
    ini::IniFile& ws = WorkstationIni();
    // A workstation can opt out in its own ini file. This switch covers the two file copies; the
    // database copy has a separate one, so turning off one leaves the other running.
    if (!ws.readBool(QStringLiteral("Modific"), QStringLiteral("FlagNotCopy"), false)) {
      if (g.CopyEveryDay && !g.DirCopyEveryDay.trimmed().isEmpty() && !g.CopyEveryDayNot) {
        res.steps << QStringLiteral("DailyCopyDat");
        // The step is noted before the copy starts, so its name in steps means that the copy was
        // tried, not that it succeeded.
        guarded([] { DailyCopyDat(); });
      }
      // When both folders are the same the copy would land on its own source, so it is skipped.
      if (g.DayCopy && g.DirRCopy != g.DirBase && !g.DayCopyNot) {
        res.steps << QStringLiteral("DayCopyToRDir");
        guarded([] { DayCopyToRDir(); });
      }
    }
    // File storage keeps no database and stops here whatever the ini file says.
    if (!ws.readBool(QStringLiteral("Modific"), QStringLiteral("FlagNotCopySQL"), false) &&
        shellStorage().KeepsDatabase()) {
      res.steps << QStringLiteral("RunSQLCopy");
      guarded([&] {
        if (h.runSqlCopy)
          h.runSqlCopy();
        else
          DataModService().RunSQLCopy();
      });
    }
  }
  if (!k.has("CD")) {
    res.steps << QStringLiteral("CheckDayNumReset");
    // Runs before the job or kiosk below, so documents made there already meet the checked
    // numbering.
    CheckDayNumReset();
  }
  // Last of the working steps, because a job or kiosk ends the start here. FlagStartDone is then
  // not set, and the caller gets the job's exit code, 0 after a kiosk.
  if (auto out = RunStartJob(k, h.owner, h.setMainEnabled)) {
    res.steps << QStringLiteral("job ") + out->key;
    res.exitCode = out->exitCode;
    return res;
  }
  if (!k.has("CD") && !job) {
    res.sizeWarning = shellStorage().StoreSizeWarning();
    if (!res.sizeWarning.isEmpty())
      ShowMessage({QStringLiteral("Внимание !"), res.sizeWarning, MsgIcon::Warning, MsgButtons::Ok, MsgResult::Ok});
  }
  // Reached only when no gate refused and no job or kiosk ran.
  g.FlagStartDone = true;
  res.finished = true;
  return res;
}

}  // namespace lmw::shell
