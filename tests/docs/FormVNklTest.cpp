// The transfer window, offscreen: opened from its menu item, a transfer typed
// in from the goods list, saved and posted with its buttons.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "DocsFixture.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/transfers/ui/FormVNkl.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Takes a transfer through its whole life in the window: started with a key, filled from the goods
// list, stored, posted and opened again, with the stock read from the files to prove the posting.
// The window is opened by a menu click and remembered by the show hook, and TearDown deletes it
// before the base fixture goes. Page changes matter, since leaving the header loads the goods and
// leaving the goods makes the lines. Settings that act on opening are set before openFromMenu is
// called.
class FormVNklWindow : public DocsFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;

  void SetUp() override {
    DocsFile::SetUp();
    globals().DefShSkl = 0;
    // The goods move from account 0 to account 1, the two whose stock is compared after posting.
    globals().DefShSkl2 = 1;
    globals().ControlKol = true;
    source.add(1, QStringLiteral("Магазин"));
    writeGoods({{1012, QStringLiteral("Пиво светлое"), 100, 55.5}, {1013, QStringLiteral("Вода"), 5, 20}});
    registerTransferWindows(reg);
  }
  void TearDown() override {
    for (auto& w : shown)
      if (w) delete w.data();
    DocsFile::TearDown();
  }
  // Gives null both when nothing was shown and when the window shown last is of another type.
  TFormVNkl* openFromMenu() {
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(QStringLiteral("Внутренние накладные и акты переоценки"), &mainWin);
    a->setObjectName(QStringLiteral("MenuVNklad"));
    menu.Actions()[a->objectName()] = a;
    menu.Click(QStringLiteral("MenuVNklad"), a);
    return shown.empty() ? nullptr : dynamic_cast<TFormVNkl*>(shown.back().data());
  }
  // Finds the stock in two steps: the card's record holds the start of its block in the stock
  // file, and the account is the offset from there. The files are opened afresh on each call, so
  // the result is what the window has stored.
  Kcc stockOf(qint64 card, int account) {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    const Kcc k = kcc.read(int64_t(baza.read(card).uk()) + account);
    baza.close();
    kcc.close();
    return k;
  }
};

