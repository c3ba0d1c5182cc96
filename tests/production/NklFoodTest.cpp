// The invoice by recipe on a data folder of the shared fixture: opened from
// its menu row, a cake picked from the finished products list and expanded
// into its flour (two batches) and sugar, a quantity that cannot be made
// given back, saved, written off and cancelled, with the cash payment; the
// checks before the write-off; both printed views. Every figure is read back
// by production.py.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ProductionFixture.h"
#include "base/text/CodePage.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "goods/GoodsCardChoice.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "model/journals/ListElems.h"
#include "model/journals/OperList.h"
#include "production/recipes/FoodStorage.h"
#include "production/recipes/NklFood.h"
#include "production/recipes/ui/FormListBz3.h"
#include "production/recipes/ui/FormNklFood.h"
#include "production/ui/ProductionWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::test {

// Declared outside the unnamed namespace because the function is defined elsewhere; inside it,
// this would declare a different function with internal linkage, and the link would fail.
void shot(QWidget* w, const QString& name);

namespace {

QJsonObject normLine(double nn, double kol, const char* name) {
  return QJsonObject{{"nn", nn}, {"kol", kol}, {"name", QString::fromUtf8(name)}};
}

// A cake of 1.5 flour and 0.5 sugar (the newest saved norm); flour in two
// batches of 4 and 10, sugar 3; the cake's own batch holds `cakes`.
QJsonObject foodBakery(double cakes = 2) {
  // The order matters: stockOf() in the tests addresses a card by its place here, so 1 is the
  // cake, 2 the flour at 2, 3 the flour at 2.5 and 4 the sugar. The third argument is the purchase
  // price, which tells the two flour batches apart.
  QJsonArray stock{card(0, "", 0, 0, {}), card(1500, "Торт", 20, 30, {{"0", cakes}}),
                   card(1011, "Мука", 2, 3, {{"0", 4}}), card(1011, "Мука", 2.5, 3, {{"0", 10}}),
                   card(1012, "Сахар", 3, 4, {{"0", 3}})};
  QJsonArray norms{QJsonObject{{"n", 1},
                               {"d", 1},
                               {"m", 3},
                               {"g", 24},
                               {"f2", 1},
                               {"f3", 1},
                               {"marker", true},
                               {"product", QJsonObject{{"nn", 1500}, {"name", "Торт"}}},
                               {"lines", QJsonArray{normLine(1011, 1.5, "Мука"), normLine(1012, 0.5, "Сахар")}}}};
  // The opening balance equals the current stock, so the stock check starts with nothing to
  // explain and a later difference can only come from what the test did. The list price 100 is
  // what a cake gets when it is picked from the list or comes with an order.
  return QJsonObject{{"whole", true},
                     {"stock", stock},
                     {"opening", stock},
                     {"norms", norms},
                     {"foodlist", QJsonArray{QJsonObject{{"nn", 1500}, {"name", "Торт"}, {"cen1", 100}}}}};
}

// Types into a cell of the line grid as the keyboard would.
void typeCell(TStGGrid* g, int row, int col, const QString& value) {
  // The first typed character opens the cell's editor, setText then replaces its content with the
  // whole value, and Return commits it. A failed ASSERT leaves only this helper, so callers wrap
  // it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
  g->setFocus();
  g->GoToInd(row);
  g->SetCol(col);
  QTest::keyClicks(g, value.left(1));
  ASSERT_NE(g->Editor(), nullptr) << "the cell did not open for typing";
  g->Editor()->setText(value);
  QTest::keyClick(g->Editor(), Qt::Key_Return);
}

}  // namespace

class NklFood : public ProductionFile {
 protected:
  // The registry and the main window are members so that they outlive the windows opened through
  // them, which TearDown deletes first.
  shell::WindowRegistry reg;
  QWidget mainWin;
  // Guarded pointers, because a test may close a window and it may be gone by TearDown; a deleted
  // one reads as null and is skipped.
  std::vector<QPointer<QObject>> shown;

