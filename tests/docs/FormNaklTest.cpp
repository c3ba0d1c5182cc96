// The sales invoice window, offscreen: opened from its menu item, a new
// invoice typed in from the goods list, the autosave copy and its recovery.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <QPlainTextEdit>
#include <QTimer>
#include "DocsFixture.h"
#include "MenuOpen.h"
#include "base/NumberText.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/ui/DocsWindows.h"
#include "docs/invoices/ui/FormNakl.h"
#include "docs/SaleDF.h"
#include "docs/invoices/ui/FormSaleDF.h"
#include "docs/ui/InfoBoxWarn.h"
#include "goods/ui/lists/FormSaleGr.h"
#include "goods/ui/lists/GoodsChoiceWindows.h"
#include "store/NamedLists.h"
#include <QListWidget>
#include "goods/GoodsCardChoice.h"
#include "goods/RecPos.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"
#include "store/StockRecords.h"
#include "store/ui/FormInf.h"
#include "common/ui/windows/SmallDialogs.h"
#include <QTextEdit>
#include "support/TestUtil.h"

namespace lmw::test {

// Drives the sales invoice window by keys, menu items and dialogs, then checks its controls, its
// document object and the files it wrote. The fixture starts from two goods and invoices 1 and 2,
// so a new invoice gets number 3. A typed invoice goes one way: F1 starts editing, the goods page
// takes the quantities, switching to the lines page turns them into lines, F3 saves and F10 posts.
// Windows opened through the fixture are kept in a shared list and deleted before the base fixture
// is torn down. Modal dialogs are answered by a timer queued before the key or menu item that
// opens them.
class FormNaklWindow : public DocsFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;

  void SetUp() override {
    DocsFile::SetUp();
    globals().AutoSave = true;
    globals().IntAutoSave = 60;
    globals().UseCode = true;
    writeGoods({{1012, QStringLiteral("Пиво светлое"), 100, 55.5, 12}, {1013, QStringLiteral("Вода"), 5, 20}});
    writeInvoice(1, {line(1013, QStringLiteral("Вода"), 1, 20)});
    writeInvoice(2, {line(1013, QStringLiteral("Вода"), 2, 20)});
    registerDocsWindows(reg);
  }
  void TearDown() override {
    // The list holds QPointers, which turn null when a test has deleted its window itself, so
    // nothing is deleted twice. The windows go before the base fixture's own teardown.
    for (auto& w : shown)
      if (w) delete w.data();
    DocsFile::TearDown();
  }
  TFormNakl* openFromMenu() {
    return OpenFromMenu<TFormNakl>(reg, mainWin, shown, QStringLiteral("MenuNaklad"),
                                   QStringLiteral("Расходные накладные"));
  }
  // Another window of the class, as a second click would make it.
  TFormNakl* openAnother() {
    // The cast gives null when the registry returns no window or one of another class, and then
    // nothing is added to the list. Callers check for it.
    auto* w = dynamic_cast<TFormNakl*>(reg.create({QStringLiteral("TFormNakl"), 7, QString(), &mainWin, {}}));
    if (w) {
      shown.push_back(w);
      w->show();
    }
    return w;
  }
  static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
  // A new invoice with 4 of goods 1012 typed into the goods list.
  static bool typeFourBeers(TFormNakl* w) {
    key(w, Qt::Key_F1);
    // The page switch loads the goods list, so it has to come before any typing into the grid.
    w->PCDoc->setCurrentWidget(w->BazaSheet);
    w->StGBaza->setFocus();
    w->StGBaza->SetCol(1);
    QTest::keyClicks(w->StGBaza, QStringLiteral("01012"));
    w->StGBaza->SetCol(7);
    // The digit typed on the quantity column opens the cell editor and becomes its first
    // character. Return must then go to the editor, not to the grid, to store the 4.
    QTest::keyClick(w->StGBaza, Qt::Key_4);
    if (!w->StGBaza->Editor()) return false;
    key(w->StGBaza->Editor(), Qt::Key_Return);
    // The line exists only after the goods page is left, so the count is taken after this switch.
    w->PCDoc->setCurrentWidget(w->BodySheet);
    return w->StGBody->Count() == 1;
  }
};

