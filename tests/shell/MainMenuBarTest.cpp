/*
 * Tests the menu bar that BuildMainMenu makes, from its table of rows to the windows, programs and
 * favourites its items open. The fixture lets the registry hand out recording windows, and the
 * show hook notes the class name in shown instead of showing anything, so a triggered action is
 * checked without a real window. Menus filled on opening are driven by emitting aboutToShow. The
 * operator code 7, set before the menu is built, ties it to the files the tests write for that
 * operator. The last test leaves the fixture out and opens real windows.
 */
#include "shell/ui/main/MainMenuBar.h"

#include <gtest/gtest.h>

#include <functional>

#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "MenuFixture.h"
#include "platform/proc/Launcher.h"
#include "shell/OutsidePrograms.h"
#include "shell/ui/main/FormAddDelProg.h"
#include "shell/ui/start/FormPending.h"
#include "shell/ui/service/FormTestTL.h"
#include "shell/ui/ShellWindows.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

// Members are destroyed in reverse order: win goes before reg and takes the windows it owns with
// it while the registry still exists.
class MainMenuBar : public ::testing::Test {
 protected:
  test::StoreFolder folder;
  test::ShellTime time;
  ScopedRecordingPresenter msgs;
  WindowRegistry reg;
  QMainWindow win;
  TMainMenu* menu = nullptr;
  QStringList shown;

  void SetUp() override {
    // A 1 in the first slot lifts the working-hours limit, so the menus open whatever the hour.
    globals().OperTimeTable[0] = 1;
    globals().CurOperCode = 7;
    // Nothing is registered in reg, so the classes asked for come to this factory. The window is
    // told its class name, which the show hook reads back through pendingPresets.
    reg.setPendingFactory([](const WindowRequest& r) -> QObject* {
      auto* w = new test::RecordedWindow(r.owner);
      w->className = r.className;
      return w;
    });
    MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) { shown << pendingPresets(w)->className; };
    h.ownOrganisations = [] {
      return std::vector<std::pair<int, QString>>{{101, "Альфа"}, {102, " "}, {103, "Гамма и партнеры, торговый дом"}};
    };
    menu = BuildMainMenu(win, reg, std::move(h));
  }
  void open(const char* name) { emit MenuOf(*menu, name)->aboutToShow(); }
  // A separator has an empty text, so it stands as "" in the result.
  QStringList texts(const char* name) {
    QStringList out;
    for (QAction* a : MenuOf(*menu, name)->actions()) out << a->text();
    return out;
  }
};

QString executable(const QString& path) {
  test::writeFile(path, "#!/bin/sh\n");
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

}  // namespace

TEST_F(MainMenuBar, OneNamedActionPerRowUnderItsMenu) {
  EXPECT_EQ(win.menuBar()->actions().size(), 10);
  EXPECT_EQ(win.menuBar()->actions().last()->text(), "&Выход");
  int named = 0;
  for (const MenuRow& r : MainMenuRows())
    if (*r.name) {
      ++named;
      QAction* a = menu->Actions().at(QString::fromLatin1(r.name));
      EXPECT_EQ(a->objectName(), r.name);
      if (r.kind == MenuKind::Submenu) {
        EXPECT_NE(a->menu(), nullptr) << r.name;
      }
    }
  // Actions are keyed by name: two rows sharing a name would leave fewer actions than named rows,
  // and a name without an action already makes at() throw in the loop.
  EXPECT_EQ(static_cast<int>(menu->Actions().size()), named);
  EXPECT_EQ(MenuOf(*menu, "MenuRepCube0Copy")->actions().size(), 6);
  EXPECT_TRUE(menu->Actions().at("MenuSB03")->isSeparator());
  // A click opens the item's window through the registry, on the main window.
  menu->Actions().at("MenuPrice")->trigger();
  EXPECT_EQ(shown, QStringList{"TFormPrice"});
  EXPECT_EQ(reg.current("TFormPrice")->parent(), &win);
}

