#pragma once
// The main window's first show: the menu set-up, the login and the access
// checks, the start password, the windows that want the operator's
// attention, the automatic backups, the daily numbering, the kiosk window or
// unattended job of the command line, and the store size warning. Windows
// are made through the window registry, owned by the main window; what
// belongs to other libraries (the menu, the rights) comes through hooks.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace lmw::shell {

struct StartKeys;

enum class JobStart {
  Kiosk,        // main window disabled, shown modally
  FlagShown,    // FlagAuto set, shown; the window runs its work as it shows
  Constructed,  // made with its auto-run arguments; the constructor runs it
  Invoked,      // made (and shown when ShowFirst), then Method called
  Routine,      // a procedure of the job routines, no window
};

struct StartJob {
  std::vector<const char*> flags;  // any of these flags selects the row
  const char* className = "";      // the window, or the routine's name
  int subsystem = 0;
  JobStart how = JobStart::FlagShown;
  const char* method = nullptr;  // Invoked: the method called
  bool showFirst = false;        // Invoked: shown before the call
  bool flagAuto = true;          // FlagAuto set (Invoked rows of the mailing)
  QVariantList ctorArgs;         // Constructed: the arguments
  // Presets beyond FlagAuto: property name and value; the report code is
  // worked out from the keys.
  const char* property = nullptr;
  std::function<QVariant(const StartKeys&)> value;
};
// The 61 rows, in the order they are tested.
const std::vector<StartJob>& StartJobTable();

// The procedures of the routine rows ("DBCOPY" is the store's copy; the
// handheld jobs belong to their library). Arg: the second command-line
// argument as an integer, -1 when it is none. True when the job succeeded.
using StartRoutine = std::function<bool(int arg)>;
void setStartRoutine(const QString& name, StartRoutine r);

struct JobOutcome {
  QString key;     // the first flag of the row that ran
  int exitCode = 0;
  QStringList log;  // the information log's lines of this run
};
// Runs the first row whose flag was given (the later ones are logged and
// not run). Empty when no row applies. A job whose window or routine is not
// built yet, or which reports a failure (its property JobExitCode, or a
// routine's false), logs that and gives a non-zero exit code. SetMainEnabled
// disables the main window around a kiosk.
std::optional<JobOutcome> RunStartJob(const StartKeys& keys, QObject* owner,
                                      const std::function<void(bool)>& setMainEnabled = {});

struct FormShowHooks {
  QObject* owner = nullptr;  // the main window
  // The menu's set-up steps by name: "SetMenuIfUseStandart", "FirstShowMenu",
  // "SetMenu", "SetMenuIfUseSQL", "SetMenuIfUseCD", "SetBestMenu",
  // "HideMenuBest".
  std::function<void(const char* step)> menu;
  std::function<void()> setCaption;
  // The login and start password windows; true when the operator is let in.
  // Default: the registry's TFormTopProt and TFormPW shown modally, which
  // let in only when they are real windows and neither cancelled (0) nor
  // aborted (3).
  std::function<bool()> login;
  std::function<bool()> startPassword;
  // Fills globals().OperGrupRights and OperTimeTable for the operator.
  std::function<void()> readOperRights;
  std::function<bool(int)> dopRight;  // extra right N of the operator; default: the shell's reading
  std::function<void()> testKursToday;
  std::function<void()> setupBlankDir;
  std::function<void()> restoreKlientBoxes;
  std::function<void(bool)> setMainEnabled;
  // The backups and the daily reset; defaults: the common procedures.
  std::function<void()> runSqlCopy;
};

struct FormShowResult {
  bool finished = false;         // start-up was marked finished
  std::optional<int> exitCode;   // the program is to end with it
  QStringList steps;             // the steps that ran, for the journal
  QString sizeWarning;
};
// The steps in order. A failed login, a forbidden hour or a wrong start
// password end at once with an exit code; so does a job.
// The logged-in operator's goods-group and hour-of-week flags into the
// settings object (the first show's default when no hook is given).
void ReadCurrentOperRights();
FormShowResult MainFormShow(const FormShowHooks& h);

}  // namespace lmw::shell