TEST_F(FormNaklWindow, MenuItemOpensTheWindowAndANewInvoiceIsTypedIn) {
  TFormNakl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Расходные накладные"));
  EXPECT_EQ(w->objectName(), QStringLiteral("FormNakl"));
  EXPECT_FALSE(w->BitBtnSave->isEnabled());
  TNakl& n = w->Nakl();

  key(w, Qt::Key_F1);  // a new invoice after the last one, with the defaults
  ASSERT_TRUE(n.FEdit);
  // The fixture wrote invoices 1 and 2, so the next free number is 3.
  EXPECT_EQ(w->EditNum->text(), QStringLiteral("3"));
  EXPECT_EQ(w->MaskEditData->text(), QStringLiteral("15.03.24"));
  EXPECT_TRUE(w->BitBtnSave->isEnabled());
  EXPECT_TRUE(w->TimerAS.isActive());
  // The interval setting is in seconds and the timer's in milliseconds: 60 gives 60000.
  EXPECT_EQ(w->TimerAS.interval(), 60000);

  w->PCDoc->setCurrentWidget(w->BazaSheet);  // leaving the header loads the goods list
  ASSERT_EQ(w->StGBaza->Count(), 2);
  w->StGBaza->setFocus();
  w->StGBaza->SetCol(1);
  QTest::keyClicks(w->StGBaza, QStringLiteral("00012"));  // no match: code 12 is "01012"
  EXPECT_TRUE(n.FlagFindError);
  // Return separates the two searches, so that the second code is typed afresh and not added to
  // the failed one.
  key(w->StGBaza, Qt::Key_Return);
  QTest::keyClicks(w->StGBaza, QStringLiteral("01012"));
  ASSERT_EQ(w->StGBaza->SelAs<TBzElem>()->b.model(), 1012);

  w->CBoxMP->setChecked(true);  // quantities in packages of 12
  w->StGBaza->SetCol(7);
  QTest::keyClick(w->StGBaza, Qt::Key_2);
  ASSERT_NE(w->StGBaza->Editor(), nullptr);
  key(w->StGBaza->Editor(), Qt::Key_Return);
  // The mark is kept in pieces even when packages are typed: 2 packages of 12 give 24.
  EXPECT_EQ(w->StGBaza->SelAs<TBzElem>()->KolSel, 24);

  w->PCDoc->setCurrentWidget(w->BodySheet);  // leaving the goods list makes the line
  ASSERT_EQ(w->StGBody->Count(), 1);
  EXPECT_EQ(w->StGBody->As<TNkElem>(0)->tl.kol(), 24);
  EXPECT_EQ(w->StGBody->As<TNkElem>(0)->tl.czg(), 55.5);
  EXPECT_TRUE(w->StatusPanel1->text().contains(QStringLiteral("Сумма накладной")));

  globals().UseOptCen = true;  // F12 shows the sums
  QString info, infoCaption;
  // F12 opens a modal box that holds up the key call until it is closed. The zero timer has to be
  // queued first; it fires inside the box's own event loop, copies the text and accepts the box.
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<TFormInf*>(QApplication::activeModalWidget())) {
      infoCaption = box->windowTitle();
      info = box->MemoInf->toPlainText();
      box->accept();
    }
  });
  key(w, Qt::Key_F12);
  EXPECT_EQ(infoCaption, QStringLiteral("Информация"));
  // The text box shows the group separator as a plain blank.
  QString firstLine = QStringLiteral("Розничная сумма  ") + FmtNumN(9, 2, 24 * 55.5);
  firstLine.replace(QChar(0xA0), QLatin1Char(' '));
  // Only the first line of the box is compared: 24 pieces at 55.50 make 1332.00, formatted by the
  // same function the expected text uses.
  EXPECT_EQ(info.split(QLatin1Char('\n')).value(0), firstLine);

  // The autosave tick writes this window's copy byte for byte.
  w->Nakl().TimerASTimer();
  // The tick was called directly, so the test need not wait a minute for the timer.
  const QByteArray head = readFile(n.AutoSaveHeaderPath());
  const QByteArray lines = readFile(n.AutoSaveLinesPath());
  // The sizes are asserted before the contents because the copy into a header record further down
  // reads 370 bytes without a check of its own. One line takes 1218 bytes, so the lines file also
  // shows that there is exactly one.
  ASSERT_EQ(head.size(), 370);
  ASSERT_EQ(lines.size(), 1218);
  EXPECT_EQ(head, QByteArray(reinterpret_cast<const char*>(n.zn.data()), 370));
  EXPECT_EQ(lines, QByteArray(reinterpret_cast<const char*>(w->StGBody->As<TNkElem>(0)->tl.data()), 1218));
  Naklad_1 saved;
  std::memcpy(saved.data(), head.constData(), 370);
  EXPECT_EQ(saved.n(), 3);

  // Closing while editing asks; No keeps the window.
  boxes.rec.queueAnswer(MsgResult::No);
  // The answer No was queued beforehand; close() then returns false and the invoice stays in
  // editing.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  // A second window open meanwhile keeps its own copy.
  TFormNakl* other = openAnother();
  ASSERT_NE(other, nullptr);
  // The first window still holds the plain name, so the second gets a suffix.
  EXPECT_EQ(other->objectName(), QStringLiteral("FormNakl_1"));
  EXPECT_FALSE(other->Nakl().FEdit);
  EXPECT_EQ(readFile(n.AutoSaveHeaderPath()).size(), 370);
  // The program is killed: the window goes without emptying its copy, and
  // a new window reopens the invoice in editing.
  const QString name = w->objectName();
  // Deleting skips close(), so no question is asked and the copy stays on disk. The name was saved
  // first because w, and n which refers into it, must not be used from here on.
  delete w;
  TFormNakl* again = openAnother();
  ASSERT_NE(again, nullptr);
  // The freed name is given out again, and the recovered invoice 3 appears in the window that
  // bears it.
  EXPECT_EQ(again->objectName(), name);
  EXPECT_TRUE(again->Nakl().FEdit);
  EXPECT_EQ(again->EditNum->text(), QStringLiteral("3"));
  ASSERT_EQ(again->StGBody->Count(), 1);
  EXPECT_EQ(again->StGBody->As<TNkElem>(0)->tl.kol(), 24);
}

