#pragma once
// The rules of the main window apart from the window: what its creation
// prepares (formats, keys, configuration, folder check, the store's format,
// the database number, the update, operators, rates, containers, named lists,
// dictionaries), its caption, the switch to the database copy, what its
// closing frees and cleans, and the half-hourly upload to the chain's server.
// The window (shell/ui/MainF) calls these; tests reach them without a display.
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"

namespace lmw::shell {

// Ends the start or the program with this exit code; the operator has been
// told why (or the run is unattended and the information log says it).
class ProgramEnd : public std::runtime_error {
 public:
  explicit ProgramEnd(int code) : std::runtime_error("program end"), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// The message procedure of an unattended run: nobody is there to answer, so
// every box goes to the information log (and the standard error) and is
// answered with its default button.
class JobMessagePresenter : public MessagePresenter {
 public:
  MsgResult present(const MsgRequest& r) override;
};

// The file dialog procedure of an unattended run: a recorder with nothing
// queued, so every file or folder dialog is refused, journaled and logged.
class JobFileDialogPresenter : public FileDialogRecorder {
 public:
  FileAnswer present(const FileRequest& r) override;
};

// What the creation needs of windows and libraries that come later; each
// may be left empty.
struct MainFCreateHooks {
  std::function<void()> testFormatSQL;     // SQL mode: the database made ready; default PrepareSqlDatabase
  std::function<void()> updateProg;        // self-update; default: UpdateProg with the workstation's key
  std::function<void()> loadOperList;      // fills the operator list; default TOperList.SetData
  std::function<void()> renameListItems;   // [Modific] UseOptCen: the two list items of the menu
  std::function<void()> startTimerBrosk;   // the discount-server timer is to run
};

// The creation's steps in order. Args are the command-line arguments
// without the program's name. Throws ProgramEnd when the program must end
// now: a data folder under a temporary or downloads folder, a store the
// program cannot use or whose conversion was declined, StartupAborted of
// the configuration, a database of SQL mode that cannot be reached or was
// not wanted built (code 0 when the user declined).
void MainFormCreate(const QStringList& args, const MainFCreateHooks& hooks);

// A data folder the program has just made (no version file, no goods file
// or an empty one) gets the current format version, so it is not taken for
// a store of an old layout.
void MarkNewDataFolder();

// The messages of a data folder under "TEMP" or "DOWNLOADS" (both when it
// is under both), in that order.
QStringList FolderRefusalTexts(const QString& rdir);

// dat\numwp.dat: created holding 1 when missing (under the write lock,
// checked again inside it), then read under the read lock. Not in read-only
// media mode: the number stays 1. I/O errors are raised after the lock is
// released.
void LoadNumWP();

// The three container kinds from dat\bname.dat into globals().BoxKinds
// (created with blank names and prices 0 when missing).
void ReadBoxName();


// The program's build number, set by the build; also into globals().
QString GetMyVersion();

// The caption of the main window from the current state.
struct CaptionState {
  bool fCopy = false;
  int lockDepth = 0;
};
QString MainCaption(const CaptionState& s);

// The switch between the data folder and the database copy. OtherWindows is
// the number of visible windows besides the main and quick-information
// windows. Refused with a message while any is open, and in SQL mode (the
// copy is a file-store folder: the caption would name the live database a
// copy). On success FCopy flips, the folders change and the store is
// attached again; the caller disables the options, documents and edits items
// on the way to the copy and enables them on the way back.
enum class ChangeBDResult { Refused, ToCopy, ToBase };
ChangeBDResult ChangeBD(int otherWindows, bool& fCopy);

// The closing question unless the run is unattended, a kiosk or "not_tit";
// true when the program may close.
bool MainFormCloseQuery();
// What closing frees and cleans, each step with its own error handling.
void MainFormClose();

// "…Осталось 6.868 процентов." when a store file is above 2000000000 bytes
// (sizes as record counts times record sizes, 64-bit), else empty.
QString StoreSizeWarningText(qint64 kccBytes, qint64 ntBytes, qint64 vtBytes);
// The excluded goods groups of the operator's group rights record.
QString ExcludedGroupsText();

// One tick of the half-hourly timer: under its conditions the log upload
// and the hub server window's sends; errors ignored. True when it worked.
struct TimerBroskHooks {
  std::function<void()> sendLog;   // SendLogToServer
  std::function<void()> sendHub;   // the hub window's stock and advance sends
};
bool TimerBroskTick(const TimerBroskHooks& h);
bool TimerBroskConditions();

}  // namespace lmw::shell
