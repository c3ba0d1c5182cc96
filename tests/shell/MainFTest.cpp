/*
 * Tests the main window's logic without the window itself: folder and size checks, the caption,
 * the switch between the database and its copy, the first show and the closing. Settings travel
 * through the process-wide globals, start keys and window registry, so tests set these up, call
 * one function and then look at its result, the files it left and the recorded messages. For the
 * first show, hooks stand in for login, rights and menu, and the list of steps in the result tells
 * how far the start got. A start that is stopped carries an exit code, and one that goes through
 * carries none.
 */
#include "shell/menu/MainF.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/DayNumbering.h"
#include "shell/Kurs.h"
#include "shell/ShellFixture.h"
#include "shell/operators/Rights.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/upgrade/UpgradeFlatStore.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::shell;

namespace {
// The keys are process-wide. Leaving the scope puts back default keys, not the ones that stood
// before, so guards must not be nested.
struct KeysGuard {
  explicit KeysGuard(const QStringList& args) { startKeys() = ParseStartKeys(args); }
  ~KeysGuard() { startKeys() = StartKeys(); }
};

QStringList mainFTexts(const RecordingPresenter& p) {
  QStringList out;
  for (const MsgRequest& r : p.journal) out << r.text;
  return out;
}

// Setting the size without writing data lets a test have a file of about 2 GB that takes hardly
// any disk space where the file system supports holes.
void sparse(const QString& path, qint64 size) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(f.resize(size));
}
}  // namespace

TEST(MainF, TempAndDownloadsFoldersAreRefused) {
  EXPECT_TRUE(FolderRefusalTexts("/home/ann/LMWT").isEmpty());
  // The folder name is matched without regard to case: Temp here and temp below are both refused.
  // A path that breaks both rules gets both texts, the temporary folder's first.
  const QStringList temp = FolderRefusalTexts("/tmp/Temp/LMWT");
  ASSERT_EQ(temp.size(), 1);
  EXPECT_EQ(temp[0],
            "Программа запущена из временной папки.\n\nДля работы с программой скопируйте папку \\LMWT в любое место "
            "кроме временной папки и запустите программу из этого места.\n\nСейчас работа программы будет "
            "завершена.");
  const QStringList both = FolderRefusalTexts("/home/ann/Downloads/temp/LMWT");
  ASSERT_EQ(both.size(), 2);
  EXPECT_TRUE(both[0].startsWith("Программа запущена из временной папки."));
  EXPECT_TRUE(both[1].startsWith("Программа запущена из папки загрузок.\n\nСохранность данных"));
}

TEST(MainF, SizeWarningFromTheLargestFileAbove2000000000Bytes) {
  // 1642036 * 1218 is 1999999848, just under the limit, so there is no text. One more record gives
  // 2000001066.
  EXPECT_EQ(StoreSizeWarningText(42, 1642036LL * 1218, 0), "");
  // The percentage is what is left of 2^31 bytes: (2147483648 - 2000001066) / 2147483648 is 6.868
  // percent.
  EXPECT_EQ(StoreSizeWarningText(0, 1642037LL * 1218, 0),
            "Размер базы данных приближается к максимально возможному ! Осталось 6.868 процентов.");
  // Sizes past 2 GiB stay exact in 64 bits.
  EXPECT_TRUE(StoreSizeWarningText(3000000000LL, 0, 2100000000LL).contains("Осталось -39.698 процентов."));
}