TEST_F(FormNaklWindow, PagesAndKeysWhileViewing) {
  TFormNakl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  // The second argument is the invoice number. Find loads the document and RefreshGrids brings the
  // controls into line with it.
  w->Nakl().Find(3, 1);
  w->RefreshGrids();
  EXPECT_EQ(w->EditNum->text(), QStringLiteral("1"));
  // PageUp goes towards the higher number, from 1 to 2, and PageDown back.
  key(w, Qt::Key_PageUp);
  EXPECT_EQ(w->EditNum->text(), QStringLiteral("2"));
  key(w, Qt::Key_PageDown);
  EXPECT_EQ(w->EditNum->text(), QStringLiteral("1"));
  EXPECT_EQ(w->LabFlag2->text(), QStringLiteral("Документ записан"));
  // F3 with the save button disabled does nothing.
  const int before = boxes.rec.journal.size();
  key(w, Qt::Key_F3);
  EXPECT_EQ(boxes.rec.journal.size(), before);
  // F9 with the reserve button disabled does nothing either.
  key(w, Qt::Key_F9);
  EXPECT_EQ(boxes.rec.journal.size(), before);
  // Alt+F11 twice restores the geometry and the 70-pixel panel.
  const QRect g = w->geometry();
  QTest::keyClick(w, Qt::Key_F11, Qt::AltModifier);
  EXPECT_EQ(w->PanelDoc->height(), 0);
  QTest::keyClick(w, Qt::Key_F11, Qt::AltModifier);
  EXPECT_EQ(w->PanelDoc->height(), 70);
  // Only the size is compared; the window's position may differ.
  EXPECT_EQ(w->geometry().size(), g.size());
  // Closing a window that only views asks nothing.
  EXPECT_TRUE(w->close());
  EXPECT_EQ(boxes.rec.journal.size(), before);
}