  void SetUp() override {
    ProductionFile::SetUp();
    globals().AutoBl = globals().AutoBQ = false;
    globals().ControlNac = false;
    registerProductionWindows(reg);
  }
  void TearDown() override {
    // The windows go before the base class takes down the data folder and the globals they work
    // with.
    for (auto& w : shown)
      if (w) delete w.data();
    globals().FlagSQL = false;
    globals().AutoBl = globals().AutoBQ = false;
    ProductionFile::TearDown();
  }
  QObject* openFromMenu() {
    shell::MenuHooks h;
    // The menu's own right check always passes, so a test about rights sees only what the window
    // itself allows.
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(QStringLiteral("Расходные накладные по калькуляции"), &mainWin);
    a->setObjectName(QStringLiteral("MenuNklFood"));
    menu.Actions()[a->objectName()] = a;
    // The show hook adds to the list when a window is opened. If the size is unchanged after the
    // click, the menu row opened nothing and the result is null.
    const size_t before = shown.size();
    menu.Click(a->objectName(), a);
    return shown.size() == before ? nullptr : shown.back().data();
  }
  // A new invoice of the core with the goods list of account 0 loaded.
  void startNew(TNklFood& d) {
    // The order is fixed: RedNew starts the header, and leaving the header page loads the goods
    // list that AddFood takes raw materials from.
    d.RedNew();
    d.ZagSheetExit();
    ASSERT_GT(d.StGBaza().Count(), 0);
  }
  // Counts the message boxes whose text is that of the catalogue message with this code. The
  // journal grows through the whole test, so the count covers everything since it was last
  // cleared, not just the latest click.
  int said(int code) const {
    int n = 0;
    const MessageEntry* e = FindMessage(code);
    const QString text = e ? QString::fromUtf16(e->text) : QString();
    for (const MsgRequest& r : boxes.rec.journal)
      if (r.text == text) ++n;
    return n;
  }
};

