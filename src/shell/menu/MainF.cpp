#include "shell/menu/MainF.h"

#include <cstdio>
#include <QFileInfo>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SharedBuffers.h"
#include "common/Dictionaries.h"
#include "common/DocProcs.h"
#include "common/FileCopy.h"
#include "common/logs/MenuLog.h"
#include "common/Utilities.h"
#include "db/DataModCore.h"
#include "store/records/RecordsClient.h"
#include "model/journals/OperList.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/Kurs.h"
#include "shell/ParamRec.h"
#include "shell/ServiceKey.h"
#include "shell/ShellStorageSides.h"
#include "shell/start/SqlStart.h"
#include "shell/start/StartKeys.h"
#include "shell/start/StartLists.h"
#include "shell/start/UpdateProg.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/lock/StationPresence.h"
#include "store/upgrade/NewStore.h"
#include "store/records/RecordFields.h"
#include "store/records/RecordsLists.h"
#include "store/TypedFile.h"
#include "store/upgrade/UpgradeFlatStore.h"

#ifndef LMW_BUILD_NUMBER
#define LMW_BUILD_NUMBER ""
#endif

namespace lmw::shell {

namespace {

void errorBox(const QString& text) {
  ShowMessage({QStringLiteral("Сообщение об ошибке !"), text, MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
}

void setFormats() {
  Globals& g = globals();
  g.ShortDateFormat = QStringLiteral("dd.MM.yy");
  g.DecimalSeparator = QLatin1Char('.');
  g.DateSeparator = QLatin1Char('.');
}

// Creates a store file of Count records when it is missing; the existence is
// checked again under the write lock, so two starts make it once.
template <class R>
void createIfMissing(const StoreFile& f, int count, const std::function<R(int)>& rec) {
  if (fs::exists(f.path)) return;
  FlatStoreLocker lock(FlatLockWrite);
  if (fs::exists(f.path)) return;
  QByteArray bytes;
  for (int i = 0; i < count; ++i) {
    const R r = rec(i);
    bytes.append(reinterpret_cast<const char*>(r.data()), R::kSize);
  }
  WriteFileReplacing(f.path, bytes);
}

}  // namespace

MsgResult JobMessagePresenter::present(const MsgRequest& r) {
  const QString line = r.caption + QStringLiteral(": ") + QString(r.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
  std::fprintf(stderr, "%s\n", line.toUtf8().constData());
  LogInfoLine(line);
  return r.defaultButton;
}

FileAnswer JobFileDialogPresenter::present(const FileRequest& r) {
  const FileAnswer a = FileDialogRecorder::present(r);
  if (a.cancelled()) {
    const QString line = (r.caption.isEmpty() ? QStringLiteral("Выбор файла") : r.caption) +
                         QStringLiteral(": диалог выбора файла отклонен, задание выполняется без оператора");
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    LogInfoLine(line);
  }
  return a;
}

void MarkNewDataFolder() {
  const FileTable& t = fileTable();
  if (globals().FlagCD || fs::exists(t.version.path)) return;
  if (fs::exists(t.baza.path) && QFileInfo(t.baza.path).size() > 0) return;
  FlatStoreLocker lock(FlatLockWrite);
  if (!fs::exists(t.version.path)) WriteCurrentFormatVersion();
}

QStringList FolderRefusalTexts(const QString& rdir) {
  QStringList out;
  const QString up = rdir.toUpper();
  const QString end = QStringLiteral("Сейчас работа программы будет завершена.");
  if (up.contains(QLatin1String("TEMP")))
    out << QStringLiteral("Программа запущена из временной папки.\n\n"
                          "Для работы с программой скопируйте папку \\LMWT в любое место кроме временной папки и "
                          "запустите программу из этого места.\n\n") +
               end;
  if (up.contains(QLatin1String("DOWNLOADS")))
    out << QStringLiteral("Программа запущена из папки загрузок.\n\n"
                          "Сохранность данных программы в папке загрузок не гарантирована.\n"
                          "Для работы с программой скопируйте папку \\LMWT в любое место кроме папки загрузок и "
                          "запустите программу из этого места.\n\n") +
               end;
  return out;
}

void LoadNumWP() {
  Globals& g = globals();
  g.DBNumber = 1;
  if (g.FlagCD) return;
  const StoreFile& f = fileTable().numwp;
  createIfMissing<StoreInt32>(f, 1, [](int) { return StoreInt32::of(1); });
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<StoreInt32> file(f);
  file.open();
  g.DBNumber = file.read(0).value();
}

void ReadBoxName() {
  const StoreFile& f = fileTable().bname;
  createIfMissing<TBoxKind>(f, 3, [](int) {
    TBoxKind b;
    b.setName(QString(40, QLatin1Char(' ')));
    b.setPrice(0);
    return b;
  });
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<TBoxKind> file(f);
  file.open();
  Globals& g = globals();
  for (int i = 0; i < 3 && i < file.count(); ++i) {
    const TBoxKind b = file.read(i);
    g.BoxKinds[static_cast<size_t>(i)] = {b.Name(), b.Price()};
  }
}

QString GetMyVersion() {
  const QString v = QStringLiteral(LMW_BUILD_NUMBER);
  globals().BuildNumber = v;
  return v;
}

void MainFormCreate(const QStringList& args, const MainFCreateHooks& h) {
  Globals& g = globals();
  // 1-2. Formats, key flags, workplace and operator cleared.
  setFormats();
  g.CurOperName = QStringLiteral(" ");
  g.CurOperCode = 0;
  // 3. The command line.
  ReadStartKeyFlags(args);
  // 4. The configuration, the working date and the default period.
  try {
    ReadConfig();
  } catch (const StartupAborted&) {
    throw ProgramEnd(0);
  }
  InitDefaultPeriod();
  // 5. A data folder under a temporary or downloads folder: nothing more
  // runs, so nothing of the store is converted or copied from there.
  const QStringList refusal = FolderRefusalTexts(g.DirBase);
  for (const QString& t : refusal) errorBox(t);
  if (!refusal.isEmpty()) throw ProgramEnd(1);
  // 7. The store's files, format and version; the schema in SQL mode.
  try {
    AssignFileNames();
    // A store's folder (a new one, or one an older set-up left partial) gets
    // its subfolders before anything is read from it.
    const bool store = !g.FlagCD && QFileInfo(fs::resolveNoCase(fs::joinPath(g.DirBase, QStringLiteral("dat")))).isDir();
    if (store) MakeStoreFolders();
    // Nothing of the folder is made or read before this workstation has its
    // place on it: without the network switch it must be alone there.
    if (store && !shellStorage().KeepsDatabase()) JoinDataFolder();
    ReadBaseFormat();
    MarkNewDataFolder();
    UpgradeFlatStore();
    if (store) CompleteStoreFiles();
  } catch (const StoreFatalError&) {
    throw ProgramEnd(1);  // the operator has been told
  }
  // A folder without a key of its own for the service password (a new one,
  // or one an older set-up made) gets it now.
  EnsureServicePasswordKey();
  if (shellStorage().KeepsDatabase()) {
    if (h.testFormatSQL) {
      h.testFormatSQL();
    } else {
      // The user has been told why the program cannot go on.
      const SqlStartResult r = PrepareSqlDatabase();
      if (r != SqlStartResult::Ready) throw ProgramEnd(r == SqlStartResult::Declined ? 0 : 1);
    }
  }
  // 8-9. The database number and the self-update.
  LoadNumWP();
  if (h.updateProg) {
    h.updateProg();
  } else {
    UpdateSettings us;
    us.publicKey = WorkstationIni().readString(QStringLiteral("Update"), QStringLiteral("PublicKey"), QString());
    UpdateProg(us);
  }
  // 10. The operators.
  operList().Clear();
  g.CurOperName = QStringLiteral(" ");
  g.CurOperCode = 0;
  if (h.loadOperList)
    h.loadOperList();
  else
    operList().SetData();
  // 11-12. Rates, containers, the named lists and the client-blocking file.
  ReadKurs();
  ReadBoxName();
  InstallDefaultNamedListLoaders();
  LoadNamedLists();
  InitGrLimitDat();
  // 13. The object list and the report row buffers.
  CreateMainFObjList();
  CreateOstSpecBuf();
  g.CurOrgNum = 0;
  // 14. The list items renamed for the profile edition.
  if (g.UseOptCen && h.renameListItems) h.renameListItems();
  // 15-16. Selection lists and dictionaries.
  g.ListSelKl.clear();
  g.ListSelKlNot.clear();
  LoadCountryList();
  LoadCountryIsoList();
  LoadMeraList();
  LoadMeraIsoList();
  // 17. The report generator's texts are its own (there are no resource
  // files of another report generator to load).
  // 18. The discount-server timer.
  if (TimerBroskConditions() && !g.FlagCD && !IsAutoRun() && h.startTimerBrosk) h.startTimerBrosk();
  // 19. Fill percentages.
  g.FillProc.fill(100.0);
  GetMyVersion();
}

QString MainCaption(const CaptionState& s) {
  const Globals& g = globals();
  const StartKeys& k = startKeys();
  // The parts one blank apart and the firm's own text three blanks after
  // them; a part that is missing leaves no blank behind.
  QStringList parts{g.FlagCloud ? QStringLiteral("Лисмар.Облако 2024 R3") : QStringLiteral("Лисмар 2024 R3")};
  if (g.PortMode > 0) parts << QStringLiteral("PL") + QString::number(g.PortMode);
  if (g.FlagSQL && !g.FlagCloud) parts << QStringLiteral("SQL");
  if (!g.BuildNumber.isEmpty()) parts << QStringLiteral("(сборка ") + g.BuildNumber + QLatin1Char(')');
  if (g.IsVirtual) parts << QStringLiteral("Virtual");
  if (g.IsArhiv) parts << QStringLiteral("Arhiv");
  if (!g.FlagCloud) parts << WorkPlaceCaption().trimmed();
  parts.removeAll(QString());
  QString c = parts.join(QLatin1Char(' '));
  if (!g.MainCaption.trimmed().isEmpty()) c += QStringLiteral("   ") + g.MainCaption.trimmed();
  if (s.fCopy) c += QStringLiteral(" // КОПИЯ БАЗЫ ДАННЫХ");
  if (k.has("CD")) c += QStringLiteral(" // работа с CD-ROM");
  if (k.has("FLASH")) c += QStringLiteral(" // работа со съемным диском ") + DrivePart(g.DirBase);
  if (s.lockDepth > 0) c += QStringLiteral(" // B=") + QString::number(s.lockDepth);
  return c;
}

ChangeBDResult ChangeBD(int otherWindows, bool& fCopy) {
  Globals& g = globals();
  if (otherWindows > 0) {
    ShowMessage({QStringLiteral("Сообщение !"),
                 QStringLiteral("Обнаружены открытые окна! Перед переключением базы данных их необходимо закрыть."),
                 MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
    return ChangeBDResult::Refused;
  }
  // The copy is a folder of the file store; in SQL mode the data stay in the
  // database and only the caption would change.
  if (!shellStorage().SwitchesToBaseCopy()) {
    ShowMessCode(300);
    return ChangeBDResult::Refused;
  }
  fCopy = !fCopy;
  if (fCopy) {
    g.DirBase = g.DirRCopy;
    g.DirCommon = g.CommonDirCopy;
  } else {
    g.DirBase = g.RDirOrig;
    g.DirCommon = g.CommonDirOrig;
  }
  AssignFileNames();
  ReadBaseFormat();
  UpgradeFlatStore();
  return fCopy ? ChangeBDResult::ToCopy : ChangeBDResult::ToBase;
}

bool MainFormCloseQuery() {
  const StartKeys& k = startKeys();
  if (k.notTit() || k.kiosk() || IsAutoRun()) return true;
  return ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Закончить работу с программой \"Лисмар\" ?"),
                      MsgIcon::Question, MsgButtons::YesNo, MsgResult::No}) == MsgResult::Yes;
}

void MainFormClose() {
  Globals& g = globals();
  auto guarded = [](const std::function<void()>& f) {
    try {
      f();
    } catch (...) {  // closing goes on whatever one step met
    }
  };
  guarded([] {
    ClearMainFObjList();
    FreeMainFObjList();
    ClearOstSpecBuf();
    FreeOstSpecBuf();
  });
  guarded([] { operList().Clear(); });
  guarded([] { LeaveDataFolder(); });
  guarded([&] {
    // Only what the cleaning procedures allow is removed: never a data folder.
    const bool runFolder = !RunTempFolder().isEmpty();
    if ((g.UseOnOff || runFolder) && !g.FlagCD) {
      ClearFolder(g.DirTemp);
      const QString parent = QFileInfo(fs::resolveNoCase(g.DirTemp)).absolutePath();
      RemoveRunTempFolder();
      DelOldTempDirs(parent, 5);
    } else {
      ClearFolder(g.DirTemp);
      if (!g.FlagCD) DelOldFilesInFolder(GetPPCWorkDir(), 5);
    }
  });
  guarded([&] {
    g.ListSelKl.clear();
    g.ListSelKlNot.clear();
    CountryList().clear();
    MeraList().clear();
    CountryIsoList().clear();
    MeraIsoList().clear();
  });
}

QString StoreSizeWarningText(qint64 kccBytes, qint64 ntBytes, qint64 vtBytes) {
  constexpr qint64 kLimit = 2000000000;
  const qint64 m = std::max({kccBytes, ntBytes, vtBytes});
  if (m <= kLimit) return {};
  const double left = double(2147483647LL - m) / 2147483647.0 * 100.0;
  return QStringLiteral("Размер базы данных приближается к максимально возможному ! Осталось ") +
         QStringLiteral("%1").arg(left, 4, 'f', 3) + QStringLiteral(" процентов.");
}

QString ExcludedGroupsText() {
  QStringList out;
  const auto& r = globals().OperGrupRights;
  for (int i = 1; i <= 200; ++i)
    if (r[static_cast<size_t>(i)] == 0) out << QString::number(i);
  return out.join(QLatin1Char(','));
}

bool TimerBroskConditions() {
  const Globals& g = globals();
  return !g.DiscountShopCode.isEmpty() && !g.DiscountServer.isEmpty() && !g.DiscountRoot &&
         shellStorage().SendsDiscountLogs();
}

bool TimerBroskTick(const TimerBroskHooks& h) {
  if (!TimerBroskConditions()) return false;
  try {
    if (h.sendLog) h.sendLog();
  } catch (...) {  // the next tick tries again
  }
  try {
    if (h.sendHub) h.sendHub();
  } catch (...) {
  }
  return true;
}

bool SqlShellStorage::SwitchesToBaseCopy() const { return false; }
bool FileShellStorage::SwitchesToBaseCopy() const { return true; }

// The discount server and the hub are fed from the store's files.
bool SqlShellStorage::SendsDiscountLogs() const { return false; }
bool FileShellStorage::SendsDiscountLogs() const { return true; }

}  // namespace lmw::shell