TEST_F(FormNaklWindow, NameSearchBoxAndKeysWhileEditing) {
  TFormNakl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  // With codes switched off, column 1 is searched by name. The setting is changed before the goods
  // page is loaded.
  globals().UseCode = false;
  key(w, Qt::Key_F1);
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  ASSERT_EQ(w->StGBaza->Count(), 2);
  w->StGBaza->setFocus();
  w->StGBaza->SetCol(1);
  QTest::keyClick(w->StGBaza, Qt::Key_Asterisk);
  ASSERT_TRUE(w->ComBoxFind->isVisible());
  w->ComBoxFind->setEditText(QStringLiteral("в"));
  EXPECT_EQ(w->ComBoxFind->count(), 0);  // one character lists nothing
  // The match ignores case and may lie inside a word: "ВЕТ" is found in "светлое" but not in
  // "Вода", which leaves one row.
  w->ComBoxFind->setEditText(QStringLiteral("ВЕТ"));
  ASSERT_EQ(w->ComBoxFind->count(), 1);
  // Qt sends activated only for a user's choice, not for a change made from code, so the signal is
  // emitted by hand.
  emit w->ComBoxFind->activated(0);
  EXPECT_FALSE(w->ComBoxFind->isVisible());
  EXPECT_EQ(w->StGBaza->SelAs<TBzElem>()->b.model(), 1012);
  // PageUp and PageDown while editing do nothing.
  const QString num = w->EditNum->text();
  key(w, Qt::Key_PageDown);
  EXPECT_EQ(w->EditNum->text(), num);
  EXPECT_TRUE(w->Nakl().FEdit);
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(FormNaklWindow, F3SavesAndF10PostsTheTypedInvoice) {
  TFormNakl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  key(w, Qt::Key_F1);
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  ASSERT_EQ(w->StGBaza->Count(), 2);
  w->StGBaza->setFocus();
  w->StGBaza->SetCol(1);
  QTest::keyClicks(w->StGBaza, QStringLiteral("01012"));
  w->StGBaza->SetCol(7);
  QTest::keyClick(w->StGBaza, Qt::Key_4);
  ASSERT_NE(w->StGBaza->Editor(), nullptr);
  key(w->StGBaza->Editor(), Qt::Key_Return);
  w->PCDoc->setCurrentWidget(w->BodySheet);
  ASSERT_EQ(w->StGBody->Count(), 1);

  key(w, Qt::Key_F3);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  // Two invoices from the fixture and the new one make three headers. Records count from 0 here,
  // so the new one is at index 2.
  ASSERT_EQ(hz.count(), 3);
  EXPECT_EQ(hz.read(2).n(), 3);
  EXPECT_TRUE(hz.read(2).f2());
  // The file is closed before F10 and opened again afterwards, so the second reading shows what
  // posting wrote.
  hz.close();
  EXPECT_FALSE(w->BitBtnSave->isEnabled());

  key(w, Qt::Key_F10);
  EXPECT_TRUE(w->Nakl().zn.f1());
  hz.open();
  EXPECT_TRUE(hz.read(2).f1());
  hz.close();
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  // In the goods file the beer is at index 1 and the water at index 2.
  const Baz b = baza.read(1);
  baza.close();
  // The stock record is found by the key stored in the goods record: 100 in stock less the 4 sold
  // leaves 96.
  EXPECT_DOUBLE_EQ(ReadKccOpen(0, b.uk()).kol(), 96);
  bool posted = false;
  // The whole journal is searched, so other messages before or after this one do not matter.
  for (const MsgRequest& r : boxes.rec.journal) posted = posted || r.text == QStringLiteral("Сделан расход со склада.");
  EXPECT_TRUE(posted);
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(FormNaklWindow, GoodsMenuSelectsEveryGoodsWithStock) {
  TFormNakl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  key(w, Qt::Key_F1);
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  ASSERT_EQ(w->StGBaza->Count(), 2);
  QAction* selAll = nullptr;
  for (QAction* a : w->PMSale->actions())
    if (a->text() == QStringLiteral("Выбрать все товары")) selAll = a;
  ASSERT_NE(selAll, nullptr);
  // The command asks before it marks everything, so the answer is queued before the trigger.
  boxes.rec.queueAnswer(MsgResult::Yes);
  selAll->trigger();
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(w->StGBaza->As<TBzElem>(i)->KeySel);
    // Each item is marked with its full stock: 100 of the beer and 5 of the water.
    EXPECT_EQ(w->StGBaza->As<TBzElem>(i)->KolSel, w->StGBaza->As<TBzElem>(i)->b.kl());
  }
  w->PCDoc->setCurrentWidget(w->BodySheet);
  EXPECT_EQ(w->StGBody->Count(), 2);
}

namespace {
// Finds an item by its exact text among the menu's direct actions, without going into submenus.
// Gives null when there is none, so a changed caption shows up at the caller.
QAction* menuItem(QMenu* m, const QString& text) {
  for (QAction* a : m->actions())
    if (a->text() == text) return a;
  return nullptr;
}
}  // namespace

TEST_F(FormNaklWindow, GoodsCardCommandsFollowQuantityControlAndAddTheCard) {
  TFormNakl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  key(w, Qt::Key_F1);
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  ASSERT_EQ(w->StGBaza->Count(), 2);
  QAction* cardNew = menuItem(w->PMSale, QStringLiteral("Добавить новый товар"));
  QAction* cardRed = menuItem(w->PMSale, QStringLiteral("Редактировать товар"));
  ASSERT_NE(cardNew, nullptr);
  ASSERT_NE(cardRed, nullptr);
  globals().ControlKol = true;
  w->CBoxReturn->setChecked(false);
  // The menu is never really opened here. Its items are shown, hidden and enabled on this signal,
  // so it is emitted again after each change of the return box.
  emit w->PMSale->aboutToShow();
  EXPECT_FALSE(cardNew->isVisible());
  w->CBoxReturn->setChecked(true);  // returns may bring goods the list lacks
  emit w->PMSale->aboutToShow();
  EXPECT_TRUE(cardNew->isVisible());
  EXPECT_TRUE(cardRed->isEnabled());

  // Stands in for the goods card dialog: it fills the shared record that the command reads
  // afterwards and returns 1 for an accepted card. It is taken out right after the trigger so that
  // it does not reach other tests.
  goods::SetGoodsCardShower([](goods::GoodsCardKind, bool withKol) {
    EXPECT_TRUE(withKol);
    TRecPos& r = goods::RecPos();
    r.nn = 1020;
    r.name = QStringLiteral("Квас");
    r.KolSel = 4;
    r.p_c = 30;
    return 1;
  });
  cardNew->trigger();
  goods::SetGoodsCardShower(nullptr);
  ASSERT_EQ(w->StGBaza->Count(), 3);
  // The new row is looked up by its code, so the test does not depend on where the list places it.
  int added = -1;
  for (int i = 0; i < 3; ++i)
    if (w->StGBaza->As<TBzElem>(i)->b.model() == 1020) added = i;
  ASSERT_GE(added, 0);
  EXPECT_TRUE(w->StGBaza->As<TBzElem>(added)->KeySel);
  w->PCDoc->setCurrentWidget(w->BodySheet);
  ASSERT_EQ(w->StGBody->Count(), 1);
  // Quantity 4 and price 30 come from the shared record through the marked goods row into the
  // invoice line.
  EXPECT_EQ(w->StGBody->As<TNkElem>(0)->tl.kol(), 4);
  EXPECT_EQ(w->StGBody->As<TNkElem>(0)->tl.czg(), 30);
}

TEST_F(FormNaklWindow, PiecesOrPackagesItemStepsTheBox) {
  TFormNakl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  QAction* mp = menuItem(w->PMSale, QStringLiteral("Выбор в штуках или МП"));
  ASSERT_NE(mp, nullptr);
  // The item walks through the states the box allows. With two states it goes from off to on and
  // back; with three the first step from off is the partial state.
  w->CBoxMP->setTristate(false);
  w->CBoxMP->setCheckState(Qt::Unchecked);
  mp->trigger();
  EXPECT_EQ(w->CBoxMP->checkState(), Qt::Checked);
  mp->trigger();
  EXPECT_EQ(w->CBoxMP->checkState(), Qt::Unchecked);
  w->CBoxMP->setTristate(true);
  mp->trigger();
  EXPECT_EQ(w->CBoxMP->checkState(), Qt::PartiallyChecked);
}

TEST_F(FormNaklWindow, ProblemLinesOfPostingAreListedInTheInformationBox) {
  globals().ControlKol = true;
  TFormNakl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  key(w, Qt::Key_F1);
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const Baz water = baza.read(2);  // 5 in stock
  baza.close();
  ASSERT_EQ(water.model(), 1013);
  // The line is put straight into the grid, past the goods list and its quantity checks: 9 pieces
  // against 5 in stock. The grid takes ownership of it.
  w->Nakl().StGBody().Insert(
      std::make_unique<TNkElem>(TNkElem::Create01(water, 9, water.p_c(), 0, 0, 0, QString())));
  key(w, Qt::Key_F3);
  // Saving accepts the shortage; it is posting that refuses, so the invoice ends up saved but not
  // posted.
  ASSERT_TRUE(w->Nakl().zn.f2());
  QString caption, text;
  QTimer::singleShot(0, [&] {
    if (auto* box = dynamic_cast<TInfoBox*>(QApplication::activeModalWidget())) {
      caption = box->windowTitle();
      text = box->REdInfo->toPlainText();
      box->accept();
    }
  });
  key(w, Qt::Key_F10);
  EXPECT_FALSE(w->Nakl().zn.f1());
  EXPECT_EQ(caption, QStringLiteral("Ошибки и предупреждения"));
  // The text names the line by its number, counted from 1.
  EXPECT_TRUE(text.contains(QStringLiteral("строка 1"))) << text.toStdString();
}

}  // namespace lmw::test