TEST(MainF, DatabaseNumberFileMadeOnceAndReadOnlyMediaLeaveItAlone) {
  test::StoreFolder folder;
  const QString path = folder.base() + "/dat/numwp.dat";
  // With this flag set the number is 1 in memory and no file is made. Without it the missing file
  // is written.
  globals().FlagCD = true;
  LoadNumWP();
  EXPECT_EQ(globals().DBNumber, 1);
  EXPECT_FALSE(QFile::exists(path));
  globals().FlagCD = false;
  LoadNumWP();
  // The number is stored as four bytes, the lowest first. An existing file is read and not
  // overwritten, as the 5 below shows.
  EXPECT_EQ(test::readFile(path), QByteArray("\x01\x00\x00\x00", 4));
  test::writeFile(path, QByteArray("\x05\x00\x00\x00", 4));
  LoadNumWP();
  EXPECT_EQ(globals().DBNumber, 5);
  // A damaged file is raised and leaves no lock behind.
  test::writeFile(path, QByteArray());
  EXPECT_ANY_THROW(LoadNumWP());
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

namespace {
// The other process holds the lock for moments only: retry without a window.
class RetryWait : public FlatLockWaitUi {
 public:
  bool wait(FlatLockWait& w) override {
    w.start();
    // The bound turns a lock that is never released into a failed wait instead of a hanging test.
    // Yielding after a failed try gives the holder a chance to run and let go.
    for (int i = 0; i < 10000000; ++i) {
      if (w.tick()) return true;
      sched_yield();
    }
    return false;
  }
};
}  // namespace

TEST(MainF, TwoStartsAtOnceOnANewDataFolderMakeOneNumberFileAndOneReset) {
  test::StoreFolder folder;
  test::ShellTime t;
  globals().FlagNetWork = true;  // the shared lock between workstations
  // The lock is installed before the fork so that both children inherit the same set-up and
  // compete for the same files.
  installStoreLock();
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = ::fork();
    if (kids[k] == 0) {
      // After the fork each child has its own copy of the memory, so this wait object and the
      // globals it sets are not seen by the parent. Results come back through the exit code: 9 for
      // a wrong number, 1 if this child did the reset, 0 if it did not. Leaving by _exit skips the
      // destructors, so a child cannot remove the folder that the other one still uses.
      RetryWait wait;
      flatStoreFileLock().setWaitUi(&wait);
      LoadNumWP();
      const bool reset = CheckDayNumReset();
      ::_exit(globals().DBNumber == 1 ? (reset ? 1 : 0) : 9);
    }
  }
  int resets = 0;
  for (pid_t p : kids) {
    int st = 0;
    ::waitpid(p, &st, 0);
    // A child that crashed has no exit code to add up, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(st));
    ASSERT_NE(WEXITSTATUS(st), 9);
    resets += WEXITSTATUS(st);
  }
  setFlatStoreLockBackend(nullptr);
  // Exactly one child may do the reset: 0 would mean that it was lost, 2 that both found it still
  // to be done.
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(test::readFile(folder.base() + "/dat/numwp.dat"), QByteArray("\x01\x00\x00\x00", 4));
}

TEST(MainF, RatesAndContainersFilesMadeAndOldRateFilesGrown) {
  test::StoreFolder folder;
  ReadKurs();
  // 36 bytes are six slots of 6 bytes. The 24 bytes kept further down are the first four of them.
  EXPECT_EQ(test::readFile(folder.base() + "/dat/vkurs.dat").size(), 36);
  EXPECT_DOUBLE_EQ(globals().CurKursE, 1.0);
  ReadBoxName();
  const QByteArray bname = test::readFile(folder.base() + "/dat/bname.dat");
  EXPECT_EQ(bname.size(), 786);
  EXPECT_EQ(globals().BoxKinds[2].Name, QString(40, ' '));
  // A four-slot file: its dollar rate is read, the euro and hryvnia are 1
  // and the file grows to six slots.
  QByteArray four = test::readFile(folder.base() + "/dat/vkurs.dat").left(24);
  test::writeFile(folder.base() + "/dat/vkurs.dat", four);
  ReadKurs();
  EXPECT_EQ(test::readFile(folder.base() + "/dat/vkurs.dat").size(), 36);
  EXPECT_DOUBLE_EQ(globals().CurKurs, 1.0);
  EXPECT_DOUBLE_EQ(globals().CurKursG, 1.0);
}