TEST_F(MainMenuBar, TheMenuTreeOfTheFavouritesSetupFollowsTheBar) {
  menu->Actions().at("MenuPrice")->setVisible(false);
  const std::vector<MenuNode> tree = MenuTreeOf(*win.menuBar());
  ASSERT_EQ(tree.size(), 10u);
  EXPECT_EQ(tree.back().caption, "&Выход");
  // Every named row is in the tree once, separators are not, and what the
  // bar hides reads as hidden.
  int named = 0, hidden = 0;
  std::function<void(const MenuNode&)> walk = [&](const MenuNode& n) {
    EXPECT_FALSE(n.name.startsWith("MenuSB")) << n.name.toStdString();
    if (!n.name.isEmpty()) ++named;
    if (n.name == "MenuPrice") hidden += !n.visible;
    for (const MenuNode& c : n.children) walk(c);
  };
  for (const MenuNode& m : tree) walk(m);
  int rows = 0;
  for (const MenuRow& r : MainMenuRows()) rows += *r.name && r.kind != MenuKind::Separator;
  // A row left out or met twice would break this count; hidden is 1 only if MenuPrice was met once
  // and read as hidden.
  EXPECT_EQ(named, rows);
  EXPECT_EQ(hidden, 1);
}

TEST_F(MainMenuBar, InitialDebtsAreAddedOnceWithoutBlankNames) {
  open("MenuEditInitOst");
  open("MenuEditInitOst");
  // Two openings still give one set of entries. The blank name of 102 is left out and the name of
  // 103 is cut to 25 characters.
  EXPECT_EQ(texts("MenuEditInitOst"),
            (QStringList{"Общий долг по всем организациям", "", "Альфа", "Гамма и партнеры, торговы"}));
  QAction* gamma = MenuOf(*menu, "MenuEditInitOst")->actions().last();
  // The value counts from code 101, so 103 gives 2. The position among the listed names would be
  // 1, because the blank one is dropped.
  EXPECT_EQ(gamma->data().toInt(), 2);
  gamma->trigger();
  EXPECT_EQ(shown, QStringList{"TFormEdInitOst"});
  EXPECT_EQ(pendingPresets(reg.current("TFormEdInitOst"))->properties.value(0), "SelOrgCode=2");
}

