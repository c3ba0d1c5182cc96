#include "shell/ui/main/MainF.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <csignal>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "shell/FakeJobWindow.h"
#include "shell/menu/MainF.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartKeys.h"
#include "shell/ui/start/About2013.h"
#include "platform/fs/LockFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "store/ui/StoreUi.h"
#include "store/upgrade/UpgradeFlatStore.h"
#include "support/AppQuit.h"

using namespace lmw;
using namespace lmw::shell;

namespace {
// A menu as the menu builder makes it: named submenus and items.
void buildTestMenu(TMainF& w) {
  for (const char* name : {"MenuOptions", "MenuDocuments", "MenuEdits", "MenuService"}) {
    QMenu* m = w.menuBar()->addMenu(QString::fromLatin1(name));
    m->setObjectName(QString::fromLatin1(name));
    m->addAction(QStringLiteral("x"));
  }
  auto* mg = w.menuBar()->findChild<QMenu*>("MenuService")->addAction("Список менеджеров (продавцов)");
  mg->setObjectName("MenuEditMg");
  w.findChild<QMenu*>("MenuEdits")->menuAction()->setVisible(false);
}
struct MenuHook {
  MenuHook() { TMainF::setBuildMainMenu(buildTestMenu); }
  ~MenuHook() {
    TMainF::setBuildMainMenu({});
    startKeys() = StartKeys();
  }
};
// A store, the shell's clock, the boxes recorded and the test menu, with
// neither rights control nor protection.
struct ShellWithoutRights {
  test::ScopedQuitTakenBack quitBack;  // the main window's close ends the program
  test::StoreFolder folder;
  test::ShellTime t;
  ScopedRecordingPresenter boxes;
  MenuHook hook;
  ShellWithoutRights() {
    globals().FlagVideoS = false;
    globals().FlagProtect = false;
  }
};
}  // namespace

TEST(MainFWindow, TheMenuIsBuiltByTheInstalledFunctionAndTheSwitchDisablesItsItems) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  MenuHook hook;
  Globals& g = globals();
  const QString copy = folder.tmp.path() + "/copy";
  QDir().mkpath(copy + "/dat");
  QDir().mkpath(copy + "/COMMON");
  g.RDirOrig = g.DirBase;
  g.CommonDirOrig = g.DirCommon;
  g.DirRCopy = copy;
  g.CommonDirCopy = copy + "/COMMON";
  for (const QString& d : {copy, g.RDirOrig}) {
    g.DirBase = d;
    AssignFileNames();
    WriteCurrentFormatVersion();
  }
  TMainF w;
  QAction* options = w.findChild<QMenu*>("MenuOptions")->menuAction();
  w.ChangeBD();
  EXPECT_TRUE(w.FCopy);
  EXPECT_FALSE(options->isEnabled());
  EXPECT_TRUE(w.windowTitle().endsWith(" // КОПИЯ БАЗЫ ДАННЫХ"));
  w.ChangeBD();
  EXPECT_FALSE(w.FCopy);
  EXPECT_TRUE(options->isEnabled());
  EXPECT_FALSE(w.windowTitle().contains("КОПИЯ"));
}

TEST(MainFWindow, AStripAsWideAsTheScreenThatFinishesTheStartAndAsksBeforeClosing) {
  ShellWithoutRights shell;
  ScopedRecordingPresenter& boxes = shell.boxes;
  QStringList steps;
  TMainF::setMenuStep([&](TMainF&, const char* step) { steps << step; });
  auto* w = new TMainF;
  w->show();
  QApplication::processEvents();
  TMainF::setMenuStep({});
  EXPECT_TRUE(w->startFinished());
  EXPECT_EQ(steps.first(), "SetMenuIfUseStandart");
  const QScreen* s = w->screen();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(w->width(), s->size().width());
  EXPECT_EQ(w->height(), qRound(s->logicalDotsPerInch()) == 96 ? 70 : 90);
  EXPECT_EQ(w->windowTitle().left(14), "Лисмар 2024 R3");
  // The question's default is No: the window stays.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  startKeys() = ParseStartKeys({"not_tit"});
  EXPECT_TRUE(w->close());
  EXPECT_EQ(boxes.rec.journal.size(), 1);
  delete w;
}

namespace {
// An editor's window with unsaved work: its closing asks through the message
// procedure whether to close, and stays open on No.
class AskingWindow : public QWidget {
 protected:
  void closeEvent(QCloseEvent* e) override {
    ++asked;
    if (ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Документ не записан. Закрыть окно ?"), MsgIcon::Question,
                     MsgButtons::YesNo, MsgResult::No}) == MsgResult::Yes)
      e->accept();
    else
      e->ignore();
  }

 public:
  int asked = 0;
};
}  // namespace