TEST(MainF, CaptionParts) {
  // Each row lists only what differs from the default globals, keys and state. The parts of the
  // caption come in a fixed order: product, mode, build, workplace, the user's own text, then the
  // notes on a copy or on removable media.
  struct Case {
    std::function<void(Globals&)> set;
    QStringList args;
    CaptionState s;
    const char* caption;
  } cases[] = {
      {[](Globals&) {}, {}, {}, "Лисмар 2024 R3"},
      {[](Globals& g) { g.MainCaption = "Склад"; }, {}, {}, "Лисмар 2024 R3   Склад"},
      {[](Globals& g) { g.FlagSQL = true; }, {}, {}, "Лисмар 2024 R3 SQL"},
      {[](Globals& g) {
         g.FlagSQL = true;
         g.BuildNumber = "5";
         g.NetUserNum = 2;
         // The outer blanks are trimmed and the inner double blank stays. Three blanks set the
         // text off from what stands before it.
         g.MainCaption = "  Магазин  на Ленина ";
       },
       {},
       {},
       "Лисмар 2024 R3 SQL (сборка 5) /рабочее место 2/   Магазин  на Ленина"},
      {[](Globals& g) {
         // The cloud flag wins over SQL: the product name changes, and neither the SQL mark nor
         // workplace 4 is shown.
         g.FlagSQL = g.FlagCloud = true;
         g.NetUserNum = 4;
         g.MainCaption = "Офис";
       },
       {},
       {},
       "Лисмар.Облако 2024 R3   Офис"},
      {[](Globals& g) {
         g.PortMode = 2;
         g.BuildNumber = "317";
         g.IsVirtual = g.IsArhiv = true;
       },
       {},
       {},
       "Лисмар 2024 R3 PL2 (сборка 317) Virtual Arhiv"},
      {[](Globals& g) { g.NetUserNum = 7; }, {}, {true, 2}, "Лисмар 2024 R3 /рабочее место 7/ // КОПИЯ БАЗЫ ДАННЫХ // B=2"},
      {[](Globals&) {}, {"cd"}, {}, "Лисмар 2024 R3 // работа с CD-ROM"},
      {[](Globals& g) { g.DirBase = "E:\\LMWT"; }, {"FLASH"}, {}, "Лисмар 2024 R3 // работа со съемным диском E:"},
  };
  for (const Case& c : cases) {
    // Globals are restored after each row, or the flags of one row would show up in the next
    // caption.
    ScopedGlobals keep;
    KeysGuard keys(c.args);
    c.set(globals());
    EXPECT_EQ(MainCaption(c.s), QString::fromUtf8(c.caption));
  }
}

TEST(MainF, DatabaseSwitchRefusedWithWindowsOpenOrInSqlAndTwiceRestores) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  Globals& g = globals();
  const QString base = g.DirBase, common = g.DirCommon;
  const QString copy = folder.tmp.path() + "/copy";
  QDir().mkpath(copy + "/dat");
  QDir().mkpath(copy + "/COMMON");
  g.RDirOrig = base;
  g.CommonDirOrig = common;
  g.DirRCopy = copy;
  g.CommonDirCopy = copy + "/COMMON";
  // The base folder comes second on purpose: AssignFileNames works on the current DirBase, so the
  // file table points at the base when the switching starts. Both folders get a format version.
  for (const QString& d : {copy, base}) {
    g.DirBase = d;
    AssignFileNames();
    WriteCurrentFormatVersion();
  }
  bool fCopy = false;
  // The first argument is the number of open windows, and 1 is enough to refuse.
  EXPECT_EQ(ChangeBD(1, fCopy), ChangeBDResult::Refused);
  EXPECT_EQ(mainFTexts(boxes.rec).last(),
            "Обнаружены открытые окна! Перед переключением базы данных их необходимо закрыть.");
  g.FlagSQL = true;
  EXPECT_EQ(ChangeBD(0, fCopy), ChangeBDResult::Refused);
  EXPECT_EQ(mainFTexts(boxes.rec).last(), QString::fromUtf16(FindMessage(300)->text));
  // A refusal leaves both the flag and the folders as they were.
  EXPECT_FALSE(fCopy);
  EXPECT_EQ(g.DirBase, base);
  g.FlagSQL = false;
  // The flag is input and output at once: false means that the base is in use, so the call goes to
  // the copy and sets it, and the next call goes back. The folders and the file table have to move
  // together, which is why all of them are checked.
  EXPECT_EQ(ChangeBD(0, fCopy), ChangeBDResult::ToCopy);
  EXPECT_TRUE(fCopy);
  EXPECT_EQ(g.DirBase, copy);
  EXPECT_EQ(g.DirCommon, copy + "/COMMON");
  EXPECT_TRUE(fileTable().baza.path.startsWith(copy));
  EXPECT_EQ(ChangeBD(0, fCopy), ChangeBDResult::ToBase);
  EXPECT_FALSE(fCopy);
  EXPECT_EQ(g.DirBase, base);
  EXPECT_EQ(g.DirCommon, common);
  EXPECT_TRUE(fileTable().baza.path.startsWith(base));
}