namespace lmw::test {

// The markup of the selected goods through its own dialog: an economical
// discount of 10 % divides by 1.1; the dialog opens without the fixed sum
// but keeps the economical choice.
TEST_F(FormNaklWindow, MarkupOfSelectedGoodsThroughItsDialog) {
  TFormNakl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  key(w, Qt::Key_F1);
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  ASSERT_EQ(w->StGBaza->Count(), 2);
  boxes.rec.queueAnswer(MsgResult::Yes);
  menuItem(w->PMSale, QStringLiteral("Выбрать все товары"))->trigger();
  QAction* saleAll = menuItem(w->PMSale, QStringLiteral("Скидка/наценка выбранных товаров"));
  ASSERT_NE(saleAll, nullptr);
  bool seen = false;
  auto answer = [&](std::function<void(TFormSaleDF&)> fill) {
    // fill is captured by copy because the timer fires after answer has returned, when its
    // parameter no longer exists. The flag seen shows that the dialog really came up; without it a
    // missing dialog could pass unnoticed.
    QTimer::singleShot(0, [&, fill] {
      auto* d = dynamic_cast<TFormSaleDF*>(QApplication::activeModalWidget());
      if (!d) return;
      seen = true;
      fill(*d);
    });
  };
  answer([](TFormSaleDF& d) {
    EXPECT_FALSE(d.CBoxFixSum->isChecked());
    d.ComBoxProc->setEditText(QStringLiteral("-10"));
    d.CBoxSmartSale->setChecked(true);
    d.ButOkClick();
  });
  saleAll->trigger();
  ASSERT_TRUE(seen);
  // Prices are kept by goods code, so the order of the rows does not matter.
  std::map<double, double> price;
  for (int i = 0; i < 2; ++i) price[w->StGBaza->As<TBzElem>(i)->b.model()] = w->StGBaza->As<TBzElem>(i)->CenSel;
  // The result is rounded to two decimals: 50.4545 becomes 50.45, and for the water 18.1818
  // becomes 18.18.
  EXPECT_NEAR(price[1012], 50.45, 1e-6);  // 55.50 / 1.1
  EXPECT_NEAR(price[1013], 18.18, 1e-6);  // 20 / 1.1

  // Reopened: the fixed sum is off again, the economical choice kept; a
  // fixed sum on the current price, the only section excluding nothing.
  seen = false;
  answer([](TFormSaleDF& d) {
    EXPECT_TRUE(d.CBoxSmartSale->isChecked());
    d.CBoxFixSum->setChecked(true);
    d.ComBoxProc->setEditText(QStringLiteral("1,5"));
    // This entry works on the price already set by the first run, not on the list price: 50.45 +
    // 1.50 = 51.95 and 18.18 + 1.50 = 19.68.
    d.ComBoxCen->setCurrentIndex(2);
    d.ButOkClick();
  });
  saleAll->trigger();
  ASSERT_TRUE(seen);
  for (int i = 0; i < 2; ++i) price[w->StGBaza->As<TBzElem>(i)->b.model()] = w->StGBaza->As<TBzElem>(i)->CenSel;
  EXPECT_NEAR(price[1012], 51.95, 1e-6);
  EXPECT_NEAR(price[1013], 19.68, 1e-6);

  // Cancelled: nothing changes.
  seen = false;
  answer([](TFormSaleDF& d) {
    d.ComBoxProc->setEditText(QStringLiteral("50"));
    d.reject();
  });
  saleAll->trigger();
  ASSERT_TRUE(seen);
  // The sum of both prices is the same in either row order, and it still equals the result of the
  // second run.
  EXPECT_NEAR(w->StGBaza->As<TBzElem>(0)->CenSel + w->StGBaza->As<TBzElem>(1)->CenSel, 51.95 + 19.68, 1e-6);
}

// The dialog's own readings: the amount with either separator, sections
// that are no integer as no filter, only checked groups.
TEST_F(FormNaklWindow, MarkupDialogReadsItsControls) {
  TGrupName g;
  g.setNom(1);
  g.setKod(7);
  g.setName(QStringLiteral("Напитки"));
  // A group sits at its code less one: code 7 at index 6, code 9 at index 8. The slots left empty
  // do not appear in the dialog's list.
  namedLists().GrupNames[6] = g;
  g.setKod(9);
  g.setName(QStringLiteral("Хлеб"));
  namedLists().GrupNames[8] = g;
  TFormSaleDF d;
  // The dialog lives on the stack, so Qt must not delete it when OK closes it.
  d.setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_EQ(d.CLBoxGr->count(), 2);
  EXPECT_EQ(d.ComBoxCen->currentIndex(), 1);
  EXPECT_EQ(d.ComBoxR->currentIndex(), 4);
  // Either decimal key types the program's separator.
  globals().DecimalSeparator = QLatin1Char(',');
  d.ComBoxProc->setEditText(QString());
  // The keys are sent to the line edit because the separator is replaced as it is typed;
  // setEditText would not go through the keyboard.
  QTest::keyClicks(d.ComBoxProc->lineEdit(), QStringLiteral("7.5"));
  EXPECT_EQ(d.ComBoxProc->currentText(), QStringLiteral("7,5"));
  d.EdSelSek->setText(QStringLiteral("3"));
  d.EdSelSekNot->setText(QStringLiteral("х"));
  d.CLBoxGr->item(1)->setCheckState(Qt::Checked);  // "Хлеб"
  d.CBoxFixSum->setChecked(true);
  EXPECT_EQ(d.LabProc->text(), QStringLiteral("Сумма наценки"));
  d.ButOkClick();
  const TNakl::TSaleDFValues& v = saleDFValues();
  EXPECT_DOUBLE_EQ(v.Proc, 7.5);
  EXPECT_EQ(v.SekOnly, 3);
  // The letter is no integer, so the excluded section is read as -1, which means no filter.
  EXPECT_EQ(v.SekNot, -1);
  EXPECT_EQ(v.Groups, std::set<int>{9});
  EXPECT_TRUE(v.Fixed);
  // The name list is shared by the whole program, so the two slots are emptied again for the tests
  // that follow.
  namedLists().GrupNames[6] = TGrupName();
  namedLists().GrupNames[8] = TGrupName();
}

// The discount on the rate: today's rate less the percent, two decimals.
TEST_F(FormNaklWindow, RateDiscountDialogKeepsABadPercentOpen) {
  TFormSaleVK d;
  d.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Скидка на курс"));
  // A value other than 0 is set first, so the 0 checked below must come from the failed reading.
  saleVKProc() = 7;
  d.EdVKProc->setText(QStringLiteral("пять"));
  EXPECT_FALSE(d.ButOkClick());
  EXPECT_EQ(d.EdVKProc->text(), QStringLiteral("0"));  // the percent left is 0, and shown so
  EXPECT_DOUBLE_EQ(saleVKProc(), 0);
  d.EdVKProc->setText(QStringLiteral("2,5"));
  EXPECT_TRUE(d.ButOkClick());
  EXPECT_DOUBLE_EQ(saleVKProc(), 2.5);
}

}  // namespace lmw::test