TEST_F(NklFood, TheMenuRowSellsACakeWhoseFlourSpansTwoBatchesAndWritesOffOnlyTheRawMaterials) {
  writeStore(foodBakery());
  auto* w = dynamic_cast<TFormNklFood*>(openFromMenu());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Расходные накладные по калькуляции"));
  EXPECT_FALSE(w->PCDoc->isTabVisible(w->PCDoc->indexOf(w->BazaSheet)));
  TNklFood& d = w->Food();
  w->BitBtnNewClick();
  EXPECT_EQ(d.zn.n(), 1);
  EXPECT_EQ(d.zn.kod(), 1001);
  EXPECT_TRUE(w->LabPl->text().isEmpty());
  // Leaving the header loads the goods list of the issuing account.
  w->PCDoc->setCurrentWidget(w->BodySheet);
  // The store has five cards; the list holds the four goods and leaves out the account's own card.
  ASSERT_EQ(d.StGBaza().Count(), 4);

  // "Добавить": the cake from the finished products list at its price.
  bool chose = false;
  // The trigger below comes back only after a product has been chosen, so the choice is queued
  // first and runs while the list is open. The flag shows that it really ran and found the cake.
  QTimer::singleShot(0, [&] {
    TFormListBz3& p = w->FormLFood();
    for (int i = 0; i < p.StGColBaza->Count(); ++i)
      if (p.Item(i)->b.model() == 1500) {
        p.StGColBaza->GoToInd(i);
        chose = true;
      }
    p.ButSelClick();
  });
  w->MenuIns->trigger();
  EXPECT_TRUE(chose);
  ASSERT_EQ(d.StGBody().Count(), 3);  // cake, flour 1.5, sugar 0.5

  // Seven cakes need sugar 3.5 of 3: the message, and the cake keeps its one.
  TStGGrid* g = w->StGBody;
  // Flour would do: 7 × 1.5 = 10.5 of 14. Sugar is short by 3.5 - 3 = 0.5, and that is the figure
  // in the message. The whole change is refused, so the quantity goes back to 1 and the three
  // lines stay.
  ASSERT_NO_FATAL_FAILURE(typeCell(g, 0, 2, QStringLiteral("7")));
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_EQ(boxes.rec.journal.back().caption, QStringLiteral("Ошибка ! Недостаточно сырья для изготовления продукции."));
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("1012  Сахар  ") + FmtKolType(4, 2, QStringLiteral("f"), 0.5));
  ASSERT_EQ(d.StGBody().Count(), 3);
  EXPECT_EQ(d.BodyItem(0)->tl.kol(), 1);

  // Four cakes: flour 6 of the two batches in list order, the first emptied.
  ASSERT_NO_FATAL_FAILURE(typeCell(g, 0, 2, QStringLiteral("4")));
  ASSERT_EQ(d.StGBody().Count(), 4);
  std::vector<const TBzElem*> flour;
  for (int i = 0; i < d.StGBaza().Count(); ++i)
    if (d.BazaItem(i)->b.model() == 1011) flour.push_back(d.BazaItem(i));
  ASSERT_EQ(flour.size(), 2u);
  const double first = flour[0]->b.z_c() == 2 ? 4 : 10;  // the first batch's stock
  // The goods list in memory already shows what the typed lines take, though the store doesn't
  // change until the write-off. With the batch of 4 first, 4 and 2 are taken and 8 of the other 10
  // remain.
  EXPECT_EQ(flour[0]->b.kl(), 0);
  EXPECT_EQ(flour[1]->b.kl(), 14 - first - (6 - first));
  const struct {
    double nn, kol, czg;
    bool food;
  } want[] = {{1500, 4, 100, true}, {1011, first, flour[0]->b.z_c(), false},
              {1011, 6 - first, flour[1]->b.z_c(), false}, {1012, 2, 3, false}};
  for (const auto& x : want) {
    bool found = false;
    for (int i = 0; i < 4; ++i) {
      const Prihod_2& t = d.BodyItem(i)->tl;
      if (t.nn() == x.nn && t.kol() == x.kol && t.czg() == x.czg && IsFoodStr(t) == x.food && t.tvUID() == 1500)
        found = true;
    }
    EXPECT_TRUE(found) << x.nn << " " << x.kol;
  }
  EXPECT_TRUE(IsFoodStr(d.BodyItem(0)->tl));
  // Cells takes the column first and counts the heading as row 0, so (3, 1) is the cake's price
  // and (3, 2) the blank price of a raw material. BodyCellEditable counts lines without the
  // heading, so there (3, 1) means the first raw material.
  EXPECT_EQ(g->Cells(3, 1).trimmed(), FmtNumN(12, globals().DigCen, 100).trimmed());
  EXPECT_TRUE(g->Cells(3, 2).trimmed().isEmpty());
  // Only the product counts towards the sum: 4 × 100 = 400. Adding the raw materials would charge
  // for them twice.
  EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral(" Сумма накладной ") + FmtNumN(4, 2, 400));
  // The price of a raw material cannot be typed.
  EXPECT_FALSE(d.BodyCellEditable(3, 1));
  shot(w, QStringLiteral("nklfood-lines"));

  // "Запись", "Сделать расход".
  w->BitBtnSaveClick();
  ASSERT_TRUE(d.zn.f2());
  EXPECT_EQ(w->LabFlag2->text(), QStringLiteral("Документ записан"));
  w->BitBtnWorkClick();
  EXPECT_TRUE(d.zn.f1());
  EXPECT_EQ(said(21), 1);
  EXPECT_EQ(w->LabFlag1->text(), QStringLiteral("Расход сделан"));
  EXPECT_EQ(w->BitBtnWork->text(), QStringLiteral("Отменить расход"));
  QJsonObject o = oracle();
  EXPECT_EQ(stockOf(o, 1, 0), 2);  // the cake's own batch does not move
  // Flour 14 - 6 = 8 over both batches, and sugar 3 - 2 = 1. One flour batch must be empty, as the
  // typed lines had it.
  EXPECT_EQ(stockOf(o, 2, 0) + stockOf(o, 3, 0), 8);
  EXPECT_TRUE(stockOf(o, 2, 0) == 0 || stockOf(o, 3, 0) == 0);
  EXPECT_EQ(stockOf(o, 4, 0), 1);
  QJsonArray food = o["food"].toArray();
  ASSERT_EQ(food.size(), 1);
  EXPECT_EQ(food[0].toObject()["f1"].toInt(), 1);
  EXPECT_EQ(food[0].toObject()["marker"].toObject()["nn"].toDouble(), -1);
  EXPECT_EQ(food[0].toObject()["lines"].toArray().size(), 4);
  // The stock check books the invoice's raw materials as the store has them.
  EXPECT_EQ(differing(), 0);

  // The standard view: the product row, or every row expanded.
  w->PCDoc->setCurrentWidget(w->PrintSheet);
  // Turning to the print page has built the text from the invoice as it stands, so nothing else
  // has to be clicked first.
  QString text = w->MemoDoc->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral(" Накладная N 1        Дата 15.03.24"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("  1 Торт"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("  2 Мука"))) << text.toStdString();
  EXPECT_TRUE(QFile::exists(globals().DirTemp + QStringLiteral("/nk_food-FormNklFood.txt")));
  w->CBoxVid->click();
  text = w->MemoDoc->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("  4 Сахар"))) << text.toStdString();
  shot(w, QStringLiteral("nklfood-print"));

  // Cancelled: the raw materials come back.
  w->BitBtnWorkClick();
  EXPECT_FALSE(d.zn.f1());
  EXPECT_EQ(said(20), 1);
  o = oracle();
  EXPECT_EQ(stockOf(o, 2, 0), 4);
  EXPECT_EQ(stockOf(o, 3, 0), 10);
  EXPECT_EQ(stockOf(o, 4, 0), 3);
  EXPECT_EQ(differing(), 0);
}