// A stop signal closes the running program without the menu item's question:
// every other open window asked first; one kept open keeps the program.
TEST(MainFWindow, AStopSignalAsksTheOpenWindowsAndThenClosesWithoutAQuestion) {
  ShellWithoutRights shell;
  ScopedRecordingPresenter& boxes = shell.boxes;
  auto* w = new TMainF;
  w->show();
  QApplication::processEvents();
  AskingWindow editor;
  editor.show();
  boxes.rec.queueAnswer(MsgResult::No);  // the user keeps the editor
  StopProgramBySignal(SIGTERM);
  EXPECT_EQ(editor.asked, 1);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(w->isVisible());
  boxes.rec.queueAnswer(MsgResult::Yes);
  StopProgramBySignal(SIGTERM);
  EXPECT_EQ(editor.asked, 2);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(w->isVisible());
  ASSERT_EQ(boxes.rec.journal.size(), 2);  // the editor's two questions, none of the main window
  EXPECT_EQ(boxes.rec.journal[1].text, QStringLiteral("Документ не записан. Закрыть окно ?"));
  EXPECT_FALSE(StoppedAtStart());
  delete w;
}

// A stop signal while an operation waits for the store's lock that another
// workstation holds: the wait gives up as its confirmed close does, asking
// nothing, the operation ends cancelled and then the program closes.
TEST(MainFWindow, AStopSignalEndsAWaitForTheStoresLockAndThenTheProgram) {
  ShellWithoutRights shell;
  globals().FlagNetWork = true;
  flatStoreFileLock().setWaitUi(nullptr);
  installStoreLock();
  installStoreUi();
  auto* w = new TMainF;
  w->show();
  QApplication::processEvents();
  AskingWindow editor;  // a window that asks before it closes
  editor.show();
  fs::LockFile other;  // the other workstation
  ASSERT_TRUE(other.tryAcquire(fileTable().blockf.path, fs::LockFile::Exclusive));

  bool waited = false, cancelled = false;
  QEventLoop loop;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {  // runs in the wait window's loop
      waited = FlatLockWait::waiting() == 1;
      StopProgramBySignal(SIGTERM);
    });
    try {
      LockFlatStore(FlatLockWrite);
      UnlockFlatStore();
    } catch (const StoreLockCancelled&) {
      cancelled = true;
    }
  });
  QTimer::singleShot(10000, &loop, [&] {  // a program that stays: the wait closed by hand, the test ends
    shell.boxes.rec.queueAnswer(MsgResult::Yes);
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    loop.quit();
  });
  QElapsedTimer took;
  took.start();
  loop.exec();
  EXPECT_LT(took.elapsed(), 5000);
  EXPECT_TRUE(waited);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_FALSE(w->isVisible());  // the program ended, the window that asks did not keep it
  EXPECT_EQ(FlatLockWait::waiting(), 0);
  FlatLockWait::stopWaits(false);
  delete w;
}

TEST(MainFWindow, TheBuildNumberTheBuildSetIsInTheCaptionAndTheAboutBox) {
  ScopedGlobals keep;
  const QString build = GetMyVersion();
  ASSERT_FALSE(build.isEmpty());
  EXPECT_EQ(globals().BuildNumber, build);
  EXPECT_TRUE(MainCaption({}).contains(" (сборка " + build + ")"));
  TAbout2013 about;
  EXPECT_EQ(about.LabBuild->text(), "Сборка " + build);
}

TEST(MainFWindow, TheDiscountTimerReusesOneHubWindowAndTestsItsConditionsEachTick) {
  test::StoreFolder folder;
  MenuHook hook;
  WindowRegistry saved = windowRegistry();
  QStringList calls;
  int made = 0;
  windowRegistry().add("TFormWorkHubServer", 29, [&](QObject* owner, const QVariantList& a) -> QObject* {
    ++made;
    return new test::FakeJobWindow(owner, a, &calls);
  });
  TMainF w;
  globals().DiscountShopCode = "7";
  globals().DiscountServer = "127.0.0.1:9";  // no sales log: nothing is sent to it
  w.TimerBroskTimer();
  w.TimerBroskTimer();
  globals().FlagSQL = true;
  w.TimerBroskTimer();
  windowRegistry() = saved;
  EXPECT_EQ(made, 1);
  EXPECT_EQ(calls, (QStringList{"SendOstToSrever", "SendAvansToSrever", "SendOstToSrever", "SendAvansToSrever"}));
}
