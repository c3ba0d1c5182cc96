/*
 * Clicks menu items by name and checks what follows: the window's class, owner, modality and
 * presets, the message boxes, and the lines added to the menu log. The cases run from a sweep over
 * the item table to single rules for presets, class choice, refusals, rights and window locks.
 * globals(), menuState(), the recorded windows and the message journal keep their contents between
 * clicks, so a test clears them or compares with a count taken before. Lock tests get a second
 * holder from a forked child process, kept in step with the test through two pipes.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <stdexcept>

#include "MenuFixture.h"
#include "common/WindowLock.h"
#include "platform/ini/IniFile.h"

using namespace lmw;
using namespace lmw::shell;

namespace {
class MainMenuCommands : public test::MenuFixture {};

// The log line of a clicked item carries the caption without the "&" that marks its shortcut key.
QString cleanCaption(const MenuRow& r) { return QString::fromUtf16(r.caption).remove('&'); }

// Another workstation: a child process that takes the window lock and holds
// it until it is told to end.
class OtherWorkstation {
 public:
  // If a pipe cannot be made, held stays false and pid_ stays -1; tests assert held before they
  // rely on the other workstation.
  explicit OtherWorkstation(const QString& window) {
    if (pipe(go_) != 0 || pipe(ready_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // BlockWindow gives a handle of 0 or more on success and a negative number when the lock is
      // taken. The child reports 'L' for held and 'R' for refused.
      char c = BlockWindow(window) >= 0 ? 'L' : 'R';
      // The child sleeps in this read, still holding its lock, until end() sends a byte.
      if (write(ready_[1], &c, 1) != 1 || read(go_[0], &c, 1) != 1) _exit(2);
      // _exit skips the exit handlers and static destructors, which the child has inherited from
      // the test process and which must run only there.
      _exit(0);
    }
    char c = 0;
    // The parent blocks here until the child has answered, so the lock's state is settled before
    // the test clicks anything.
    held = read(ready_[0], &c, 1) == 1 && c == 'L';
  }
  // Sends the byte that ends the child and waits for its exit, so the lock is free on return.
  // Closing the pipe would not be enough: the child has its own copy of the write end, and its
  // read would never see the end of the data.
  void end() {
    if (pid_ <= 0) return;
    const char c = 'x';
    if (write(go_[1], &c, 1) == 1) waitpid(pid_, nullptr, 0);
    // Makes a second call do nothing. A test may call end() itself, and the destructor then calls
    // it again; the descriptors must not be closed twice.
    pid_ = -1;
    for (int fd : {go_[0], go_[1], ready_[0], ready_[1]}) close(fd);
  }
  ~OtherWorkstation() { end(); }
  bool held = false;

 private:
  pid_t pid_ = -1;
  // go_ carries the ending byte to the child and ready_ its answer back; index 0 is the reading
  // end, 1 the writing end.
  int go_[2] = {-1, -1}, ready_[2] = {-1, -1};
};
}  // namespace

// Every window item of the table, clicked in file mode with every right: its
// class opens once with the owner and mode of its row, and the menu log gets
// a line exactly for the logged items.
TEST_F(MainMenuCommands, EveryWindowItemOpensItsClassWithOwnerModeAndLog) {
  int tried = 0;
  for (const MenuRow& r : MainMenuRows()) {
    // Rows with a guard, a lock or a monitor preset need conditions of their own before they open,
    // or may show a message, which would break the check for an empty journal at the end.
    if (r.kind != MenuKind::Window || r.guard != MenuGuard::None || *r.lock || QString(r.preset).startsWith("monitor"))
      continue;
    const QString name = QString::fromLatin1(r.name);
    if (name.startsWith("MenuAutoPPC") || name == "MenuNaklad" || name == "MenuPrh") continue;  // tests of their own
    SCOPED_TRACE(r.name);
    shown.clear();
    // The log grows through the whole loop, so each item is measured against its length just
    // before the click.
    const int before = logLines().size();
    click(name);
    ++tried;
    ASSERT_EQ(shown.size(), 1u);
    // A row may run the command of another row. The expected class, mode and owner come from the
    // row found by the command's name without its last five characters, while the log line is
    // built from the clicked row.
    const MenuRow& def = *FindMenuRow(MenuCommandOf(r).chopped(5));
    const auto chosen = ChooseWindowClasses(MenuCommandOf(r));
    // An empty choice means that the class does not depend on settings and the row's own class
    // opens.
    EXPECT_EQ(shown[0].cls, chosen.empty() ? QString::fromLatin1(def.cls) : chosen.front().cls);
    EXPECT_EQ(shown[0].modal, (def.mode & MenuMode::Modal) != 0);
    EXPECT_EQ(shown[0].owner, (def.mode & MenuMode::AppOwned) ? nullptr : &mainWin);
    const QStringList log = logLines();
    if (def.mode & MenuMode::NotLogged) {
      EXPECT_EQ(log.size(), before);
    } else {
      ASSERT_EQ(log.size(), before + 1);
      EXPECT_EQ(log.last(), name + ";" + cleanCaption(r) + ";0;12.05.2026 10:00:00;");
    }
  }
  // Keeps the sweep honest: if the filters above began to skip most rows, the loop would pass
  // without testing much.
  EXPECT_GT(tried, 450);
  EXPECT_TRUE(msgs.rec.journal.isEmpty());
}

TEST_F(MainMenuCommands, PresetsReachTheWindowBeforeItShows) {
  // args are the values handed to the window's maker, props the properties set on it as
  // "name=value", and calls the methods invoked on it with their arguments.
  struct Case {
    const char* item;
    QVariantList args;
    QStringList props, calls;
  };
  // A flag that is off is preset as false and not left out: MenuListNkDolgDateP and MenuListNkSale
  // set the same three properties with opposite values.
  const Case cases[] = {
      {"MenuMagPath2", {2}, {}, {}},
      {"MenuMagZakaz2", {2}, {}, {}},
      {"MenuRepNeonFolnari2", {2}, {}, {}},
      {"MenuRepSaleIrvel", {0}, {}, {}},
      {"MenuSalesPerformance", {-1}, {}, {}},
      {"MenuRepRegular", {0, false}, {}, {}},
      {"MenuDashBoardVitr", {false, false}, {}, {}},
      {"MenuListNkDolgDateP", {}, {"FVideoDolg=true", "FUseDateP=true", "FSaleOnly=false"}, {}},
      {"MenuListNkSale", {}, {"FVideoDolg=false", "FUseDateP=false", "FSaleOnly=true"}, {}},
      {"MenuListPrDateP", {}, {"FVideoDolg=false", "FUseDateP=true"}, {}},
      {"MenuPrintCen", {}, {}, {"SetType(1)"}},
      {"MenuProfTvCopy9", {}, {}, {"IsRashod"}},
      {"MenuProfTvPCopy", {}, {}, {"IsPrihod"}},
      {"MenuSPlan2Mod1", {}, {}, {"SetWriteMode(false,-1,)"}},
      {"MenuOrg", {}, {"GrKod=-1"}, {"SetVideoType(4)"}},
      {"MenuInfoDesk", {}, {"FlagAuto=false"}, {}},
  };
  // Without this MenuDashBoardVitr is refused with a message and opens no window.
  globals().VitrSQLMode = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    shown.clear();
    click(c.item);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].presets->args, c.args);
    EXPECT_EQ(shown[0].presets->properties, c.props);
    EXPECT_EQ(shown[0].presets->invoked, c.calls);
  }
}

TEST_F(MainMenuCommands, SharedValuesAndFoldersArePresetForTheirWindows) {
  // Account 3 is the default for goods and 100 the one for money. The steps below start from the
  // money account, from an ordinary one and from one the operator may not see.
  globals().DefShSkl = 3;
  globals().DefShMoney = 100;
  MenuState& s = menuState();
  s.CurSh = 100;
  s.CurKl = 55;
  click("MenuMoveSh");
  EXPECT_EQ(s.CurSh, 3);  // the money account is no goods account
  EXPECT_EQ(s.CurKl, -1);
  EXPECT_EQ(shown.back().presets->properties, QStringList{"FBox=true"});
  // An account other than the money account is kept, so 7 is not replaced by the default 3.
  s.CurSh = 7;
  click("MenuMoveSh");
  EXPECT_EQ(s.CurSh, 7);
  // The money card falls back to no account where the operator may not see it.
  menu->Hooks().accessR = [](int, int account) { return account != 100; };
  click("MenuMovaSh100");
  EXPECT_EQ(s.CurSh, -1);
  menu->Hooks().accessR = [](int, int) { return true; };
  click("MenuMovaSh100");
  EXPECT_EQ(s.CurSh, 100);
  EXPECT_EQ(shown.back().presets->properties, QStringList{"FBox=false"});
  click("MenuBlankWork");
  EXPECT_EQ(s.BlankDocKind, 8);
  EXPECT_EQ(shown.back().cls, "TFormEditBlank");
  click("MenuRevPlan3");
  // A click on the third plan must leave the folders of all three in place, not just its own.
  for (const char* d : {"REVPLAN", "REVPLAN2", "REVPLAN3"}) EXPECT_TRUE(QDir(folder.base() + "/" + d).exists()) << d;
  EXPECT_EQ(shown.back().presets->invoked, QStringList{"SelectMag(3)"});
  click("MenuMagGrupDolg");
  EXPECT_TRUE(s.DebtDateCleared);
}

TEST_F(MainMenuCommands, SalesInvoiceClassFollowsTheFirstSettingAndOnlyThePlainOneIsLogged) {
  // flag is the setting that must decide the class; second is switched on with it to show that it
  // loses. The members are pointers so that one loop can set them in globals().
  struct Case {
    bool Globals::*flag;
    bool Globals::*second;
    const char* cls;
  };
  // The rows follow the order of precedence: with OptNkl and UseOptCen both on, TFormNakl00 opens,
  // and TFormNaklOpt needs OptNkl off. With every setting off the plain TFormNakl opens.
  const Case cases[] = {
      {nullptr, nullptr, "TFormNakl"},
      {&Globals::OptNkl, &Globals::UseOptCen, "TFormNakl00"},
      {&Globals::UseOptCen, &Globals::FlagUseFastOpt, "TFormNaklOpt"},
      {&Globals::FlagUseFastOpt, &Globals::UseNal, "TFormNakl07"},
      {&Globals::UseNal, &Globals::UseNal4, "TFormNaklNal"},
      {&Globals::UseNal4, &Globals::UseNkVal, "TFormNaklNal04"},
      {&Globals::UseNkVal, nullptr, "TFormNaklNal03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    // The settings outlive a case, so one left on from an earlier row would win over the later
    // ones.
    for (bool Globals::*f : {&Globals::OptNkl, &Globals::UseOptCen, &Globals::FlagUseFastOpt, &Globals::UseNal,
                             &Globals::UseNal4, &Globals::UseNkVal})
      globals().*f = false;
    if (c.flag) globals().*c.flag = true;
    if (c.second) globals().*c.second = true;
    shown.clear();
    const int before = logLines().size();
    click("MenuNaklad");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].cls, c.cls);
    EXPECT_FALSE(shown[0].modal);
    // Only the first case, with no setting on, adds a line to the log.
    EXPECT_EQ(logLines().size(), before + (c.flag ? 0 : 1));
  }
}

TEST_F(MainMenuCommands, ReceiptsWithBothModificationsOpenTwoWindowsAndLogOnce) {
  globals().FlagUseFastOpt = true;
  globals().FlagUseUkrPr = true;
  click("MenuPrh");
  EXPECT_EQ(shownClasses(), (QStringList{"TFormPrh07", "TFormPrhUkr"}));
  // One click gives one log line, however many windows it opens.
  EXPECT_EQ(logLines().size(), 1);
}

TEST_F(MainMenuCommands, GuardsRefuseBeforeAnythingOpens) {
  struct Case {
    const char* item;
    bool sql, cloud;
    QString code;
    const char* says;  // the message the refusal shows
  };
  const char* mode = "В данной версии программы операция не поддерживается !";
  // MenuInfoTP stands twice because it is refused both with FlagSQL and FlagCloud set and with
  // both clear.
  const Case cases[] = {
      {"MenuWork", true, false, "", mode},
      {"MenuObVdAc", true, false, "", mode},
      {"MenuEditDistrict", false, false, "", mode},
      {"ExpXML", false, false, "", mode},
      {"MenuInfoTP", true, true, "", mode},
      {"MenuInfoTP", false, false, "", mode},
      // The items that once did nothing say why they cannot.
      {"MenuDashBoard3", true, false, "", mode},
      {"MenuAKB", false, false, "Varnet", mode},
      {"MenuDashBoardComplect", true, false, "Tarin", "Пункт работает только в конфигурации программы \"Varnet\"."},
      {"MenuSetNamePRF", false, false, "Varnet", "Пункт работает только в конфигурации программы \"Kamvel\"."},
      {"MenuEdNormCen", false, false, "Kamvel", "Пункт работает только в конфигурации программы \"Varnet\"."},
      {"MenuDashBoardVitr", false, false, "", "Пункт работает только с подключенной базой витрины."},
      {"MenuHub", false, false, "", "Не задан адрес облачного сервера"},
      {"MenuGML", false, false, "", "Не найдена папка маршрутных листов"},
      {"MenuExtRep", false, false, "", "Не найдена папка внешнего хранилища отчетов"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // All three settings are written for each case, so no refusal can come from what an earlier
    // row left behind.
    globals().FlagSQL = c.sql;
    globals().FlagCloud = c.cloud;
    globals().ConfigCode = c.code;
    shown.clear();
    msgs.rec.clear();
    click(c.item);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(msgs.rec.journal.size(), 1);
    // Only the beginning is compared, since a message may go on after the quoted words.
    EXPECT_TRUE(msgs.rec.journal[0].text.startsWith(QString::fromUtf8(c.says))) << msgs.rec.journal[0].text.toStdString();
  }
  globals().FlagSQL = false;
  EXPECT_TRUE(logLines().isEmpty());
  // The same items open once their condition holds.
  globals().HubServer = "https://hub.example";
  click("MenuHub");
  // MenuGML opens once the folder MAP exists under the store's base; until then the click answers
  // that the folder is not found.
  QDir().mkpath(folder.base() + "/MAP");
  click("MenuGML");
  EXPECT_EQ(shownClasses(), (QStringList{"TFormSHub", "TFormGML"}));
}

TEST_F(MainMenuCommands, DeliveryReportsNeedTheirExtraRights) {
  std::set<int> granted = {125};
  menu->Hooks().right = [&](int code) { return granted.count(code) > 0; };
  click("MenuRepDelivery3");
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(msgs.rec.journal[0].text, "У Вас отсутствуют права доступа.");
  click("MenuRepDelivery2");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].presets->args, QVariantList{2});
  // Two clicks, one line: the refused report is not logged.
  EXPECT_EQ(logLines().size(), 1);
}

TEST_F(MainMenuCommands, RightsAreCheckedByEveryCommandNotOnlyByHiding) {
  // The hook reads this set by reference, so a code inserted later counts at once for the next
  // click.
  std::set<int> granted = {2, 42, 12, 92};
  menu->Hooks().right = [&](int code) { return granted.count(code) > 0; };
  menu->Context().sw.Master = true;
  menu->SetupMenu(true, false);
  EXPECT_FALSE(act("MenuPrh")->isVisible());
  EXPECT_TRUE(act("MenuNaklad")->isVisible());
  // A direct call (a favourite, a stale action) is refused as well.
  click("MenuPrh");
  // Hiding an item does not disable its command: the click still reaches it, and the command's own
  // check has to stop it.
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(msgs.rec.journal.size(), 1);
  // An item under a menu the rights hide: management needs right 091.
  click("MenuMagKl");
  EXPECT_TRUE(shown.empty());
  // The service windows of the key MASTER are the administrator's.
  EXPECT_FALSE(act("MenuSF")->isVisible());
  click("MenuWorkSQL");
  click("MenuRedNkl");
  EXPECT_TRUE(shown.empty());
  granted.insert(17);
  // The new right changes what is visible only after SetupMenu runs again; MenuSF was hidden by
  // the earlier run.
  menu->SetupMenu(true, false);
  EXPECT_TRUE(act("MenuSF")->isVisible());
  click("MenuRedNkl");
  EXPECT_EQ(shownClasses(), QStringList{"TFormRedNkl"});
  click("MenuNaklad");
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(MainMenuCommands, ItemsWithoutAReportSaySoAndLogNothing) {
  for (const char* n :
       {"MenuFifo01", "MenuFifo02", "MenuRepFifo", "MenuInitOstFIFO", "MenuPosOnTovCount", "MenuRepTovPos"})
    click(n);
  EXPECT_TRUE(shown.empty());
  // One message for each click, each naming the missing report by its caption.
  ASSERT_EQ(msgs.rec.journal.size(), 6);
  EXPECT_EQ(msgs.rec.journal[0].text, "Отчета \"Ведомость выбытия товаров с НДС\" в этой версии программы нет.");
  EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(MainMenuCommands, SecondOpenerOfAMonitorGetsAPassiveOneAndTheFirstKeepsItsLock) {
  OtherWorkstation other("monitor93");
  ASSERT_TRUE(other.held);
  click("MenuAutoPetrolan");
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(msgs.rec.journal[0].caption, "Блокировка");
  EXPECT_TRUE(msgs.rec.journal[0].text.startsWith("Работа с этим окном блокирована"));
  // A taken lock does not stop a monitor from opening. After the message it opens passive, with
  // FlagAutoRep off, and the opening is logged.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].cls, "TFormAutoPetrolan");
  EXPECT_TRUE(shown[0].modal);
  EXPECT_EQ(shown[0].presets->properties, QStringList{"FlagAutoRep=false"});
  EXPECT_TRUE(menuState().monitors["TFormAutoPetrolan"].passive);
  EXPECT_EQ(menuState().monitors["TFormAutoPetrolan"].number, "93");
  EXPECT_EQ(logLines().size(), 1);
  // Closing the passive monitor left the holder's lock alone.
  msgs.rec.clear();
  // The lock must still be refused here: a passive monitor that released it on closing would take
  // it from the workstation that holds it.
  EXPECT_LT(BlockWindow("monitor93"), 0);
  other.end();
  // Free: the monitor is active while open and releases its lock after.
  bool heldWhileOpen = false;
  // onShow runs while the window is open. A second BlockWindow fails even in the same process, so
  // a negative result proves that the monitor holds its lock.
  onShow = [&](QObject*, bool) { heldWhileOpen = BlockWindow("monitor93") < 0; };
  click("MenuAutoPetrolan");
  // The hook refers to a local variable, so it is taken off as soon as the click is over.
  onShow = nullptr;
  EXPECT_TRUE(heldWhileOpen);
  EXPECT_FALSE(menuState().monitors["TFormAutoPetrolan"].passive);
  const int again = BlockWindow("monitor93");
  EXPECT_GE(again, 0);
  // Gives back the lock the test took to prove it was free; the handle from BlockWindow is needed
  // for that.
  UnBlockWindow("monitor93", again);
}

TEST_F(MainMenuCommands, HandheldMonitorTakesItsNumberFromTheTagAndHidesTheMainWindowWhileOpen) {
  bool hidden = false;
  // FlagHide is true only while the window is open, so it has to be read from inside the show
  // hook; after the click it is false again.
  onShow = [&](QObject*, bool) { hidden = menuState().FlagHide; };
  click("MenuAutoPPC");
  EXPECT_EQ(menuState().monitors["TFormAutoPPC"].number, "");
  click("MenuAutoPPC12");
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(menuState().FlagHide);
  EXPECT_EQ(menuState().monitors["TFormAutoPPC"].number, "12");
  const QStringList log = logLines();
  ASSERT_EQ(log.size(), 2);
  EXPECT_TRUE(log[1].startsWith("MenuAutoPPC12;Монитор - 12;"));
}

TEST_F(MainMenuCommands, LockedWindowsOpenOnlyWithTheirLockAndReleaseItOnEveryWayOut) {
  OtherWorkstation other("oper");
  ASSERT_TRUE(other.held);
  click("MenuOperList");
  EXPECT_TRUE(shown.empty());
  // Unlike the refusals by guards and rights, a refusal by a lock comes after the log line is
  // written.
  EXPECT_EQ(logLines().size(), 1);  // refused, and still logged
  other.end();
  // A window that fails while open leaves no lock behind.
  onShow = [](QObject*, bool) { throw std::runtime_error("window failed"); };
  EXPECT_THROW(click("MenuViro"), std::runtime_error);
  // Left in place, the throwing hook would also fail the windows opened below.
  onShow = nullptr;
  const int h = BlockWindow("viro");
  EXPECT_GE(h, 0);
  UnBlockWindow("viro", h);
  // The edit mode of a sales plan keeps its lock until the journal closes.
  shown.clear();
  click("MenuSPlanMod2");
  ASSERT_EQ(shown.size(), 1u);
  // The click returns while this window is still open, so the lock cannot end with the command; it
  // lasts as long as the window does.
  EXPECT_FALSE(shown.back().modal);
  ASSERT_EQ(shown.back().presets->invoked.size(), 1);
  // Write mode passes true. The view item MenuSPlan2Mod1 passes false and -1 instead.
  EXPECT_TRUE(shown.back().presets->invoked[0].startsWith("SetWriteMode(true,"));
  EXPECT_LT(BlockWindow("mag1"), 0);
  // Deleting the window is what releases mag1, so the BlockWindow after it succeeds.
  delete made.back().data();
  const int m = BlockWindow("mag1");
  EXPECT_GE(m, 0);
  UnBlockWindow("mag1", m);
  // The price lists take no lock for Varnet and open non-modal.
  globals().ConfigCode = "Varnet";
  globals().DefShSkl = 4;
  // The test holds the lock itself: if MenuPriceSet asked for it, the click would be refused and
  // no window would open.
  const int p = BlockWindow("price");
  click("MenuPriceSet");
  EXPECT_FALSE(shown.back().modal);
  EXPECT_EQ(menuState().PriceSetAccount, 4);
  UnBlockWindow("price", p);
}

TEST_F(MainMenuCommands, DirectActionsAndTheirMessages) {
  int closed = 0;
  // The hook counts the requests to close, so that neither exit item ends the test program.
  menu->Hooks().closeMain = [&] { ++closed; };
  click("MenuExit");
  click("MenuExit2");
  EXPECT_EQ(closed, 2);
  // The service corrections are not in this version: a clear refusal.
  click("MenuSetFacet");
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(msgs.rec.journal[0].text, "В данной версии программы операция не поддерживается !");
  msgs.rec.clear();
  // A question answered No does nothing.
  msgs.rec.queueAnswer(MsgResult::No);
  click("MenuSetBuhCen");
  // The single entry is the question itself; after No there is no second message about a result.
  EXPECT_EQ(msgs.rec.journal.size(), 1);
  // A debt rebuild by a window not built yet reports no success.
  msgs.rec.clear();
  reg.setPendingFactory([](const WindowRequest& r) -> QObject* {
    auto* w = new test::RecordedWindow(r.owner);
    w->className = r.className;
    return w;
  });
  // Has no class registered, only the pending factory, so the rebuild finds a placeholder where
  // its window should be. It is declared before pendingMenu, which uses it, and so outlives it.
  WindowRegistry empty;
  empty.setPendingFactory([](const WindowRequest& r) -> QObject* {
    auto* w = new test::RecordedWindow(r.owner);
    w->className = r.className;
    return w;
  });
  TMainMenu pendingMenu(&mainWin, empty);
  pendingMenu.Click("MenuRefDolgKl");
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(msgs.rec.journal[0].text, "В данной версии программы операция не поддерживается !");
  EXPECT_TRUE(logLines().isEmpty());
  // The check item stores its state at once.
  act("MenuPrintFO")->setChecked(true);
  // The command stores the item's current check state, so the test sets the check first, as Qt
  // does before it reports a user's click.
  click("MenuPrintFO");
  EXPECT_TRUE(globals().MPrintFO);
  // The first line in this test's log: the exits, the refusals and the question answered No left
  // none.
  EXPECT_EQ(logLines().size(), 1);
}

TEST_F(MainMenuCommands, OpeningMenusRefreshesTheirItems) {
  // Opened() runs what happens when a menu is about to open and returns whether it may. Settings
  // changed after one opening show in the items at the next.
  globals().OperTimeTable[0] = 1;  // no working-hours restriction
  globals().ConfigCode = "Varnet";
  globals().UseMark = true;
  EXPECT_TRUE(menu->Opened("MenuDocuments"));
  EXPECT_TRUE(act("MenuMilk")->isVisible());
  EXPECT_TRUE(act("MenuMagNklMark")->isVisible());
  menu->Opened("MenuManage");
  EXPECT_TRUE(act("MenuWorkerLog")->isVisible());
  menu->Opened("MenuServeses");
  EXPECT_FALSE(act("MenuTradeLogist")->isVisible());
  EXPECT_TRUE(act("MenuInternetTorg")->isVisible());
  globals().UsePV = true;
  globals().Mip2 = true;
  globals().FlagUseMaxSale = true;
  menu->Opened("MenuEditT");
  EXPECT_EQ(act("MenuEditMP2")->text(), "минимальная партия 2");
  EXPECT_EQ(act("MenuSetGrups")->text(), "товарные группы и производители");
  EXPECT_TRUE(act("MenuEdNormCen")->isVisible());
  // Certificates only: the goods attributes go, the notes stay.
  menu->Hooks().right = [](int code) { return code == 14; };
  // The same menu is opened again because its items are refreshed only then; UseMaxSale is still
  // on, so MenuEditMaxSale goes for want of the right.
  menu->Opened("MenuEditT");
  EXPECT_TRUE(act("MenuSetPrim")->isVisible());
  EXPECT_FALSE(act("MenuEditMaxSale")->isVisible());
  globals().ConfigCode = "Tarin";
  // Type 2 names the first report and another type the second, so each caption shows which type it
  // asked for.
  menu->Hooks().docTypeName = [](int k) { return k == 2 ? QString("Самовывоз") : QString("Доставка"); };
  menu->Opened("MenuSpec");
  EXPECT_EQ(act("MenuRepDelivery2")->text(), "Отчет по доставке (1) (Самовывоз)");
  EXPECT_EQ(act("MenuRepDelivery3")->text(), "Отчет по доставке (2) (Доставка)");
  // The settings menu's opening is logged.
  menu->Opened("MenuEvelopments");
  ASSERT_EQ(logLines().size(), 1);
  // The line of an opened menu keeps the "&" of its caption, unlike the line of a clicked item.
  EXPECT_TRUE(logLines()[0].startsWith("MenuEvelopments;&Настройка;"));
}

TEST_F(MainMenuCommands, InitialDebtItemsAndMonitorCaptions) {
  const auto items = InitDebtItems({{101, "Первая"}, {102, "   "}, {105, "Очень длинное название организации"}});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], std::make_pair(QString("Первая"), 0));
  // The number is the code less 101, so 105 gives 4 although it is the third in the list; the name
  // is cut to 25 characters.
  EXPECT_EQ(items[1], std::make_pair(QString("Очень длинное название ор"), 4));
  // The first monitor's section has no number; the others carry theirs. A blank NameM counts as no
  // name, so monitor 2 shows its number alone.
  test::writeFile(folder.base() + "/COMMON/Global.ini",
                  cp::toCp1251("[AutoPPC]\r\nNameM=Север\r\n[AutoPPC2]\r\nNameM= \r\n[AutoPPC3]\r\nNameM=Юг\r\n"));
  const ini::IniFile g(folder.base() + "/COMMON/Global.ini");
  EXPECT_EQ(MonitorCaption(1, g), "Монитор - 1 / Север");
  EXPECT_EQ(MonitorCaption(2, g), "Монитор - 2");
  EXPECT_EQ(MonitorCaption(3, g), "Монитор - 3 / Юг");
  // The organisation's name is asked for by a number that starts at 1: SelOrgCode 4 looks up 5.
  menu->Hooks().nameOrg = [](int n) { return n == 5 ? QString("Пятая") : QString(); };
  menu->EditInitOst(4, nullptr);
  // 1000 stands for the general debt of all organisations and gets a fixed title in place of a
  // name.
  menu->EditInitOst(1000, nullptr);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].presets->properties,
            (QStringList{"SelOrgCode=4", "windowTitle=Редактирование начального долга клиентов (Пятая)"}));
  EXPECT_EQ(shown[1].presets->properties.value(1), "windowTitle=Редактирование начального долга клиентов (общий долг)");
}

TEST_F(MainMenuCommands, TopMenusCheckTheWorkingHoursBeforeTheyOpen) {
  globals().FlagVideoS = true;
  // Clears every slot, including the first, whose 1 lifts the limit in the other tests.
  globals().OperTimeTable = {};  // the schedule allows no hour
  EXPECT_FALSE(menu->Opened("MenuDocuments"));
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(msgs.rec.journal[0].text, "В данное время работа в программе Вам запрещена !");
  EXPECT_TRUE(menu->Opened("MenuManage"));  // management opens without the check
  EXPECT_TRUE(menu->Opened("MenuEditT"));
  // Still the one message from MenuDocuments: the two menus opened after it were not refused.
  EXPECT_EQ(msgs.rec.journal.size(), 1);
}