TEST_F(NklFood, AnOperatorWithTheViewRightOnlyCannotStartEditOrWriteOff) {
  writeStore(foodBakery());
  globals().FlagVideoS = true;
  const struct {
    std::vector<int> rights;
    bool may;
  } cases[] = {{{61}, false}, {{60, 61}, true}, {{60}, true}};
  for (const auto& c : cases) {
    // Right r is the character at place r counted from 1, hence the index r - 1. Right 60 alone
    // enables the three buttons; 61 alone leaves them disabled.
    QString dop(255, QLatin1Char('0'));
    for (int r : c.rights) dop[r - 1] = QLatin1Char('1');
    TProt p;
    p.setKod(5);
    p.setName(QStringLiteral("Оператор"));
    p.setDopUR(dop);
    operList().Clear();
    operList().Add(TOperElem::CreateNew(p));
    // The code must match the operator put in the list above, and both must be set before the
    // window is opened. The globals are put back at the end because later tests use them too.
    globals().CurOperCode = 5;
    auto* w = dynamic_cast<TFormNklFood*>(openFromMenu());
    ASSERT_NE(w, nullptr);
    for (QPushButton* b : {w->BitBtnNew, w->BitBtnEdit, w->BitBtnWork})
      EXPECT_EQ(b->isEnabled(), c.may) << c.rights.size() << b->objectName().toStdString();
    w->close();
  }
  operList().Clear();
  globals().FlagVideoS = false;
  globals().CurOperCode = 3;
}

TEST_F(NklFood, TheDatabaseModeRowTellsThatTheOperationIsNotThere) {
  writeStore(foodBakery());
  globals().FlagSQL = true;
  // In database mode the row shows message 300 and never reaches the show hook, which is what the
  // null result means.
  EXPECT_EQ(openFromMenu(), nullptr);
  EXPECT_EQ(said(300), 1);
}

TEST_F(NklFood, AFoundInvoiceIsExpandedAgainWhenEditedAndASupersededNumberIsNotFound) {
  writeStore(foodBakery());
  TNklFood d(QStringLiteral("FormNklFood"));
  d.InitVideoParam();
  ASSERT_NO_FATAL_FAILURE(startNew(d));
  // Two cakes take flour 2 × 1.5 = 3, which fits into either batch, so the body has one flour line
  // and three lines in all.
  ASSERT_TRUE(d.AddFood(1500, 100, 2));
  d.SaveClick();
  ASSERT_TRUE(d.zn.f2());
  TNklFood e(QStringLiteral("FormNklFood2"));
  e.Find(3, 1);
  ASSERT_EQ(e.StGBody().Count(), 3);  // the cake, flour 3, sugar 1
  EXPECT_TRUE(e.zn.f2());
  EXPECT_EQ(e.SumFood(), 200);
  // Editing clears the saved mark, so the invoice has to be saved again. The sum stays 200, since
  // expanding afresh must keep the product's price and quantity.
  e.Red();
  EXPECT_FALSE(e.zn.f2());
  // Expanded again against the goods list loaded anew.
  ASSERT_EQ(e.StGBody().Count(), 3);
  EXPECT_EQ(e.SumFood(), 200);
  // Saved again under number 1 (rewritten): the old header is superseded.
  e.chooseSave = [](bool rewrite) {
    EXPECT_TRUE(rewrite);
    return 1;
  };
  e.SaveClick();
  ASSERT_TRUE(e.zn.f2());
  const QJsonArray food = oracle()["food"].toArray();
  ASSERT_EQ(food.size(), 2);
  // Rewriting does not replace the record: the old header stays in the file with number -1 and the
  // new one follows it. That is why looking for -1 must find nothing, or a superseded invoice
  // could be opened.
  EXPECT_EQ(food[0].toObject()["n"].toInt(), -1);
  EXPECT_EQ(food[1].toObject()["n"].toInt(), 1);
  TNklFood f(QStringLiteral("FormNklFood3"));
  f.Find(3, 1);
  EXPECT_EQ(f.StGBody().Count(), 3);
  TNklFood none(QStringLiteral("FormNklFood4"));
  none.Find(3, -1);
  none.Find(3, 2);
  EXPECT_EQ(none.StGBody().Count(), 0);
}

