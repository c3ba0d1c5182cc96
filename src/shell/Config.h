#pragma once
// The program's configuration: where its folders lie, which storage it uses
// and every setting of the path file (lmw.cnf), the workstation file
// (lmw.ini), the shared file (COMMON\Global.ini) and the connection files.
// ReadConfig fills globals() once at start; the configuration dialogs change
// the values in memory and save them with WriteConfig. Questions and notices
// go through the message procedure, so tests and unattended runs answer them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace lmw {

namespace ini {
class IniFile;
}

// Thrown where start-up must end the program (the user declined to go on,
// or a folder it cannot do without could not be made); the user has been
// told why. The caller ends the program.
class StartupAborted : public std::runtime_error {
 public:
  StartupAborted() : std::runtime_error("start-up ended") {}
};

// The command-line keys that choose the configuration's modes: "CD",
// "FLASH" and "NETUSER=n" (compared upper-cased).
void ReadStartKeys(const QStringList& args);

// Where the program lies and what it is called; by default the running
// executable. Tests point it at a folder of their own.
void SetProgramLocation(const QString& dir, const QString& exeName);

void ReadConfig();
// Takes the lines of a path file's text into globals() (a later line wins;
// folder lines only in the ordinary layout).
void ApplyPathFile(const QByteArray& bytes);
// The shared passwords (mail, FTP) are written sealed with the installation
// key of COMMON; sys::SecretError is raised, before any file is written,
// when one cannot be sealed.
void WriteConfig();
// Raises FileIoError when the path file cannot be written.
void WritePathFile();
void ReadGlobalIni();
void WriteGlobalIni();
void WriteWorkstationIni();
// The network workplace: exeDir ends with a separator; see ReadConfig.
void SetupNetWorkplace(const QString& exeDir, const QString& workDir, const QString& formDir, const QString& tempDir);
void AdjustFoldersRemovable();
void AdjustFoldersReadOnly();

// The open settings files, shared by every window for the program's life;
// others write their own keys through them at once.
ini::IniFile& WorkstationIni();
ini::IniFile& GlobalIni();
ini::IniFile& CloudIni();
ini::IniFile& RepConfIni();
// The path file in use (lmw.cnf, or EXE<n>\lmw.cnf of a network workplace).
QString PathFileName();

// Folder the database's shared files lie in, for a database folder.
QString CommonDirOf(const QString& rdir);

// The run folder this start made under the temporary folder (empty when it
// made none), and its removal at close: only that folder is ever removed.
QString RunTempFolder();
void RemoveRunTempFolder();

// "Применить" of the database folder window: takes the three folders for
// this run and, when the folder holds a database (dat\baza.dat and
// COMMON\klient.dat), writes the path file so the next start finds it. An
// empty database folder is refused with a message (its COMMON would be the
// root); a failed write of the path file raises FileIoError.
enum class SelectBDResult { Refused, Applied, Written };
SelectBDResult ApplyDatabaseFolders(const QString& rdir, const QString& fdir, const QString& tdir);

// The main database's connection as COMMON\sql.ini [Main] holds it
// (UseSQL, SQLServerName, SQLDBName, SQLUserName, SQLPassWord), with the
// defaults of a missing key. The password stays as stored: sealed with the
// installation's key (written so), or as typed in an older file; the data
// module opens it when it attaches. An empty server means the embedded engine on a
// file; a file named without a folder lies in the data folder. The storage
// mode is chosen at start, so a change takes effect at the next start.
struct SqlConnectionSettings {
  bool useSql = false;
  QString server, database, user, password;
  // The file keeps its password as typed (an older file): sealed at the
  // next write.
  bool passwordInClear = false;
};
SqlConnectionSettings ReadSqlConnection();
// False when the file could not be written (or the password not sealed).
bool WriteSqlConnection(const SqlConnectionSettings& s);

// Hooks the windows install. The cloud login sets the main connection and
// returns true, false when the user gave up. The database folder window
// returns true when applied, false when cancelled. The caption hook is the
// main window's caption refresh.
void setCloudLoginHook(std::function<bool()> hook);
void setSelectBDHook(std::function<bool()> hook);
void setCaptionHook(std::function<void()> hook);

// The mount point holding a folder: what a drive is on Windows. Tests
// replace it to stand for a removable drive.
void setDriveResolver(std::function<QString(const QString& path)> resolver);
QString DrivePart(const QString& path);

}  // namespace lmw