TEST_F(MainMenuBar, OutsideProgramsStartByPathWithoutAShell) {
  const QString calc = executable(folder.tmp.path() + "/calc");
  const QString notExe = folder.tmp.path() + "/notes.txt";
  test::writeFile(notExe, "x");
  // A line splits at its first "=": "Путь=с=равно" gives the path "с=равно", a line without "=" is
  // all path, and one that begins with "=" has an empty name but still starts its program.
  test::writeFile(ProgListFile(7), cp::toCp1251("=" + calc + "\r\nКалькулятор=" + calc + "\r\n" + calc +
                                                "\r\nЗаметки=" + notExe + "\r\nПуть=с=равно\r\n"));
  proc::ScopedJournalLauncher launch;
  open("MenuAddProg");
  open("MenuAddProg");
  const QList<QAction*> items = MenuOf(*menu, "MenuAddProg")->actions();
  // Two entries that do not come from the file, then one for each of its five lines; the second
  // opening replaces the items and does not add to them.
  ASSERT_EQ(items.size(), 7);
  EXPECT_EQ(items[2]->text(), "");
  EXPECT_EQ(items[3]->text(), "Калькулятор");
  EXPECT_EQ(items[4]->text(), "");
  EXPECT_EQ(items[4]->toolTip(), calc);
  EXPECT_EQ(items[6]->toolTip(), "с=равно");
  for (QAction* a : items.mid(2)) a->trigger();
  ASSERT_EQ(launch.journal.journal.size(), 3);  // the two without a program do nothing
  EXPECT_EQ(launch.journal.journal[1].kind, "start");
  EXPECT_EQ(launch.journal.journal[1].path, calc);
  EXPECT_TRUE(launch.journal.journal[1].args.isEmpty());
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(MainMenuBar, FavouritesOpenTheirSourcesWindow) {
  // The section belongs to operator 7. The item numbered 1 comes first in the menu although it is
  // written second.
  test::writeFile(folder.base() + "/COMMON/menu.ini", cp::toCp1251("[Оператор7]\r\nMenuPrice=2\r\nMenuHitSale=1\r\n"));
  SetBestMenu(*menu, 7);
  EXPECT_EQ(texts("MenuBest"), (QStringList{"по товарам", "Остатки товаров на учетном счете"}));
  EXPECT_TRUE(MenuOf(*menu, "MenuBest")->menuAction()->isVisible());
  MenuOf(*menu, "MenuBest")->actions()[0]->trigger();
  EXPECT_EQ(shown, QStringList{"TFormHitSale"});
  SetBestMenu(*menu, 8);  // nobody's favourites: the menu hides
  EXPECT_FALSE(MenuOf(*menu, "MenuBest")->menuAction()->isVisible());
  // Without right 053 an operator has no favourites menu.
  menu->Hooks().right = [](int code) { return code != 53; };
  menu->Context().rightsInForce = true;
  // Operator 7 does have a section in the file, so here it is the missing right that hides the
  // menu.
  SetBestMenu(*menu, 7);
  EXPECT_FALSE(MenuOf(*menu, "MenuBest")->menuAction()->isVisible());
}

TEST_F(MainMenuBar, ProgramListEditorKeepsItsCopyUntilSaved) {
  const QString a = executable(folder.tmp.path() + "/a"), b = executable(folder.tmp.path() + "/b");
  TFormAddDelProg w;
  w.FormShow();
  EXPECT_EQ(w.ListBoxProg->count(), 0);
  w.EdName->setText(" ");
  w.EdPath->setText(a);
  w.ButAddClick();  // a blank name: nothing
  w.EdName->setText("Альфа");
  w.EdPath->setText(folder.tmp.path() + "/missing");
  w.ButAddClick();  // no such program: nothing
  w.EdPath->setText(a);
  w.ButAddClick();
  w.EdName->setText("Бета");
  w.EdPath->setText(b);
  w.ButAddClick();
  EXPECT_EQ(w.List.lines, (QStringList{"Альфа=" + a, "Бета=" + b}));
  // Both additions live in w.List only; the operator's file does not exist until ButSaveClick.
  EXPECT_FALSE(QFile::exists(ProgListFile(7)));
  w.ListBoxProg->setCurrentRow(1);
  w.SBDownClick();  // the last line does not move down
  // The selection follows the moved line to row 0. Were it left on row 1, the next SBUpClick would
  // swap the two lines back.
  w.SBUpClick();
  EXPECT_EQ(w.List.lines, (QStringList{"Бета=" + b, "Альфа=" + a}));
  w.SBUpClick();  // nor the first up
  EXPECT_EQ(w.List.lines.first(), "Бета=" + b);
  w.ListBoxProg->setCurrentRow(1);
  w.ListBoxProgClick();
  EXPECT_EQ(w.EdName->text(), "Альфа");
  EXPECT_EQ(w.EdPath->text(), a);
  // Deleting asks first, so the answer has to be queued before the click.
  msgs.rec.queueAnswer(MsgResult::Yes);
  w.ButDelClick();
  EXPECT_EQ(w.List.lines, QStringList{"Бета=" + b});
  w.ButSaveClick();
  EXPECT_EQ(ReadProgList(ProgListFile(7)), QStringList{"Бета=" + b});
  TProgList l;
  EXPECT_EQ(l.Down(-1), -1);  // nothing selected
}

TEST(MainMenuBarReal, ToolsOfTheMenuOpenTheirRealWindows) {
  test::StoreFolder folder;
  WindowRegistry reg;
  registerShellWindows(reg);
  registerMenuWindows(reg);
  QMainWindow win;
  MenuHooks h;
  h.right = [](int) { return true; };
  TMainMenu* menu = BuildMainMenu(win, reg, std::move(h));
  menu->Actions().at("MenuTestTL")->trigger();
  auto* tl = dynamic_cast<TFormTestTL*>(reg.current("TFormTestTL"));
  ASSERT_NE(tl, nullptr);
  EXPECT_EQ(tl->parent(), &win);
  EXPECT_TRUE(tl->isVisible());
  EXPECT_EQ(tl->windowTitle(), "Сравнение ассортимента");
  delete tl;
  // A class not built yet opens the placeholder naming it by the item's caption.
  menu->Actions().at("MenuPrice")->trigger();
  auto* p = dynamic_cast<TFormPending*>(reg.current("TFormPrice"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Text(), "Окно «Остатки товаров на учетном счете» ещё не построено в этой версии программы.");
  delete p;
  // Opened from elsewhere without a caption, it takes the menu's name.
  p = dynamic_cast<TFormPending*>(reg.create({"TFormPrice", 8, "", nullptr, {}}));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->windowTitle(), "Остатки товаров на учетном счете");
  // Created with a null owner, this window has no parent to delete it, so the test does.
  delete p;
}