TEST_F(NklFood, AStoredInvoiceMarkedF3IsNotOfferedForRewritingAndTheNextNumberIsTaken) {
  writeStore(foodBakery());
  {
    // Records are written only under the write lock. The inner block releases it before the
    // invoice starts its own work on the store.
    FlatStoreLocker lock(FlatLockWrite);
    for (int n : {1, 5}) {
      Naklad_1 z;
      z.setN(n);
      z.setF2(true);
      z.setF3(n == 1);
      std::vector<Prihod_2> none;
      ASSERT_TRUE(foodStorage().Write(z, none));
    }
  }
  TNklFood d(QStringLiteral("FormNklFood"));
  ASSERT_NO_FATAL_FAILURE(startNew(d));
  // The gap between 1 and 5 isn't filled: 5 + 1 = 6.
  EXPECT_EQ(d.zn.n(), 6);  // the last header's number + 1
  // Number 1 is put in by hand so that saving meets the taken number. Its stored header has f3
  // set, so the question comes exactly once and without the offer to rewrite.
  d.zn.setN(1);
  ASSERT_TRUE(d.AddFood(1500, 100, 1));
  std::vector<bool> offered;
  d.chooseSave = [&](bool rewrite) {
    offered.push_back(rewrite);
    return 21;  // the next number
  };
  d.SaveClick();
  ASSERT_EQ(offered, std::vector<bool>{false});
  ASSERT_TRUE(d.zn.f2());
  EXPECT_EQ(d.zn.n(), 6);
}

TEST_F(NklFood, TheChecksBeforeTheWriteOff) {
  // A product whose own stock is negative fails under quantity control;
  // a selling price below the purchase price only with ControlNac.
  const struct {
    const char* name;
    double cakes, price;
    bool controlKol, controlNac, posts;
    const char* error;
  } cases[] = {
      {"own stock negative", -1, 100, true, false, false, "* Недостаточне количество товара на учетном счете !"},
      {"no quantity control", -1, 100, false, false, true, ""},
      {"below purchase, warned only", 2, 10, true, false, true, ""},
      {"below purchase, ControlNac", 2, 10, true, true, false, "*  Продажная цена меньше закупочной !"},
      {"negative price", 2, -1, true, false, false, "* Продажная цена меньше нуля !"},
  };
  for (const auto& c : cases) {
    // Each case starts from a new store and an empty journal, so the counts of message 25 and the
    // stock figures belong to this case alone.
    writeStore(foodBakery(c.cakes));
    globals().ControlKol = c.controlKol;
    globals().ControlNac = c.controlNac;
    boxes.rec.journal.clear();
    TNklFood d(QStringLiteral("FormNklFood"));
    QStringList shownErrors;
    d.showErrors = [&](const QStringList& l) { shownErrors << l; };
    ASSERT_NO_FATAL_FAILURE(startNew(d));
    ASSERT_TRUE(d.AddFood(1500, c.price, 1)) << c.name;
    d.SaveClick();
    d.WorkClick();
    EXPECT_EQ(d.zn.f1(), c.posts) << c.name;
    EXPECT_EQ(said(25), c.posts ? 0 : 1) << c.name;
    EXPECT_EQ(shownErrors.contains(QString::fromUtf8(c.error)), *c.error != 0) << c.name << shownErrors.join('|').toStdString();
    if (!c.posts) {
      EXPECT_TRUE(shownErrors.at(0).startsWith(QStringLiteral("------------  строка 1"))) << c.name;
    }
    const QJsonObject o = oracle();
    // One cake takes 1.5 flour, so a posted case leaves 14 - 1.5 = 12.5. A refused one must leave
    // all 14, with no part of the write-off done.
    EXPECT_EQ(stockOf(o, 2, 0) + stockOf(o, 3, 0), c.posts ? 12.5 : 14) << c.name;
  }
  globals().ControlKol = true;
}