namespace lmw::test {

// The markup by goods groups through the goods subsystem's group dialog:
// each selected item takes its group's markup at the dialog's rounding.
TEST_F(FormNaklWindow, MarkupByGoodsGroupsThroughTheGroupDialog) {
  shell::WindowRegistry& global = shell::windowRegistry();
  // The group dialog is looked up in the program-wide registry, not in the fixture's own. The
  // check keeps the class from being registered twice when another test has already done it.
  if (!global.has(QStringLiteral("TFormSaleGr"))) goods::registerGoodsChoiceWindows(global);
  TFormNakl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  key(w, Qt::Key_F1);
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  boxes.rec.queueAnswer(MsgResult::Yes);
  menuItem(w->PMSale, QStringLiteral("Выбрать все товары"))->trigger();
  // Every group gets a markup of 10 percent, whatever its code, so no group data is needed.
  w->Nakl().FindGrSale = [](int32_t) { return 10.0; };
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<goods::TFormSaleGr*>(QApplication::activeModalWidget());
    if (!d) return;
    seen = true;
    d->ComBoxCen->setCurrentIndex(1);
    d->ComBoxR->setCurrentIndex(1);  // "до 1 рубля"
    d->ButRunClick();
  });
  menuItem(w->PMSale, QStringLiteral("Скидка/наценка по товарным группам"))->trigger();
  ASSERT_TRUE(seen);
  std::map<double, double> price;
  for (int i = 0; i < 2; ++i) price[w->StGBaza->As<TBzElem>(i)->b.model()] = w->StGBaza->As<TBzElem>(i)->CenSel;
  // 55.50 with 10 percent is 61.05, rounded to 61; 20 gives 22 exactly.
  EXPECT_NEAR(price[1012], 61, 1e-6);  // 55.50 + 10 %, whole roubles
  EXPECT_NEAR(price[1013], 22, 1e-6);
  // This window belongs to the global registry and not to the fixture's list, so TearDown would
  // not delete it.
  if (QObject* d = global.current(QStringLiteral("TFormSaleGr"))) delete d;
}

}  // namespace lmw::test