TEST(MainF, CloseQuestionDefaultsToNoAndIsSkippedForUnattendedRuns) {
  ScopedRecordingPresenter boxes;
  {
    KeysGuard k({});
    // No answer is queued, so the question comes back with its default, No, and the program stays
    // open.
    EXPECT_FALSE(MainFormCloseQuery());
    ASSERT_EQ(boxes.rec.journal.size(), 1);
    EXPECT_EQ(boxes.rec.journal[0].text, "Закончить работу с программой \"Лисмар\" ?");
    EXPECT_EQ(boxes.rec.journal[0].defaultButton, MsgResult::No);
    boxes.rec.queueAnswer(MsgResult::Yes);
    EXPECT_TRUE(MainFormCloseQuery());
  }
  boxes.rec.clear();
  for (const QStringList& a : {QStringList{"not_tit"}, QStringList{"SHOP"}, QStringList{"MARVIK"}}) {
    KeysGuard k(a);
    EXPECT_TRUE(MainFormCloseQuery());
  }
  {
    KeysGuard k({"CD", "not_tit"});
    EXPECT_FALSE(MainFormCloseQuery());  // only as the first argument
  }
}

TEST(MainF, ExcludedGroupsAndDiscountTimerConditions) {
  ScopedGlobals keep;
  Globals& g = globals();
  g.OperGrupRights.fill(1);
  // A zero excludes a group, and the text lists the indexes of the zeros.
  g.OperGrupRights[3] = g.OperGrupRights[17] = g.OperGrupRights[40] = 0;
  EXPECT_EQ(ExcludedGroupsText(), "3,17,40");
  g.OperGrupRights.fill(1);
  EXPECT_EQ(ExcludedGroupsText(), "");

  int sends = 0;
  TimerBroskHooks h;
  h.sendLog = [&] {
    // Counted before the throw, so the total of 2 below stands for one log attempt and one hub
    // send in a single tick.
    ++sends;
    throw std::runtime_error("no server");  // ignored; the hub is still sent
  };
  h.sendHub = [&] { ++sends; };
  EXPECT_FALSE(TimerBroskTick(h));
  g.DiscountShopCode = "12";
  g.DiscountServer = "https://srv";
  EXPECT_TRUE(TimerBroskTick(h));
  EXPECT_EQ(sends, 2);
  // This flag and the SQL flag are tried one at a time, so each is shown to stop the tick by
  // itself with shop code and server still set.
  g.DiscountRoot = true;
  EXPECT_FALSE(TimerBroskTick(h));
  g.DiscountRoot = false;
  g.FlagSQL = true;
  EXPECT_FALSE(TimerBroskTick(h));
  EXPECT_EQ(sends, 2);
}

namespace {
// The first show on a store folder, with nothing of the menu.
struct ShowFixture {
  test::StoreFolder folder;
  test::ShellTime time;
  ScopedRecordingPresenter boxes;
  // Tests replace registrations and start keys. The copy is taken when the fixture is built, and
  // the destructor puts it back so that later tests find the usual windows.
  WindowRegistry saved = windowRegistry();
  ~ShowFixture() {
    windowRegistry() = saved;
    startKeys() = StartKeys();
  }
  // The day number file in the common folder is the trace that the reset leaves, so its presence
  // tells whether the start got that far.
  bool reset() const { return QFile::exists(globals().DirCommon + "/daydat.txt"); }
};
}  // namespace

TEST(MainFShow, AFailedLoginRunsNothingAfter) {
  ShowFixture f;
  globals().FlagVideoS = true;
  // The daily copy is switched on and aimed at a folder that does not exist yet. If the folder is
  // still missing afterwards, the backup was not reached.
  globals().CopyEveryDay = true;
  globals().DirCopyEveryDay = f.folder.tmp.path() + "/daily";
  FormShowHooks h;
  h.login = [] { return false; };
  const FormShowResult r = MainFormShow(h);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.steps.last(), "login");
  EXPECT_FALSE(r.finished);
  EXPECT_FALSE(globals().FlagStartDone);
  EXPECT_FALSE(f.reset());
  EXPECT_FALSE(QDir(globals().DirCopyEveryDay).exists());
}