TEST_F(NklFood, ARawMaterialWhoseCardWasDeletedGetsAnEmptyCardAndFailsShort) {
  writeStore(foodBakery());
  TNklFood d(QStringLiteral("FormNklFood"));
  QStringList errors;
  d.showErrors = [&](const QStringList& l) { errors << l; };
  ASSERT_NO_FATAL_FAILURE(startNew(d));
  ASSERT_TRUE(d.AddFood(1500, 100, 1));
  // The sugar line's card (its batch at 3) is no longer in the catalogue.
  for (int i = 0; i < d.StGBody().Count(); ++i)
    if (d.BodyItem(i)->tl.nn() == 1012) d.BodyItem(i)->tl.setCz(3.5);
  d.SaveClick();
  d.WorkClick();
  EXPECT_FALSE(d.zn.f1());
  EXPECT_EQ(said(25), 1);
  EXPECT_TRUE(errors.contains(QStringLiteral("* Недостаточне количество товара на учетном счете !")));
  const QJsonArray stock = oracle()["stock"].toArray();
  // The failed write-off still leaves a trace: a sixth card at 3.5 after the five of the fixture.
  // It holds no stock, so the line is short, and the flour is not touched either.
  ASSERT_EQ(stock.size(), 6);
  EXPECT_EQ(stock[5].toObject()["z_c"].toDouble(), 3.5);
  EXPECT_EQ(stock[5].toObject()["cells"].toInt(), globals().KSMax + 1);
  EXPECT_EQ(stockOf(oracle(), 2, 0) + stockOf(oracle(), 3, 0), 14);
}

TEST_F(NklFood, AnUnsavedInvoiceAndALostHeaderMoveNothing) {
  writeStore(foodBakery());
  TNklFood d(QStringLiteral("FormNklFood"));
  ASSERT_NO_FATAL_FAILURE(startNew(d));
  ASSERT_TRUE(d.AddFood(1500, 100, 1));
  // Called directly, past the button, so that Sklad's own refusal of an unsaved invoice is what
  // gets tested.
  d.Sklad(1);
  EXPECT_EQ(said(24), 1);
  d.SaveClick();
  ASSERT_TRUE(d.zn.f2());
  // Another workstation superseded the stored header meanwhile.
  {
    FlatStoreLocker lock(FlatLockWrite);
    // The position stays -1 if the number isn't found, so it is checked before DelNom uses it. The
    // invoice in memory still believes it is saved; the write-off has to look the header up again
    // to notice the loss.
    int32_t pos = -1;
    d.OptiFind(1, pos);
    ASSERT_GE(pos, 0);
    d.DelNom(pos, 1);
  }
  d.WorkClick();
  EXPECT_FALSE(d.zn.f1());
  EXPECT_EQ(said(220), 1);
  const QJsonObject o = oracle();
  EXPECT_EQ(stockOf(o, 2, 0) + stockOf(o, 3, 0), 14);
}