namespace lmw::test {

// Warnings of the posting checks go to the warnings box: "Остановиться"
// leaves the invoice unposted, "Продолжить" posts it.
TEST_F(FormNaklWindow, MarkupWarningsInTheWarningsBox) {
  globals().FWarnProc = true;
  // Twice the purchase price is a markup of 100 percent, below the 150 set here, so the posting
  // check has something to warn about.
  globals().WarnProc = 150;  // every line sells at twice its purchase price
  TFormNakl* w = openFromMenu();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(typeFourBeers(w));
  key(w, Qt::Key_F3);
  ASSERT_TRUE(w->Nakl().zn.f2());
  QString shown;
  auto answer = [&](bool go) {
    // go is captured by copy, as the timer fires after answer has returned.
    QTimer::singleShot(0, [&, go] {
      auto* box = dynamic_cast<TInfoBoxWarn*>(QApplication::activeModalWidget());
      if (!box) return;
      shown = box->REdInfo->toPlainText();
      (go ? box->ButOk : box->ButStop)->click();
    });
  };
  answer(false);
  key(w, Qt::Key_F10);
  EXPECT_TRUE(shown.contains(QStringLiteral("------------  строка 1 "))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("меньше минимально допустимой")));
  EXPECT_FALSE(w->Nakl().zn.f1());
  // Cleared so that the text found after the second F10 can only come from a second box: stopping
  // did not silence the warning.
  shown.clear();
  answer(true);
  key(w, Qt::Key_F10);
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_TRUE(w->Nakl().zn.f1());
}

}  // namespace lmw::test