TEST(MainFShow, AForbiddenHourStopsBeforeBackupsAndJobs) {
  ShowFixture f;
  Globals& g = globals();
  g.FlagVideoS = true;
  g.CopyEveryDay = true;
  g.DirCopyEveryDay = f.folder.tmp.path() + "/daily";
  FormShowHooks h;
  h.login = [] { return true; };
  h.readOperRights = [] {
    globals().OperTimeTable.fill(1);
    globals().OperTimeTable[0] = 0;
    // Hours are numbered from 1 through the week, beginning on Monday at midnight. Monday 10:00
    // gives 0 * 24 + 10 + 1 = 11, and Sunday 23:00 gives 6 * 24 + 23 + 1 = 168. Only the current
    // hour and entry 0 are cleared.
    const int hour = (sys::clock().today().dayOfWeek() - 1) * 24 + sys::clock().now().time().hour() + 1;
    globals().OperTimeTable[static_cast<size_t>(hour)] = 0;
  };
  const FormShowResult r = MainFormShow(h);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(mainFTexts(f.boxes.rec).contains("В данное время работа в программе Вам запрещена !"));
  EXPECT_FALSE(r.steps.contains("DailyCopyDat"));
  EXPECT_FALSE(f.reset());
}

TEST(MainFShow, LoginWindowsLetInOnlyWhenRealAndNotCancelled) {
  struct Case {
    bool registered;
    int result;
    bool in;
  } cases[] = {{true, 2, true}, {true, 1, true}, {true, 3, false}, {true, 0, false}, {false, 0, false}};
  // Results 1 and 2 let the user in, 3 and 0 do not. The unregistered case closes with 1 and must
  // still be refused, so the result alone does not decide.
  for (const Case& c : cases) {
    ShowFixture f;
    globals().FlagVideoS = true;
    if (c.registered)
      windowRegistry().add("TFormTopProt", 6, [rc = c.result](QObject*, const QVariantList&) -> QObject* {
        auto* d = new QDialog;
        // The timer fires once the dialog's event loop runs, so the window is really shown before
        // it closes with the wanted result.
        QTimer::singleShot(0, d, [d, rc] { d->done(rc); });
        return d;
      });
    else {
      // No login window registered: the placeholder, which closes as soon
      // as it shows, must not let in.
      windowRegistry() = WindowRegistry();
      windowRegistry().setPendingFactory([](const WindowRequest&) -> QObject* {
        auto* d = new QDialog;
        QTimer::singleShot(0, d, [d] { d->done(1); });
        return d;
      });
    }
    FormShowHooks h;
    // All hours are open, so nothing but the login can stop this start.
    h.readOperRights = [] { globals().OperTimeTable.fill(1); };
    const FormShowResult r = MainFormShow(h);
    EXPECT_EQ(!r.exitCode.has_value(), c.in) << c.result;
    EXPECT_EQ(r.finished, c.in) << c.result;
  }
}

// Without a hook the first show reads the operator's own group and hour
// flags; a start that left them cleared would hide every group and forbid
// every hour.
TEST(MainFShow, TheOperatorsRightsAreReadFromTheRightsFiles) {
  ShowFixture f;
  Globals& g = globals();
  g.FlagVideoS = false;
  g.FlagProtect = false;
  // Both tables start out cleared, so values that match the files can only have been read during
  // the show.
  g.OperGrupRights.fill(0);
  g.OperTimeTable.fill(0);
  const FormShowResult r = MainFormShow(FormShowHooks{});
  EXPECT_FALSE(r.exitCode.has_value());
  EXPECT_EQ(g.OperGrupRights, ReadUserRGT(g.CurOperCode, g.CurOperGr));
  EXPECT_EQ(g.OperTimeTable, ReadUserRTime(g.CurOperCode, g.CurOperGr));
  // Without this, the comparison above would also pass if the file reader returned nothing but
  // zeros.
  EXPECT_NE(g.OperGrupRights[0], 0);
}