TEST_F(FormVNklWindow, MenuItemOpensTheWindowAndATransferIsTypedInSavedAndPosted) {
  TFormVNkl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Внутренние накладные и акты переоценки"));
  EXPECT_FALSE(w->BitBtnSave->isEnabled());
  TVNkl& v = w->VNkl();

  QTest::keyClick(w, Qt::Key_F1);
  ASSERT_TRUE(v.FEdit);
  EXPECT_EQ(w->EditNum->text(), QStringLiteral("1"));
  EXPECT_EQ(w->LabPl->text(), QStringLiteral("Магазин"));
  EXPECT_EQ(w->LabFlag1->text(), QStringLiteral("Перемещение не сделано"));
  EXPECT_EQ(w->BitBtnWork->text(), QStringLiteral("Сделать перемещение"));

  w->PCDoc->setCurrentWidget(w->BazaSheet);  // leaving the header loads the goods list
  ASSERT_EQ(w->StGBaza->Count(), 2);
  // The row is found by goods code, so the test does not depend on the order of the list; -1 means
  // the card is missing and stops the test below.
  int row = -1;
  for (int i = 0; i < w->StGBaza->Count(); ++i)
    if (w->StGBaza->As<TBzElem>(i)->b.model() == 1013) row = i;
  ASSERT_GE(row, 0);
  w->StGBaza->setFocus();
  w->StGBaza->SetRow(w->StGBaza->FixedRows() + row);
  w->StGBaza->SetCol(8);
  QTest::keyClick(w->StGBaza, Qt::Key_3);
  ASSERT_NE(w->StGBaza->Editor(), nullptr);
  QTest::keyClick(w->StGBaza->Editor(), Qt::Key_Return);
  EXPECT_EQ(w->StGBaza->As<TBzElem>(row)->KolSel, 3);
  // No price was typed, so the 20 comes from the card.
  EXPECT_EQ(w->StGBaza->As<TBzElem>(row)->CenSel, 20);

  w->PCDoc->setCurrentWidget(w->BodySheet);  // leaving the goods list makes the line
  ASSERT_EQ(w->StGBody->Count(), 1);
  EXPECT_EQ(w->StGBody->As<TNkElem>(0)->tl.kol(), 3);

  w->BitBtnSave->click();
  EXPECT_TRUE(v.zv.f2());
  // Storing leaves nothing to save, so the button goes off again as it was before the edit.
  EXPECT_FALSE(w->BitBtnSave->isEnabled());
  EXPECT_EQ(w->LabFlag2->text(), QStringLiteral("Документ записан"));
  w->BitBtnWork->click();
  EXPECT_TRUE(v.zv.f1());
  EXPECT_EQ(w->LabFlag1->text(), QStringLiteral("Перемещение сделано"));
  EXPECT_EQ(w->BitBtnWork->text(), QStringLiteral("Отменить перемещение"));
  // Card 2 had 5 in account 0; moving 3 leaves 2 there and puts 3 in account 1.
  EXPECT_EQ(stockOf(2, 0).kol(), 2);
  EXPECT_EQ(stockOf(2, 1).kol(), 3);
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.back().text, QString::fromUtf16(FindMessage(31)->text));

  // The journals open a stored document through Find (3, number).
  w->PCDoc->setCurrentWidget(w->ZagSheet);
  // A new document is begun first, so the number and the single line seen afterwards must have
  // been brought in by Find.
  QTest::keyClick(w, Qt::Key_F1);
  ASSERT_TRUE(v.FEdit);
  v.ButtonStatus(0);
  ASSERT_TRUE(QMetaObject::invokeMethod(w, "Find", Qt::DirectConnection, Q_ARG(int, 3), Q_ARG(int, 1)));
  EXPECT_EQ(w->EditNum->text(), QStringLiteral("1"));
  EXPECT_EQ(w->StGBody->Count(), 1);
}

TEST_F(FormVNklWindow, AnInterruptedEditIsRestoredWhenTheWindowIsShown) {
  // Set before both the core and the window are made, as each of them works with the autosave in
  // this test.
  globals().AutoSave = true;
  globals().IntAutoSave = 30;
  {
    // A core without a window plays the interrupted session. Leaving the block destroys it without
    // a save, so only what AutoSave kept can reach the window opened next.
    TVNkl v(QStringLiteral("FormVNkl"));
    v.CreateCore();
    v.RedNew();
    Baz b;
    b.setModel(1013);
    b.setName(QStringLiteral("Вода"));
    b.setP_c(20);
    // The line's price 21 differs from the card's 20, so finding 21 later proves that the line
    // itself was restored and not rebuilt from the card.
    v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create04Plus(b, 2, 21, 0, 0, 0, 1, 0)));
    v.AutoSave();
  }
  TFormVNkl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->VNkl().FEdit);
  ASSERT_EQ(w->StGBody->Count(), 1);
  EXPECT_EQ(w->StGBody->As<TNkElem>(0)->tl.czg(), 21);
  EXPECT_TRUE(w->BitBtnSave->isEnabled());
  // The restored edit is itself guarded again, with the autosave timer running.
  EXPECT_TRUE(w->TimerAS.isActive());
}

TEST_F(FormVNklWindow, DefaultPriceMenuSetsTheCodeAndTheStatusText) {
  globals().VideoAddCen = true;
  TFormVNkl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  QAction* a = w->MenuAction(QStringLiteral("Дополнительная цена 9"));
  ASSERT_NE(a, nullptr);
  // One trigger must change both the core's price code and the status text, which otherwise could
  // disagree about the price in use.
  a->trigger();
  EXPECT_EQ(w->VNkl().CodeCen, 102);
  EXPECT_EQ(w->StatusPanel0->text(), QStringLiteral("ДЦ 9"));
}

}  // namespace lmw::test
