/*
 * Loads the program's settings into globals() at start and writes them back on a save. ReadConfig
 * fixes the order: layout and default folders, the path file, a change of drive, the search for
 * the database, the shared files of the COMMON folder and then the workstation file. Each step
 * uses folders settled by the earlier ones, so they cannot be swapped freely. Open ini files,
 * hooks and the run's temporary folder live in one Files object. A start that cannot go on throws
 * StartupAborted.
 */
#include "shell/Config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <memory>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "common/FileCopy.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"
#include "shell/ConfigKeys.h"
#include "shell/ServiceKey.h"
#include "shell/start/StartPassword.h"
#include "store/upgrade/NewStore.h"

namespace lmw {

namespace {

struct Files {
  QString progDir, exeName;  // empty: the running executable
  QString pathFile;
  std::unique_ptr<ini::IniFile> workstation, global, cloud, repConf;
  // Empty while the run has no temporary folder of its own; RemoveRunTempFolder deletes whatever
  // path stands here.
  QString runTemp;
  std::function<bool()> cloudLogin, selectBD;
  std::function<void()> caption;
  // When not set, DrivePart falls back to defaultDrive.
  std::function<QString(const QString&)> drive;
};

Files& files() {
  // Built on first use, so hooks and the program location can be set before ReadConfig runs.
  static Files f;
  return f;
}

// A getter called before ReadConfig gets an IniFile without a path rather than a null pointer.
// openIni later destroys that object, so a reference from a getter must not be kept across
// ReadConfig.
ini::IniFile& iniOrEmpty(std::unique_ptr<ini::IniFile>& p) {
  if (!p) p = std::make_unique<ini::IniFile>(QString());
  return *p;
}

// A longer text loses its tail without a message: 300 characters become 255.
QString cut255(const QString& s) { return s.left(255); }
QString inFolder(const QString& folder, const QString& name) { return fs::joinPath(folder, name); }
bool fileThere(const QString& folder, const QString& rel) { return QFileInfo::exists(fs::joinPath(folder, rel)); }

[[noreturn]] void endProgram() { throw StartupAborted(); }

void tempFolderFailed() {
  ShowMessage({QStringLiteral("Ошибка !"), QStringLiteral("Ошибка при создании папки для временных файлов."),
               MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
  endProgram();
}

// mkpath makes the missing parents too, and answers true for a folder that is already there.
bool makeFolder(const QString& dir) { return QDir().mkpath(fs::resolveNoCase(dir)); }

// The folders the database folder carries with it.
void deriveFromRDir(const QString& rdir) {
  Globals& g = globals();
  g.DirBase = rdir;
  g.DirCommon = CommonDirOf(rdir);
  g.BlankComDir = cfg::SubFolder(rdir, QStringLiteral("BLANKCOM"));
  g.MapDir = cfg::SubFolder(rdir, QStringLiteral("MAP"));
  g.SPlanDir = cfg::SubFolder(rdir, QStringLiteral("SPLAN"));
  g.SPlan2Dir = cfg::SubFolder(rdir, QStringLiteral("SPLAN2"));
  g.RevPlanDir = cfg::SubFolder(rdir, QStringLiteral("REVPLAN"));
  g.RevPlan2Dir = cfg::SubFolder(rdir, QStringLiteral("REVPLAN2"));
  g.RevPlan3Dir = cfg::SubFolder(rdir, QStringLiteral("REVPLAN3"));
  g.DirMobSyn = cfg::SubFolder(rdir, QStringLiteral("MobSyn"));
  g.ArhMorvaDir = cfg::SubFolder(rdir, QStringLiteral("ArhMORVA"));
}

// TEMP, BLANK and EXPORT are set here and not in deriveFromRDir, so a later RDIR line moves the
// database's folders and leaves these three in place.
void setDefaultFolders(const QString& base) {
  Globals& g = globals();
  deriveFromRDir(base);
  g.DirTemp = cfg::SubFolder(base, QStringLiteral("TEMP"));
  g.DirFdir = cfg::SubFolder(base, QStringLiteral("BLANK"));
  g.DirExport = cfg::SubFolder(base, QStringLiteral("EXPORT"));
}

// The path file's keys in the order they are written. Folder keys are read
// and written only in the ordinary layout; RDIR carries the database's
// subfolders with it.
enum class CnfKind { RDir, Folder, CopyFolder, Text, Vat, Switch };
// One row serves both directions: applyPathValue writes through the member pointer and pathValue
// reads through it. Folder and text rows need `text` and a Switch needs `flag`, as they are used
// without a null check. Vat has neither, because ComNDS is a double and is reached by name.
struct CnfKey {
  const char* key;
  CnfKind kind;
  // Null makes setPathFileDefaults skip the row: RDIR, TDIR and FDIR get their values from
  // setDefaultFolders.
  const char* def;  // for the firm's details and the switches
  QString Globals::*text = nullptr;
  bool Globals::*flag = nullptr;
};
using G = Globals;
// A new setting of a known kind needs only its row here, since the defaults, the reader and the
// writer all loop over this table.
const CnfKey kCnfKeys[] = {
    {"RDIR", CnfKind::RDir, nullptr, &G::DirBase},
    {"TDIR", CnfKind::Folder, nullptr, &G::DirTemp},
    {"FDIR", CnfKind::Folder, nullptr, &G::DirFdir},
    {"RDIRCOPY", CnfKind::CopyFolder, "", &G::DirRCopy},
    {"FIRMA", CnfKind::Text, " ", &G::FirmName},
    {"BANK", CnfKind::Text, " ", &G::FirmBank},
    {"RS", CnfKind::Text, " ", &G::FirmRS},
    {"RKS", CnfKind::Text, " ", &G::FirmRKS},
    {"BIK", CnfKind::Text, " ", &G::FirmBIK},
    {"ADRESS", CnfKind::Text, " ", &G::FirmAdress},
    {"TELEFON", CnfKind::Text, " ", &G::FirmTelefon},
    {"GOROD", CnfKind::Text, " ", &G::FirmGorod},
    {"INN", CnfKind::Text, " ", &G::FirmINN},
    {"OKKOD01", CnfKind::Text, " ", &G::FirmOKKod01},
    {"OKKOD02", CnfKind::Text, " ", &G::FirmOKKod02},
    {"NDS", CnfKind::Vat, "0"},
    {"PROC", CnfKind::Switch, "FALSE", nullptr, &G::FlagProc},
    {"CONTROL", CnfKind::Switch, "TRUE", nullptr, &G::FlagControl},
    {"PROTECT", CnfKind::Switch, "TRUE", nullptr, &G::FlagProtect},
    {"AUTO", CnfKind::Switch, "FALSE", nullptr, &G::FlagAuto},
    {"PRINTCOM", CnfKind::Switch, "TRUE", nullptr, &G::FlagPrintCom},
    {"PRINTMP", CnfKind::Switch, "TRUE", nullptr, &G::FlagPrintMP},
    {"TIME", CnfKind::Switch, "FALSE", nullptr, &G::FlagTime},
};

bool isFolderKey(const CnfKey& k) {
  return k.kind == CnfKind::RDir || k.kind == CnfKind::Folder || k.kind == CnfKind::CopyFolder;
}

// Table defaults and lines of the file both pass through here, so they are converted alike.
void applyPathValue(const CnfKey& k, const QString& value) {
  Globals& g = globals();
  switch (k.kind) {
    case CnfKind::RDir: deriveFromRDir(value); break;
    case CnfKind::Folder:
    case CnfKind::Text: g.*k.text = value; break;
    case CnfKind::CopyFolder:
      g.DirRCopy = value;
      // An empty copy folder means "the database itself" (see ReadConfig),
      // not a COMMON folder at the root.
      g.CommonDirCopy = value.isEmpty() ? QString() : CommonDirOf(value);
      break;
    case CnfKind::Vat: {
      bool ok = false;
      const double v = value.trimmed().toDouble(&ok);
      g.ComNDS = ok ? v : 0;
      break;
    }
    // "true" and "TRUE" switch on; every other text, such as "1" or an empty one, switches off.
    case CnfKind::Switch: g.*k.flag = value.toUpper() == QLatin1String("TRUE"); break;
  }
}

QString pathValue(const CnfKey& k) {
  const Globals& g = globals();
  switch (k.kind) {
    // Two decimals are kept: 18.5 is written as 18.50, and a third decimal is rounded away on a
    // save.
    case CnfKind::Vat: return QString::number(g.ComNDS, 'f', 2);
    case CnfKind::Switch: return g.*k.flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default: return g.*k.text;
  }
}

// Before the path file is read: the firm's details and switches take their
// defaults, the copy folder is empty.
void setPathFileDefaults() {
  for (const CnfKey& k : kCnfKeys)
    if (k.def) applyPathValue(k, QString::fromUtf8(k.def));
}

// A known key ends the search even when its value is dropped: with PortMode other than 0 the
// folders follow the program's place, and a stored path must not override them. Unknown keys are
// ignored, and of a key given twice the later line wins.
void applyPathLine(const QString& key, const QString& value) {
  for (const CnfKey& k : kCnfKeys) {
    if (key != QLatin1String(k.key)) continue;
    if (!isFolderKey(k) || globals().PortMode == 0) applyPathValue(k, value);
    return;
  }
}

}  // namespace

// Reads lines of the form KEY=value#. The closing # lets a value keep its trailing spaces:
// "FIRMA=Sad #rest" gives "Sad " with the space, and what follows the # is ignored.
void ApplyPathFile(const QByteArray& bytes) {
  for (QByteArray raw : bytes.split('\n')) {
    // Splitting at LF leaves the CR of a CR LF line; it goes before the cut to 255 bytes.
    if (raw.endsWith('\r')) raw.chop(1);
    QString line = cp::fromCp1251(raw.left(255));
    const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
    if (eq < 0) continue;
    const QString key = line.left(eq).toUpper();
    const qsizetype hash = line.lastIndexOf(QLatin1Char('#'));
    QString value;
    // A line without # has an empty value, which is still applied: "RS=5" clears FirmRS.
    if (hash >= 0) {
      const qsizetype veq = line.lastIndexOf(QLatin1Char('='), hash);
      if (veq >= 0) value = line.mid(veq + 1, hash - veq - 1);
    }
    if (!key.isEmpty()) applyPathLine(key, value);
  }
}

namespace {

// QStorageInfo needs a path that exists, so the search climbs to the nearest parent that does: for
// /mnt/usb/new/db with no folder "new" yet, /mnt/usb is asked.
QString defaultDrive(const QString& path) {
  QFileInfo fi(fs::resolveNoCase(path));
  QString p = fi.absoluteFilePath();
  while (!p.isEmpty() && !QFileInfo::exists(p)) {
    const QString up = QFileInfo(p).absolutePath();
    // The root is its own parent; without this test the climb would not end there.
    if (up == p) break;
    p = up;
  }
  const QStorageInfo si(p.isEmpty() ? QStringLiteral("/") : p);
  return si.isValid() ? si.rootPath() : QStringLiteral("/");
}

// Puts `path` on the drive `drive`: its own drive part replaced.
QString onDrive(const QString& path, const QString& drive) {
  // Two examples: D:\Base put on E: loses "D:" and becomes E:\Base; /mnt/a/db with its own drive
  // /mnt/a, put on /mnt/b/, becomes /mnt/b/db.
  const QString own = DrivePart(path);
  QString rest = path.mid(own.size());
  QString d = drive;
  if (d.endsWith(QLatin1Char('/')) || d.endsWith(QLatin1Char('\\'))) d.chop(1);
  // When the own drive is the root "/", cutting it takes the leading slash along: /home/db leaves
  // home/db, and the slash has to come back.
  if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')) && !rest.startsWith(QLatin1Char('\\')))
    rest.prepend(QLatin1Char('/'));
  const QString out = d + rest;
  // The root put on the root shrinks to nothing on both sides, which again means "/".
  return out.isEmpty() ? QStringLiteral("/") : out;
}

// Called after the folders have moved: the original and the copy both become the new place, so an
// RDIRCOPY value read earlier no longer counts.
void setOrigAndCopy() {
  Globals& g = globals();
  g.RDirOrig = g.DirRCopy = g.DirBase;
  g.CommonDirOrig = g.CommonDirCopy = g.DirCommon;
}

void openIni(std::unique_ptr<ini::IniFile>& slot, const QString& path) { slot = std::make_unique<ini::IniFile>(path); }

// The four values of a connection file's [Main].
void readConnection(const ini::IniFile& f, const QString& defDb, QString& server, QString& db, QString& user,
                    QString& password) {
  const QString main = QStringLiteral("Main");
  server = cut255(f.readString(main, QStringLiteral("SQLServerName"), QStringLiteral("localhost")));
  db = cut255(f.readString(main, QStringLiteral("SQLDBName"), defDb));
  user = cut255(f.readString(main, QStringLiteral("SQLUserName"), QStringLiteral("MASTER")));
  password = cut255(f.readString(main, QStringLiteral("SQLPassWord"), QStringLiteral("71348296413")));
}

void readConnections(const QString& progDir) {
  Globals& g = globals();
  Files& f = files();
  // Cloud mode reads none of the sql files below. The login hook has to be installed and to answer
  // true, or the start ends here.
  if (g.FlagCloud) {
    g.FlagSQL = true;
    g.FlagFileLock = false;
    g.RepSQLMode = true;
    if (!f.cloudLogin) {
      ShowMessage({QStringLiteral("Ошибка !"),
                   QStringLiteral("Облачный режим недоступен: окно подключения к серверу не установлено."),
                   MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
      endProgram();
    }
    if (!f.cloudLogin()) endProgram();
    g.InfoSQLMode = false;
    g.VitrSQLMode = false;
    return;
  }
  const ini::IniFile sql(inFolder(g.DirCommon, QStringLiteral("sql.ini")));
  const QString main = QStringLiteral("Main");
  g.FlagSQL = sql.readBool(main, QStringLiteral("UseSQL"), false);
  // The opposite of FlagSQL, as in the cloud branch: file locks go with the file store.
  g.FlagFileLock = !g.FlagSQL;
  readConnection(sql, g.IsVirtual ? QStringLiteral("lismar-virtual") : QStringLiteral("lismar"), g.SQLServerName,
                 g.SQLDBName, g.SQLUserName, g.SQLPassWord);
  g.RepSQLMode = !g.IsVirtual;
  // One workstation may reach the shared server under a name of its own.
  const QString local = ini::IniFile(inFolder(progDir, QStringLiteral("sql.ini")))
                            .readString(main, QStringLiteral("SQLServerName"), QString());
  // An absent or empty local name keeps the shared server; the database name and the user are the
  // shared ones either way.
  if (!local.isEmpty()) g.SQLServerName = cut255(local);
  // On the embedded engine a database named without a folder is a file of
  // the data folder, wherever the program was started from.
  if (g.SQLServerName.trimmed().isEmpty() && !g.SQLDBName.isEmpty() && QFileInfo(g.SQLDBName).isRelative())
    g.SQLDBName = cut255(fs::resolveNoCase(fs::joinPath(g.DirBase, g.SQLDBName)));
  g.InfoSQLMode = ini::IniFile(inFolder(g.DirCommon, QStringLiteral("sql_info.ini")))
                      .readBool(main, QStringLiteral("UseSQL"), false);
  const ini::IniFile vitr(inFolder(g.DirCommon, QStringLiteral("sql_vitr.ini")));
  g.VitrSQLMode = vitr.readBool(main, QStringLiteral("UseSQL"), false);
  readConnection(vitr, QStringLiteral("lismar"), g.VitrServerName, g.VitrDBName, g.VitrUserName, g.VitrPassWord);
}

// Missing means that both files are gone, found that both are there. With just one of them both
// functions answer false, so searchDatabase leaves a half-present store alone.
bool databaseMissing() {
  const Globals& g = globals();
  return !fileThere(g.DirBase, QStringLiteral("dat/baza.dat")) && !fileThere(g.DirCommon, QStringLiteral("klient.dat"));
}
bool databaseFound() {
  const Globals& g = globals();
  return fileThere(g.DirBase, QStringLiteral("dat/baza.dat")) && fileThere(g.DirCommon, QStringLiteral("klient.dat"));
}

// A data folder that is there but holds nothing of a store (a new user's
// first start, a folder just chosen) may get a new store; a folder that is
// missing (a network drive not mounted) never does, so data never split.
bool offerNewStore(const QString& rdir) {
  const QString real = fs::resolveNoCase(rdir);
  // The question is put only for a named folder that exists and holds no store.
  if (rdir.trimmed().isEmpty() || !QFileInfo(real).isDir() || !DataFolderHoldsNoStore(real)) return false;
  if (!MesQuestion(QStringLiteral("В папке \"%1\" нет базы данных.\nСоздать в ней новую базу данных ?")
                       .arg(QDir::toNativeSeparators(real))))
    return false;
  // The operator has agreed by now, so a folder that cannot be made raises an error instead of the
  // plain false of a refusal.
  for (const char* sub : {"dat", "COMMON"}) {
    const QString folder = fs::joinPath(real, QString::fromLatin1(sub));
    if (!QDir().mkpath(fs::resolveNoCase(folder))) throw fs::IoError(QStringLiteral("Не удалось создать папку"), folder, 0);
  }
  return true;
}

// The ways are tried in turn: a store already there, a new one in an empty data folder, the same
// folders on the current drive, and last the choice by hand. Refusing the search, or the choice by
// hand, ends the program.
void searchDatabase() {
  if (!databaseMissing()) return;
  if (offerNewStore(globals().DirBase)) return;
  if (!MesQuestion(QStringLiteral("Нет доступа к базе данных !\nПопытаться найти базу данных ?"))) endProgram();
  // This changes the folders in globals() before the operator has agreed to keep them; only
  // WritePathFile below makes the change last.
  AdjustFoldersRemovable();
  if (!databaseFound()) return;
  if (MesQuestion(QStringLiteral("База данных найдена в текущей папке. Вероятно Вы работаете со съемным диском.\n"
                                 "Сохранить этот режим ?"))) {
    WritePathFile();
    return;
  }
  if (!MesQuestion(QStringLiteral("Найти базу данных вручную ?"))) endProgram();
  // A hook that is not installed counts as a refusal.
  if (!files().selectBD || !files().selectBD()) endProgram();
}

// Two cases get a folder of their own: UseOnOff, based on TEMP of the database or a TempDir
// setting, and PortMode 1 and up, based on DirTemp. With FlagCD neither applies.
void makeRunTempFolder() {
  Globals& g = globals();
  Files& f = files();
  f.runTemp.clear();
  const bool onOff = g.UseOnOff && !g.FlagCD;
  if (!onOff && !(g.PortMode >= 1 && !g.FlagCD)) return;
  QString base = g.DirTemp;
  if (onOff) {
    base = cfg::SubFolder(g.DirBase, QStringLiteral("TEMP"));
    // Each read takes the answer so far as its default, so the workstation's TempDir wins over the
    // shared one, and that over TEMP.
    base = GlobalIni().readString(QStringLiteral("Modific"), QStringLiteral("TempDir"), base);
    base = WorkstationIni().readString(QStringLiteral("Modific"), QStringLiteral("TempDir"), base);
  }
  // The GUID keeps programs that run at the same time on one base folder apart.
  const QString run = cfg::SubFolder(base, QStringLiteral("temp_") + NewGuidStr());
  // A folder that cannot be made leaves the temporary folder as it was, and
  // nothing of this run is removed at close.
  if (!makeFolder(run)) return;
  g.DirTemp = run;
  g.PortTempRun = !onOff;
  // Recorded only once the folder exists, because everything in it is deleted at close.
  f.runTemp = fs::resolveNoCase(run);
}

}  // namespace

QString CommonDirOf(const QString& rdir) { return cfg::SubFolder(rdir, QStringLiteral("COMMON")); }

// Has to run before ReadConfig, which acts on all three values. The case of a key does not matter,
// and an absent key leaves its value as it was.
void ReadStartKeys(const QStringList& args) {
  Globals& g = globals();
  for (const QString& a : args) {
    const QString k = a.toUpper();
    if (k == QLatin1String("CD")) g.FlagCD = true;
    if (k == QLatin1String("FLASH")) g.FlashMode = true;
    if (k.startsWith(QLatin1String("NETUSER="))) {
      bool ok = false;
      // The number starts after the 8 characters of "NETUSER=": "NETUSER=3" gives 3, while 0, a
      // negative number or a word gives 0, which means no network workplace.
      const int n = k.mid(8).toInt(&ok);
      g.NetUserNum = ok && n > 0 ? n : 0;
    }
  }
}

// Takes effect only when called before ReadConfig; an empty value means the running executable's
// own.
void SetProgramLocation(const QString& dir, const QString& exeName) {
  files().progDir = dir;
  files().exeName = exeName;
}

ini::IniFile& WorkstationIni() { return iniOrEmpty(files().workstation); }
ini::IniFile& GlobalIni() { return iniOrEmpty(files().global); }
ini::IniFile& CloudIni() { return iniOrEmpty(files().cloud); }
ini::IniFile& RepConfIni() { return iniOrEmpty(files().repConf); }
QString PathFileName() { return files().pathFile; }

// The cloud login and database selection hooks are called during ReadConfig, so they have to be
// installed before it.
void setCloudLoginHook(std::function<bool()> hook) { files().cloudLogin = std::move(hook); }
void setSelectBDHook(std::function<bool()> hook) { files().selectBD = std::move(hook); }
void setCaptionHook(std::function<void()> hook) { files().caption = std::move(hook); }
void setDriveResolver(std::function<QString(const QString&)> resolver) { files().drive = std::move(resolver); }

// A letter with a colon is taken from the text without asking the system: "D:\Base" gives "D:".
// Other paths go to the resolver, or to defaultDrive when none is set.
QString DrivePart(const QString& path) {
  if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()) return path.left(2);
  return files().drive ? files().drive(path) : defaultDrive(path);
}

void AdjustFoldersRemovable() {
  Globals& g = globals();
  const QString cur = DrivePart(QDir::currentPath());
  for (QString* d : {&g.DirBase, &g.DirCommon, &g.DirFdir, &g.DirTemp}) *d = onDrive(*d, cur);
  if (!QFileInfo::exists(fs::resolveNoCase(g.DirTemp)) && !makeFolder(g.DirTemp)) tempFolderFailed();
  // Comes last, since it copies the folders just moved.
  setOrigAndCopy();
}

void AdjustFoldersReadOnly() {
  Globals& g = globals();
  const QString cur = DrivePart(QDir::currentPath());
  for (QString* d : {&g.DirBase, &g.DirCommon, &g.DirFdir, &g.BlankComDir, &g.MapDir, &g.SPlanDir, &g.SPlan2Dir,
                     &g.RevPlanDir, &g.RevPlan2Dir, &g.RevPlan3Dir})
    *d = onDrive(*d, cur);
  // The media is read-only: temporary files go to the user's own folder.
  g.DirTemp = QDir(QDir::tempPath()).filePath(QStringLiteral("LMWT_TMP"));
  if (!QFileInfo::exists(g.DirTemp) && !makeFolder(g.DirTemp)) tempFolderFailed();
  setOrigAndCopy();
}

// An existing work folder means the workplace is set up, so nothing is asked. A refusal or a
// failed creation is not reported back, which is why ReadConfig looks for the folder again
// afterwards.
void SetupNetWorkplace(const QString& exeDir, const QString& workDir, const QString& formDir, const QString& tempDir) {
  if (QFileInfo(fs::resolveNoCase(workDir)).isDir()) return;
  if (!MesQuestionWarn(QStringLiteral("Создать новое сетевое рабочее место ?"))) return;
  if (!makeFolder(workDir)) {
    ShowMessCode(250);
    return;
  }
  const QString work = fs::resolveNoCase(workDir);
  // The copies keep the names that ReadConfig opens in the workplace's folder.
  CopyFileKeepDate(inFolder(exeDir, QStringLiteral("lmw.cnf")), inFolder(work, QStringLiteral("lmw.cnf")));
  CopyFileKeepDate(inFolder(exeDir, QStringLiteral("lmw.ini")), inFolder(work, QStringLiteral("lmw.ini")));
  // A form or temporary folder that cannot be made only brings a message; the workplace itself
  // stays.
  if (!QFileInfo(fs::resolveNoCase(formDir)).isDir()) {
    if (!makeFolder(formDir))
      ShowMessCode(250);
    else
      CopyFolderFiles(inFolder(exeDir, QStringLiteral("BLANK")), fs::resolveNoCase(formDir));
  }
  if (!QFileInfo(fs::resolveNoCase(tempDir)).isDir() && !makeFolder(tempDir)) ShowMessCode(250);
}

// Leaves out the folder lines under the same condition that makes applyPathLine ignore them. The
// closing # is needed, as ApplyPathFile reads a value without it as empty: a rate of 20 is written
// as "NDS=20.00#".
void WritePathFile() {
  QStringList lines;
  for (const CnfKey& k : kCnfKeys)
    if (!isFolderKey(k) || globals().PortMode == 0) lines << QLatin1String(k.key) + '=' + pathValue(k) + '#';
  WriteFileReplacing(files().pathFile, TextFileBytes(lines));
}

void ReadGlobalIni() {
  Globals& g = globals();
  ini::IniFile& f = GlobalIni();
  f.reload();  // what the other workstations saved since
  cfg::ReadKeys(f, cfg::GlobalKeys(), true);
  g.DadezRep = false;
  // Only ever switches UseZakaz on; without these settings the value read from the file stands.
  if (!g.DiscountServer.isEmpty() && !g.DiscountShopCode.isEmpty() && !g.DiscountRoot) g.UseZakaz = true;
  if (g.HubCode.trimmed().isEmpty()) {
    // Saved as soon as it is made, so that later starts read the same code instead of making a new
    // one.
    g.HubCode = NewGuidStr();
    f.writeString(QStringLiteral("Hub"), QStringLiteral("HubCode"), g.HubCode);
  }
  if (g.ConfigCode == QLatin1String("Kolovet")) g.ConfigCode = QStringLiteral("Kolvet");
}

namespace {
// The shared passwords still kept as text are stored sealed from now on.
void sealSharedPasswords() { cfg::SealKeys(cfg::GlobalKeys(), fs::resolveNoCase(globals().DirCommon)); }
}  // namespace

void WriteGlobalIni() {
  // Passwords are changed in globals() first and written by WriteKeys at the end. The digest test
  // matters on repeated saves: without it a stored digest would be digested again and the start
  // password would stop matching.
  Globals& g = globals();
  // WriteConfig has done this already; it is repeated for callers that save the shared file alone.
  sealSharedPasswords();
  shell::SealServicePasswordKey();
  // A start password still kept as text is stored as its digest from now on.
  if (!g.SysName.isEmpty() && !IsStartPasswordDigest(g.SysName)) g.SysName = StartPasswordDigest(g.SysName);
  cfg::WriteKeys(GlobalIni(), cfg::GlobalKeys());
}

void WriteWorkstationIni() { cfg::WriteKeys(WorkstationIni(), cfg::WorkstationKeys()); }

void WriteConfig() {
  sealSharedPasswords();  // before any file: a password that cannot be sealed stops the save
  WritePathFile();
  WriteGlobalIni();
  WriteWorkstationIni();
}

void ReadConfig() {
  Globals& g = globals();
  Files& f = files();
  // 1. The program's folder and its layout.
  const QString exe =
      f.exeName.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() : f.exeName;
  g.DirProgram = f.progDir.isEmpty() ? QCoreApplication::applicationDirPath() : f.progDir;
  // Cleared first, so a second ReadConfig does not inherit the layout of the first.
  g.PortMode = 0;
  g.PortTempRun = false;
  const QString portTxt = inFolder(g.DirProgram, QStringLiteral("port.txt"));
  if (QFileInfo::exists(portTxt)) {
    bool ok = false;
    const int v = ReadFirstLine(portTxt).trimmed().toInt(&ok);
    // A port.txt without a number counts as the ordinary layout.
    g.PortMode = ok ? v : 0;
  }
  // 2, 3. Default folders and path file values.
  setDefaultFolders(g.PortMode == 2 ? QFileInfo(g.DirProgram).absolutePath() : g.DirProgram);
  // Has to come before ApplyPathFile, since a key absent from the file keeps its default. The
  // folders above start from the program's folder, or with PortMode 2 from its parent: /lm/bin
  // gives /lm.
  setPathFileDefaults();
  // 4, 5. The workstation's own files.
  f.pathFile = inFolder(g.DirProgram, exe + QStringLiteral(".cnf"));
  openIni(f.workstation, inFolder(g.DirProgram, exe + QStringLiteral(".ini")));
  openIni(f.cloud, inFolder(g.DirProgram, QStringLiteral("Cloud.ini")));
  g.HelpFileName = inFolder(g.DirProgram, QStringLiteral("Lmwhelp.hlp"));
  // 6, 7. A network workplace keeps its own path and workstation files.
  if (g.NetUserNum >= 1) {
    // Workplace 2 uses the folders EXE2, BLANK2 and TEMP2 beside the program.
    const QString n = QString::number(g.NetUserNum);
    const QString e = inFolder(g.DirProgram, QStringLiteral("EXE") + n);
    SetupNetWorkplace(g.DirProgram + QLatin1Char('/'), e, inFolder(g.DirProgram, QStringLiteral("BLANK") + n),
                      inFolder(g.DirProgram, QStringLiteral("TEMP") + n));
    // Without its folder the workplace has nowhere to keep its settings.
    if (!QFileInfo(fs::resolveNoCase(e)).isDir()) endProgram();
    // Replaces the path and workstation files chosen above; Cloud.ini and the help file stay those
    // of the program's folder.
    f.pathFile = inFolder(fs::resolveNoCase(e), QStringLiteral("lmw.cnf"));
    openIni(f.workstation, inFolder(fs::resolveNoCase(e), QStringLiteral("lmw.ini")));
  }
  // 8, 9. The path file, made from the values so far when missing.
  {
    QFile pf(f.pathFile);
    // On a first start the file is written from the defaults and then read like any other. If it
    // still cannot be opened, the start stops with an IoError.
    if (!pf.open(QIODevice::ReadOnly)) {
      WritePathFile();
      pf.setFileName(f.pathFile);
      if (!pf.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), f.pathFile, 0);
    }
    ApplyPathFile(pf.readAll());
  }
  // 10, 11.
  g.FlagCloud = CloudIni().readBool(QStringLiteral("Main"), QStringLiteral("UseCloud"), false);
  // These hold for the ordinary start; a change of drive below sets them again through
  // setOrigAndCopy.
  g.RDirOrig = g.DirBase;
  g.CommonDirOrig = g.DirCommon;
  if (g.DirRCopy.isEmpty()) g.DirRCopy = g.DirBase;
  if (g.CommonDirCopy.isEmpty()) g.CommonDirCopy = g.DirCommon;
  // 12, 13. Removable drive and read-only media.
  if (g.FlashMode) AdjustFoldersRemovable();
  if (g.FlagCD) AdjustFoldersReadOnly();
  // 14. A database that is not where the path file says.
  if (!g.FlagCD && !g.FlagCloud) searchDatabase();
  // 15-17. The shared files of the database.
  cfg::WorkstationFileRead = false;
  // DirCommon is final only after the drive changes and the search, so no shared file is opened
  // earlier.
  openIni(f.global, inFolder(g.DirCommon, QStringLiteral("Global.ini")));
  ReadGlobalIni();
  openIni(f.repConf, inFolder(g.DirCommon, QStringLiteral("RepConf.ini")));
  // Relies on FlagCloud, read from Cloud.ini above, to choose between the login window and the sql
  // files.
  readConnections(g.DirProgram);
  cfg::ReadKeys(ini::IniFile(inFolder(g.DirCommon, QStringLiteral("bonus.ini"))), cfg::BonusKeys(), true);
  // 18. The workstation file.
  cfg::ReadKeys(WorkstationIni(), cfg::WorkstationKeys(), g.PortMode == 0);
  cfg::WorkstationFileRead = true;
  g.HostFR = g.HostFR.trimmed();
  // Set after the key files are read, so no stored value can undo it.
  if (g.FlagCloud) g.FlagVideoS = true;
  // 19.
  if (g.FlagCD) g.FlagNetWork = g.FlagUsePreBlock = false;
  // 20, 21.
  makeRunTempFolder();
  // Called last, when the settings it may show are complete.
  if (f.caption) f.caption();
}

// Refused leaves globals() untouched. Applied means the folders are in use for this run but the
// path file keeps the old ones, as no store was found and none was agreed to. Written means the
// path file was saved as well.
SelectBDResult ApplyDatabaseFolders(const QString& rdir, const QString& fdir, const QString& tdir) {
  if (rdir.trimmed().isEmpty()) {
    MesError(QStringLiteral("Не указана папка базы данных !"));
    return SelectBDResult::Refused;
  }
  Globals& g = globals();
  g.DirBase = cut255(rdir);
  g.DirCommon = CommonDirOf(g.DirBase);
  g.DirFdir = cut255(fdir);
  g.DirTemp = cut255(tdir);
  // Done before the store is looked for, so the original and copy folders match even when the
  // result is only Applied.
  setOrigAndCopy();
  if (!databaseFound() && !offerNewStore(g.DirBase)) return SelectBDResult::Applied;
  WritePathFile();
  return SelectBDResult::Written;
}

namespace {
QString sqlIniPath() { return inFolder(globals().DirCommon, QStringLiteral("sql.ini")); }
}  // namespace

SqlConnectionSettings ReadSqlConnection() {
  const ini::IniFile f(sqlIniPath());
  SqlConnectionSettings s;
  s.useSql = f.readBool(QStringLiteral("Main"), QStringLiteral("UseSQL"), false);
  readConnection(f, globals().IsVirtual ? QStringLiteral("lismar-virtual") : QStringLiteral("lismar"), s.server,
                 s.database, s.user, s.password);
  // The key must really stand in the file; a value that came from a default is not reported as
  // stored in clear.
  s.passwordInClear = f.valueExists(QStringLiteral("Main"), QStringLiteral("SQLPassWord")) && !s.password.isEmpty() &&
                      !sys::SecretBox::isSealed(s.password);
  return s;
}

// False means that the folder could not be made, the password could not be sealed or the write
// failed; in the first two cases sql.ini is not touched.
bool WriteSqlConnection(const SqlConnectionSettings& s) {
  const QString main = QStringLiteral("Main");
  const QString common = fs::resolveNoCase(globals().DirCommon);
  if (!QDir().mkpath(common)) return false;
  // Every workstation sends the password to the server: it is kept sealed
  // with the installation's key, as the other shared passwords are; a
  // sealed text read back unchanged is written as it stands.
  QString password = cut255(s.password);
  try {
    // The sealing key is that of the COMMON folder's installation, so the folder is made first.
    // Without the isSealed test a saved text would be sealed a second time.
    if (!sys::SecretBox::isSealed(password)) password = sys::SecretBox::forInstallation(common).seal(password);
  } catch (const sys::SecretError& e) {
    qWarning("sql.ini: %s", qUtf8Printable(e.text()));
    return false;  // never stored in clear
  }
  ini::IniFile f(sqlIniPath());
  // All five values go in one call, whose answer is the result.
  return f.writeStrings({{main, QStringLiteral("UseSQL"), s.useSql ? QStringLiteral("1") : QStringLiteral("0")},
                         {main, QStringLiteral("SQLServerName"), cut255(s.server.trimmed())},
                         {main, QStringLiteral("SQLDBName"), cut255(s.database.trimmed())},
                         {main, QStringLiteral("SQLUserName"), cut255(s.user.trimmed())},
                         {main, QStringLiteral("SQLPassWord"), password}});
}

QString RunTempFolder() { return files().runTemp; }

void RemoveRunTempFolder() {
  QString& run = files().runTemp;
  if (run.isEmpty()) return;
  // The answer is not looked at: files that cannot be deleted do not hold up the close.
  QDir(run).removeRecursively();
  // An empty path makes a second call do nothing.
  run.clear();
}

}  // namespace lmw