TEST(MainFShow, StartFinishesWithTheResetAndTheSizeWarningOnSparseFiles) {
  ShowFixture f;
  Globals& g = globals();
  g.FlagVideoS = false;
  g.FlagProtect = false;
  // The 100 extra bytes do not change the rounded percentage, so the text is the same as in the
  // size test.
  sparse(f.folder.base() + "/dat/nt_a.dat", 1642037LL * 1218 + 100);
  QStringList menu;
  FormShowHooks h;
  h.menu = [&](const char* s) { menu << s; };
  h.dopRight = [](int n) { return n == 53; };
  const FormShowResult r = MainFormShow(h);
  EXPECT_FALSE(r.exitCode.has_value());
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(g.FlagStartDone);
  EXPECT_TRUE(f.reset());
  // The order counts too, since the list is compared as a whole.
  EXPECT_EQ(menu, (QStringList{"SetMenuIfUseStandart", "FirstShowMenu", "SetBestMenu"}));
  EXPECT_EQ(r.sizeWarning, "Размер базы данных приближается к максимально возможному ! Осталось 6.868 процентов.");
  ASSERT_FALSE(f.boxes.rec.journal.isEmpty());
  EXPECT_EQ(f.boxes.rec.journal.last().caption, "Внимание !");
}

TEST(MainFShow, AJobSkipsTheLoginAndEndsTheRunWithItsCode) {
  ShowFixture f;
  globals().FlagVideoS = true;
  const QString target = f.folder.tmp.path() + "/dbcopy";
  startKeys() = ParseStartKeys({"DBCOPY", target});
  FormShowHooks h;
  bool asked = false;
  // The assignment notes the call and also yields true, so a login asked for by mistake would
  // succeed and be caught by the flag.
  h.login = [&] { return asked = true; };
  const FormShowResult r = MainFormShow(h);
  EXPECT_FALSE(asked);
  // The exit code is optional: a value of 0 means that the job ended the run with success, while
  // an empty one would mean that the start went on.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.steps.last(), "job DBCOPY");
  EXPECT_TRUE(QFile::exists(target + "/date.txt"));
  EXPECT_FALSE(r.finished);
}

TEST(MainFShow, ReadOnlyMediaRunNoResetNoticeBoardOrSizeCheck) {
  ShowFixture f;
  Globals& g = globals();
  g.FlagVideoS = false;
  g.FlagProtect = false;
  g.InfoDesk = true;
  g.FlagCD = true;
  startKeys() = ParseStartKeys({"CD"});
  // This size gives a warning in an ordinary start, and the notice board is switched on above, so
  // their absence below is due to the read-only run.
  sparse(f.folder.base() + "/dat/nt_a.dat", 1642037LL * 1218);
  QStringList menu;
  FormShowHooks h;
  h.menu = [&](const char* s) { menu << s; };
  const FormShowResult r = MainFormShow(h);
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(menu.contains("SetMenuIfUseCD"));
  EXPECT_FALSE(r.steps.contains("CheckDayNumReset"));
  EXPECT_FALSE(r.steps.contains("TFormInfoDesk"));
  EXPECT_TRUE(r.sizeWarning.isEmpty());
}

TEST(MainF, ClosingEmptiesTheTemporaryFolderButNeverADataFolder) {
  test::StoreFolder folder;
  Globals& g = globals();
  test::writeFile(g.DirTemp + "/print.txt", "x");
  QDir().mkpath(g.DirTemp + "/sub");
  g.ListSelKl = QStringList{"5"};
  MainFormClose();
  // The folder itself must survive; its files and subfolders go.
  EXPECT_TRUE(QDir(g.DirTemp).exists());
  EXPECT_TRUE(QDir(g.DirTemp).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
  EXPECT_TRUE(g.ListSelKl.isEmpty());
  // A temporary folder set to the data folder is refused by the cleaning.
  test::writeFile(folder.base() + "/dat/baza.dat", "goods");
  // The setting now names the folder that holds dat, so the cleaning has to notice this before it
  // deletes anything.
  g.DirTemp = folder.base();
  g.UseOnOff = true;
  MainFormClose();
  EXPECT_EQ(test::readFile(folder.base() + "/dat/baza.dat"), "goods");
}