TEST_F(NklFood, TheCashPaymentFollowsTheWriteOffAndGoesWithItsCancellation) {
  writeStore(foodBakery());
  globals().AutoBl = true;
  globals().DefShMoney = 100;
  source.names[100] = QStringLiteral("Касса");
  TNklFood d(QStringLiteral("FormNklFood"));
  ASSERT_NO_FATAL_FAILURE(startNew(d));
  // The payment is the invoice's sum, 12.5 × 2 = 25, going from the buyer 1001 to the cash account
  // 100 set above.
  ASSERT_TRUE(d.AddFood(1500, 12.5, 2));
  d.SaveClick();
  d.WorkClick();
  ASSERT_TRUE(d.zn.f1());
  EXPECT_EQ(said(28), 1);
  QJsonArray bal = oracle()["balans"].toArray();
  ASSERT_EQ(bal.size(), 2);  // the head record and the payment
  QJsonObject r = bal[1].toObject();
  EXPECT_EQ(r["n"].toInt(), 1);
  EXPECT_EQ(r["dockod"].toInt(), 22);
  EXPECT_EQ(r["dnom"].toInt(), 1);
  EXPECT_EQ(r["sum"].toDouble(), 25);
  EXPECT_EQ(r["sumb"].toDouble(), 0);  // fw is not set
  EXPECT_EQ(r["kodi"].toInt(), 1001);
  EXPECT_EQ(r["kodp"].toInt(), 100);
  EXPECT_EQ(r["codeb"].toInt(), 1);
  EXPECT_EQ(r["coment"].toString(), QStringLiteral("оплата накладной"));
  EXPECT_EQ(r["d"].toInt(), 15);
  d.WorkClick();
  ASSERT_FALSE(d.zn.f1());
  EXPECT_EQ(said(29), 1);
  bal = oracle()["balans"].toArray();
  // Cancelling does not shorten the journal: the payment stays in its place with number -1, so the
  // count is still 2.
  ASSERT_EQ(bal.size(), 2);
  EXPECT_EQ(bal[1].toObject()["n"].toInt(), -1);

  // Asked first under AutoBQ: "No" records nothing.
  globals().AutoBQ = true;
  // The answer is queued before the click because the box is answered from this list. "No" refuses
  // only the payment; the write-off itself is still done.
  boxes.rec.answers.push_back(MsgResult::No);
  d.WorkClick();
  ASSERT_TRUE(d.zn.f1());
  EXPECT_EQ(oracle()["balans"].toArray().size(), 2);
}

TEST_F(NklFood, TheWindowKeepsNoAutosaveCopyAndLeavesTheSalesInvoicesAlone) {
  writeStore(foodBakery());
  // Both files get known bytes beforehand, so a rewrite, a change of length or a deletion would
  // all show in the comparison. Automatic saving is on and the window is closed with an unsaved
  // invoice in it.
  writeFile(fileTable().nz_a_tmp.path, QByteArray(370, 'z'));
  writeFile(fileTable().nt_a_tmp.path, QByteArray(1218, 't'));
  globals().AutoSave = true;
  {
    auto* w = dynamic_cast<TFormNklFood*>(openFromMenu());
    ASSERT_NE(w, nullptr);
    w->BitBtnNewClick();
    w->PCDoc->setCurrentWidget(w->BodySheet);
    ASSERT_TRUE(w->Food().AddFood(1500, 100, 1));
    w->close();
    QApplication::processEvents();
  }
  globals().AutoSave = false;
  EXPECT_EQ(readFile(fileTable().nz_a_tmp.path), QByteArray(370, 'z'));
  EXPECT_EQ(readFile(fileTable().nt_a_tmp.path), QByteArray(1218, 't'));
}

TEST_F(NklFood, AnOrderFillsANewInvoiceWithItsBuyersProductsAtTheListPrice) {
  writeStore(foodBakery());
  source.names[1200] = QStringLiteral("Кафе");
  auto* w = dynamic_cast<TFormNklFood*>(openFromMenu());
  ASSERT_NE(w, nullptr);
  w->BitBtnNewClick();
  // The unknown product is skipped.
  w->SetZakaz(1200, {{1500, 2}, {1900, 1}});
  TNklFood& d = w->Food();
  EXPECT_EQ(d.zn.kod(), 1200);
  EXPECT_EQ(w->LabPl->text(), QStringLiteral("Кафе"));
  EXPECT_EQ(w->PCDoc->currentWidget(), w->BodySheet);
  ASSERT_EQ(d.StGBody().Count(), 3);
  EXPECT_EQ(d.BodyItem(0)->tl.czg(), 100);
  EXPECT_EQ(d.BodyItem(0)->tl.kol(), 2);
  EXPECT_EQ(d.SumFood(), 200);
}

}  // namespace lmw::test
