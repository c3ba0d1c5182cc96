// The list editors of the discount rules and client lists, opened through
// the window registry as the menu opens them, driven offscreen and their
// files read back by an outside reader.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "RetailFixture.h"
#include "clients/KlientLookups.h"
#include "docs/retail/SaleLists.h"
#include "docs/retail/ui/ClientListEditors.h"
#include "docs/retail/ui/ListBz02.h"
#include "docs/retail/ui/SaleDialogs.h"
#include "docs/retail/ui/SaleWindows.h"
#include "goods/ListBz.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsGoods.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::test;

namespace {

// Every test starts with its own registry holding the retail windows and opens editors through
// open(), which hands them to the fixture for deletion. The helpers below count data rows from 0,
// like Item() and the model, while Cells(column, row) has its titles in row 0, so data row 2 is
// Cells(column, 3).
class SaleEditorsTest : public RetailFile {
 protected:
  shell::WindowRegistry reg;
  // A QPointer turns null by itself when its widget is destroyed, so a window that went away
  // during a test is not deleted a second time in TearDown.
  std::vector<QPointer<QWidget>> opened;
  std::function<int32_t(int, int32_t)> keepPicker;

  void SetUp() override {
    RetailFile::SetUp();
    registerRetailWindows(reg);
    keepPicker = klientPicker();
  }
  void TearDown() override {
    // The editors are destroyed while the base fixture is still up. The picker hook is put back as
    // well, because it outlives a test and a test may leave in it a lambda that refers to that
    // test's own locals.
    for (auto& w : opened) delete w.data();
    klientPicker() = keepPicker;
    RetailFile::TearDown();
  }
  // Creates the window by class name and casts the result to W. An unknown class or a wrong type
  // records a failure naming the class and gives null.
  template <class W>
  W* open(const char* cls) {
    QObject* o = reg.create({QString::fromLatin1(cls), 12, QString(), nullptr, {}});
    auto* w = dynamic_cast<W*>(o);
    EXPECT_NE(w, nullptr) << cls;
    if (!w) return nullptr;
    // With the attribute off, closing the window does not free it, so a test can go on reading
    // rows and cells after a save. The fixture is then the one that deletes it.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    opened.emplace_back(w);
    w->show();
    return w;
  }
  // Runs the script on one file and parses each non-blank output line as a JSON object, so the
  // size of the list is the number of records. A non-zero exit code records a failure with the
  // script's error text, yet the lines it did print are still returned.
  static QList<QJsonObject> readBack(const QString& kind, const QString& path, bool checkSorted = true) {
    QProcess p;
    QStringList args{fixturePath(QStringLiteral("retail/read_sale_files.py")), kind, path};
    if (checkSorted) args << QStringLiteral("--check-sorted");
    p.start(QStringLiteral("python3"), args);
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QList<QJsonObject> out;
    // Output that ends in a newline leaves an empty last piece after the split; without the test
    // for blanks it would count as one more record.
    for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
      if (!l.trimmed().isEmpty()) out << QJsonDocument::fromJson(l).object();
    return out;
  }
  // Selects the cell (data row, column) as a click would.
  static void select(TFormEditStandart& w, int row, int col) {
    // Qt reports a current cell only when it changes. Stepping through another column first (2
    // when column 1 is wanted, otherwise 1) makes the second call a real change even if the wanted
    // cell was current already.
    w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(row, col == 1 ? 2 : 1));
    w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(row, col));
  }
  // Types into a cell: the first key on the grid opens the cell editor,
  // the rest go to the editor, which is then left.
  static void type(TFormEditStandart& w, int row, int col, const QString& keys) {
    select(w, row, col);
    // The cell has to be selected first, since FEdit tells whether the current cell may be edited.
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(w.FEdit) << col;
    QTest::keyClicks(w.StGEdit, keys.left(1));
    QLineEdit* ed = w.StGEdit->Editor();
    ASSERT_NE(ed, nullptr);
    QTest::keyClicks(ed, keys.mid(1));
    // Leaving the editor is what hands the text over to the row; the row may then move to another
    // index, so callers should not rely on the old one.
    w.StGEdit->EndEdit();
  }
};

TEST_F(SaleEditorsTest, EveryMenuClassOpensItsEditor) {
  const struct {
    const char* cls;
    const char* caption;
    int cols;
    const char* lastTitle;
  } cases[] = {
      {"TFormEditSale2", "Редактирование системы скидок", 3, "  Скидка(%)"},
      {"TFormEditSale4", "Редактирование накопительной системы скидок", 7, "  5-я скидка(%)"},
      {"TFormEditSale", "Редактирование скидки для клиентов", 4, "  Скидка(%)"},
      {"TFormEditSale3", "Редактирование скидки для товаров", 4, "  Скидка(%)"},
      {"TFormEdFS", "Редактирование списока товаров без скидок", 2, "  Товар"},
      {"TFormEdBlackList", "\"Черный список\" клиентов", 3, "  Наименование"},
      {"TFormEdWhiteList", "\"Белый список\" клиентов", 3, "  Наименование"},
      {"TFormEditNac", "Наценки на закупочную цену для клиентов", 4, "  Наценка(%)"},
      {"TFormEditKred", "Отсрочка оплаты для клиентов", 4, "  Отсрочка(дней)"},
  };
  for (const auto& c : cases) {
    // The nine editors share the base TFormEditStandart, so one loop can check caption, column
    // count and titles without knowing the row type of each.
    auto* w = open<TFormEditStandart>(c.cls);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption)) << c.cls;
    EXPECT_EQ(w->StGEdit->ColCount(), c.cols) << c.cls;
    // The last title is in column cols - 1 of the title row: for a three-column editor that is
    // Cells(2, 0).
    EXPECT_EQ(w->StGEdit->Cells(c.cols - 1, 0), QString::fromUtf8(c.lastTitle)) << c.cls;
  }
  // Opening made every missing file, empty.
  for (const StoreFile* f : {&fileTable().fsyssale, &fileTable().fsyssb, &fileTable().fsalekl, &fileTable().ftovsale,
                             &fileTable().fbl, &fileTable().fwl, &fileTable().fnackl, &fileTable().fkredkl})
    EXPECT_EQ(readBack(f == &fileTable().fsyssale ? "fsyssale" : "sale", f->path, false).size(), 0);
  // The general discount window is a dialog with no grid, so it stays out of the table above and
  // only its type is checked.
  EXPECT_TRUE(dynamic_cast<TFormSetSale*>(reg.create({"TFormSetSale", 12, QString(), nullptr, {}})));
}

TEST_F(SaleEditorsTest, TheMainMenuItemsOpenTheEditors) {
  const struct {
    const char* item;
    const char* caption;
    bool modal = false;
  } cases[] = {
      {"MenuSysSale", "Редактирование системы скидок"},
      {"MenuSysSaleBank", "Редактирование накопительной системы скидок"},
      {"MenuSetSaleKl", "Редактирование скидки для клиентов"},
      {"MenuTovSale", "Редактирование скидки для товаров"},
      {"MenuEdNotSale", "Редактирование списока товаров без скидок"},
      {"MenuBlackList", "\"Черный список\" клиентов"},
      {"MenuWhiteList", "\"Белый список\" клиентов"},
      {"MenuSetNacKl", "Наценки на закупочную цену для клиентов"},
      {"MenuSetKredKl", "Отсрочка оплаты для клиентов"},
      {"MenuSetSale", "Установка скидки", true},
  };
  QWidget mainWin;
  for (const auto& c : cases) {
    QPointer<QWidget> got;
    // Starts as true, so a non-modal item passes only if the hook really reported false.
    bool modal = true;
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    // The hook only records the window and its mode. Nothing is run modally here, so the loop does
    // not block on the dialog of the last item.
    h.show = [&](QObject* w, bool m) {
      got = qobject_cast<QWidget*>(w);
      modal = m;
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(QStringLiteral("item"), &mainWin);
    a->setObjectName(QLatin1String(c.item));
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
    ASSERT_TRUE(got) << c.item;
    EXPECT_EQ(got->windowTitle(), QString::fromUtf8(c.caption)) << c.item;
    EXPECT_EQ(modal, c.modal) << c.item;
    EXPECT_TRUE(got->testAttribute(Qt::WA_DeleteOnClose)) << c.item;  // frees itself when closed
    // The window is never closed in this test, so its delete-on-close attribute does not come into
    // play and it is deleted by hand.
    delete got.data();
  }
}

TEST_F(SaleEditorsTest, TheScaleBySumKeepsEqualSumsAndDropsMarkedRows) {
  // The file is written out of order on purpose: the editor has to sort it to 1000, 1000, 5000
  // when it opens.
  writeRecs(fileTable().fsyssale, std::vector<TSysSale>{sysRec(5000, 5), sysRec(1000, 3), sysRec(1000, 4)});
  auto* w = open<TFormEditSale2>("TFormEditSale2");
  ASSERT_EQ(w->StGEdit->Count(), 3);
  EXPECT_EQ(w->Item(0)->Rec.Sum(), 1000);
  EXPECT_EQ(w->Item(1)->Rec.Sum(), 1000);
  EXPECT_EQ(w->Item(2)->Rec.Sum(), 5000);
  EXPECT_EQ(w->StGEdit->Cells(0, 3), "3");
  // A new row follows the last threshold.
  w->MenuInsClick();
  ASSERT_EQ(w->StGEdit->Count(), 4);
  // The new threshold is the last one plus one: 5000 + 1 = 5001, with a discount of 0.
  EXPECT_EQ(w->Item(3)->Rec.Sum(), 5001);
  EXPECT_EQ(w->Item(3)->Rec.Sale(), 0);
  // Marked, then unmarked: kept; marked: dropped.
  select(*w, 0, 1);
  w->MenuDelClick();
  // The mark takes the place of the row number in column 0, and a second call brings the number
  // back.
  EXPECT_EQ(w->StGEdit->Cells(0, 1), "Удал.");
  w->MenuDelClick();
  EXPECT_EQ(w->StGEdit->Cells(0, 1), "1");
  // The rows are now 1000, 1000, 5000, 5001. Row 2 (5000) is marked and stays in the grid until
  // the save, so 5001 is still row 3 when it is retyped as 10.
  select(*w, 2, 1);
  w->MenuDelClick();
  // A threshold typed lower moves its row up.
  type(*w, 3, 1, "10");
  EXPECT_EQ(w->Item(0)->Rec.Sum(), 10);
  ASSERT_TRUE(w->BSaveClick());
  const auto recs = readBack("fsyssale", fileTable().fsyssale.path);
  // Of 10, 1000, 1000 and the marked 5000, the save writes three records.
  ASSERT_EQ(recs.size(), 3);
  EXPECT_EQ(recs[0]["Sum"].toDouble(), 10);
  EXPECT_EQ(recs[1]["Sum"].toDouble(), 1000);
  EXPECT_EQ(recs[2]["Sum"].toDouble(), 1000);
  // The order of two equal sums is left open, so the test adds their discounts: 3 + 4 = 7 shows
  // that both survived, whichever comes first.
  EXPECT_DOUBLE_EQ(recs[1]["Sale"].toDouble() + recs[2]["Sale"].toDouble(), 7);
}

TEST_F(SaleEditorsTest, APercentTakesCommaOrDotAndLettersKeepTheValue) {
  globals().DecimalSeparator = QLatin1Char(',');
  writeRecs(fileTable().fsyssale, std::vector<TSysSale>{sysRec(1000, 3)});
  auto* w = open<TFormEditSale2>("TFormEditSale2");
  const struct {
    const char* typed;
    double want;
  } cases[] = {{"2,5", 2.5}, {"2.5", 2.5}, {"7", 7}, {"abc", 7}, {"1,2,3", 7}};
  // The cases run on the same cell and build on one another: "abc" and "1,2,3" are refused, so
  // they leave the 7 typed just before them.
  for (const auto& c : cases) {
    type(*w, 0, 2, QString::fromUtf8(c.typed));
    EXPECT_DOUBLE_EQ(w->Item(0)->Rec.Sale(), c.want) << c.typed;
  }
}

TEST_F(SaleEditorsTest, TheCumulativeScaleTakesCommaOrDotInEveryPercentColumn) {
  globals().DecimalSeparator = QLatin1Char(',');
  TSysSaleBank b;
  b.setSum(100);
  b.setSale3(1);
  writeRecs(fileTable().fsyssb, std::vector<TSysSaleBank>{b});
  auto* w = open<TFormEditSale4>("TFormEditSale4");
  // Column 1 holds the sum and columns 2 to 6 the five percents, so column 4 is Sale3 and column 6
  // is Sale5.
  type(*w, 0, 4, ".5");  // the key that opens the editor too
  EXPECT_DOUBLE_EQ(w->Item(0)->Rec.Sale3(), 0.5);
  type(*w, 0, 4, "x");
  EXPECT_DOUBLE_EQ(w->Item(0)->Rec.Sale3(), 0.5);
  type(*w, 0, 6, "2.5");
  EXPECT_DOUBLE_EQ(w->Item(0)->Rec.Sale5(), 2.5);
  w->MenuInsClick();
  EXPECT_EQ(w->Item(1)->Rec.Sum(), 101);
  ASSERT_TRUE(w->BSaveClick());
  const auto recs = readBack("fsyssb", fileTable().fsyssb.path);
  ASSERT_EQ(recs.size(), 2);
  EXPECT_DOUBLE_EQ(recs[0]["Sale3"].toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(recs[0]["Sale5"].toDouble(), 2.5);
}

TEST_F(SaleEditorsTest, AnEmptyScaleStartsAtZero) {
  auto* w = open<TFormEditSale2>("TFormEditSale2");
  // There is no last row to add one to, so the first threshold is 0 and not 1.
  w->MenuInsClick();
  ASSERT_EQ(w->StGEdit->Count(), 1);
  EXPECT_EQ(w->Item(0)->Rec.Sum(), 0);
}

// Goods cards for the picker: codes 1001.. with names.
void writeBaza(const std::vector<std::pair<double, QString>>& goods) {
  TypedFile<Baz> baza(fileTable().baza);
  baza.rewrite();
  // A blank card takes record 0, so the goods begin at record 1, in the order given.
  baza.append(Baz());
  for (const auto& [code, name] : goods) {
    Baz b;
    b.setModel(code);
    b.setName(name);
    baza.append(b);
  }
  baza.close();
}

TEST_F(SaleEditorsTest, GoodsDiscountsComeFromThePickerAndAreStoredSorted) {
  writeBaza({{1200, QStringLiteral("Чай зелёный")}, {1100, QStringLiteral("Кофе")}});
  writeRecs(fileTable().ftovsale, std::vector<TTovSale>{tovRec(1100, 0, 2, "Кофе"), tovRec(1100, 100, 4, "Кофе")});
  auto* w = open<TFormEditSale3>("TFormEditSale3");
  ASSERT_EQ(w->StGEdit->Count(), 2);
  EXPECT_EQ(w->StGEdit->Cells(1, 1), " 1100 Кофе");
  // Ins: the picker opens; its first row is chosen.
  QPointer<TFormListBz02> picker;
  auto choose = [&](double code) {
    // MenuInsClick does not return until the picker is closed, so the choice is queued beforehand
    // and runs inside the picker's own event loop. The row is looked up by code, which keeps the
    // test independent of the order in which the picker lists the goods.
    QTimer::singleShot(0, [&, code] {
      picker = w->findChild<TFormListBz02*>(QStringLiteral("FormListBz02"));
      ASSERT_TRUE(picker);
      EXPECT_EQ(picker->windowTitle(), "Список товаров");
      for (int i = 0; i < picker->StGColBaza->Count(); ++i)
        if (picker->Item(i)->b.model() == code) picker->StGColBaza->GoToInd(i);
      picker->ButSelClick();
    });
    w->MenuInsClick();
  };
  choose(1200);
  ASSERT_EQ(w->StGEdit->Count(), 3);
  EXPECT_EQ(w->Item(2)->Rec.NN(), 1200);
  EXPECT_EQ(w->Item(2)->Rec.Name(), "Чай зелёный");
  // The picker was only hidden: the second Ins shows the same window.
  QPointer<TFormListBz02> first = picker;
  choose(1100);
  EXPECT_EQ(picker, first);
  EXPECT_EQ(w->findChildren<TFormListBz02*>().size(), 1);
  ASSERT_EQ(w->StGEdit->Count(), 4);
  // The new 1100 row (threshold 0) is given 50 and sale 3; the 100 row is
  // lowered to 20: the file is written by code, then threshold.
  int fresh = -1;
  // Two rows now have code 1100 and threshold 0: the stored one with discount 2 and the new one
  // with 0. The discount is what tells them apart.
  for (int i = 0; i < 4; ++i)
    if (w->Item(i)->Rec.NN() == 1100 && w->Item(i)->Rec.Sale() == 0) fresh = i;
  ASSERT_GE(fresh, 0);
  type(*w, fresh, 2, "50");
  // An edited threshold can move its row, so each further edit finds the row again by its sum
  // instead of reusing the index in fresh.
  for (int i = 0; i < 4; ++i)
    if (w->Item(i)->Rec.Sum() == 50) type(*w, i, 3, "3");
  for (int i = 0; i < 4; ++i)
    if (w->Item(i)->Rec.Sum() == 100) type(*w, i, 2, "20");
  ASSERT_TRUE(w->BSaveClick());
  const auto recs = readBack("ftovsale", fileTable().ftovsale.path);
  ASSERT_EQ(recs.size(), 4);
  const double want[][3] = {{1100, 0, 2}, {1100, 20, 4}, {1100, 50, 3}, {1200, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(recs[i]["NN"].toDouble(), want[i][0]) << i;
    EXPECT_EQ(recs[i]["Sum"].toDouble(), want[i][1]) << i;
    EXPECT_EQ(recs[i]["Sale"].toDouble(), want[i][2]) << i;
  }
  // For a sum of 30 the thresholds 0 and 20 are below it and 50 is not, so the last one reached
  // gives 4. Had the 100 row not been lowered to 20, the answer would be 2.
  EXPECT_DOUBLE_EQ(GetTovSale(30, 1100), 4);
  // Being listed is enough for this test: 1200 has a row although its discount is 0.
  EXPECT_TRUE(TestTovSale(1200));
}

// The goods without discounts are the goods discount list seen as goods: an
// item is listed once, the thresholds other rows carry are kept.
TEST_F(SaleEditorsTest, GoodsWithoutDiscountsShareTheGoodsDiscountList) {
  writeBaza({{1200, QStringLiteral("Чай зелёный")}, {1100, QStringLiteral("Кофе")}});
  writeRecs(fileTable().ftovsale, std::vector<TTovSale>{tovRec(1100, 0, 2, "Кофе"), tovRec(1100, 100, 4, "Кофе")});
  auto* w = open<TFormEdFS>("TFormEdFS");
  ASSERT_EQ(w->StGEdit->Count(), 2);
  EXPECT_EQ(w->StGEdit->Cells(1, 1), " 1100 Кофе");
  auto choose = [&](double code) {
    QTimer::singleShot(0, [&, code] {
      auto* picker = w->findChild<TFormListBz02*>(QStringLiteral("FormListBz02"));
      ASSERT_TRUE(picker);
      for (int i = 0; i < picker->StGColBaza->Count(); ++i)
        if (picker->Item(i)->b.model() == code) picker->StGColBaza->GoToInd(i);
      picker->ButSelClick();
    });
    w->MenuInsClick();
  };
  choose(1200);
  choose(1200);  // listed already: not again
  ASSERT_EQ(w->StGEdit->Count(), 3);
  ASSERT_TRUE(w->BSaveClick());
  EXPECT_TRUE(TestTovSale(1200));
  EXPECT_FALSE(TestTovSale(1300));
  EXPECT_DOUBLE_EQ(GetTovSale(200, 1100), 4);  // the discount rows of 1100 kept
  EXPECT_DOUBLE_EQ(GetTovSale(200, 1200), 0);
  // Two rows of 1100 and one of 1200: the save keeps both thresholds of 1100 although this editor
  // shows the list as plain goods.
  ASSERT_EQ(readBack("ftovsale", fileTable().ftovsale.path).size(), 3);
}

TEST_F(SaleEditorsTest, ClientDiscountsTakeClientsFromTheDirectory) {
  cards.add(1005, QStringLiteral("Яковлев"));
  cards.add(1006, QStringLiteral("Андреев"));
  cards.add(1007, QString(50, QChar(0x0429)));  // Щ
  // Each Ins takes the next answer, so there must be as many answers as calls below; front() on an
  // empty vector is undefined.
  std::vector<int32_t> answers{1005, 999, 1006, 1007, 1006};
  std::vector<std::pair<int, int32_t>> asked;
  klientPicker() = [&](int view, int32_t gr) {
    asked.emplace_back(view, gr);
    const int32_t a = answers.front();
    answers.erase(answers.begin());
    return a;
  };
  auto* w = open<TFormEditSale>("TFormEditSale");
  for (int i = 0; i < 5; ++i) w->MenuInsClick();
  ASSERT_EQ(asked.size(), 5u);
  EXPECT_EQ(asked[0], std::make_pair(3, -1));
  // 999 is no client; the same client twice stays twice; sorted by name.
  ASSERT_EQ(w->StGEdit->Count(), 4);
  EXPECT_EQ(w->Item(0)->Rec.Code(), 1006);
  EXPECT_EQ(w->Item(1)->Rec.Code(), 1006);
  EXPECT_EQ(w->Item(2)->Rec.Code(), 1007);
  // The card's name has 50 letters and the record keeps 40 of them.
  EXPECT_EQ(w->Item(2)->Rec.Name().size(), 40);
  EXPECT_EQ(w->Item(3)->Rec.Code(), 1005);
  // Row 4 of the grid is Item(3). The code is padded on the left to seven characters.
  EXPECT_EQ(w->StGEdit->Cells(1, 4), "   1005");
  // Only the percent column is edited.
  select(*w, 3, 2);
  EXPECT_FALSE(w->FEdit);
  type(*w, 3, 3, "12.5");
  EXPECT_EQ(w->StGEdit->Cells(3, 4), "12.50");
  // Typing a name searches it.
  select(*w, 0, 2);
  // The letters add up to one search text and case is ignored, so "яК" finds "Яковлев" in row 3.
  for (QChar ch : QStringLiteral("яК")) w->FormKeyPress(ch);
  EXPECT_EQ(w->StGEdit->SelInd(), 3);
  // Row 1 is one of the two rows of client 1006; the other stays, leaving 1006, 1007, 1005 for the
  // file.
  select(*w, 1, 1);
  w->MenuDelClick();
  ASSERT_TRUE(w->BSaveClick());
  const auto recs = readBack("sale", fileTable().fsalekl.path);
  ASSERT_EQ(recs.size(), 3);
  EXPECT_EQ(recs[0]["Code"].toInt(), 1006);
  EXPECT_EQ(recs[2]["Code"].toInt(), 1005);
  EXPECT_DOUBLE_EQ(recs[2]["Sale"].toDouble(), 12.5);
  EXPECT_DOUBLE_EQ(GetSaleKl(1005, true), 12.5);
}

TEST_F(SaleEditorsTest, ClosingWithUnsavedRowsAsks) {
  cards.add(1005, QStringLiteral("Яковлев"));
  klientPicker() = [](int, int32_t) { return 1005; };
  auto* w = open<TFormEdBlackList>("TFormEdBlackList");
  EXPECT_TRUE(w->FormCloseQuery());  // nothing changed yet
  w->MenuInsClick();
  // The answer has to be queued before the query, because the recording presenter replies to the
  // question at once.
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_FALSE(w->FormCloseQuery());
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_EQ(boxes.rec.journal.back().text, "Выйти без сохранения изменений ?");
  EXPECT_FALSE(IsKlInBlackList(1005, true));  // nothing stored before "Сохранить"
}

TEST_F(SaleEditorsTest, BlackAndWhiteListsFeedTheirLookUps) {
  writeRecs(fileTable().fbl, std::vector<TSale>{saleRec(1005, "Яковлев", 0), saleRec(1006, "Андреев", 0)});
  EXPECT_TRUE(IsKlInBlackList(1005, false));
  EXPECT_TRUE(IsKlInBlackList(1005, true));
  auto* b = open<TFormEdBlackList>("TFormEdBlackList");
  ASSERT_EQ(b->StGEdit->Count(), 2);
  // Rows are ordered by name, so "Андреев" (1006) comes first although it was written second.
  EXPECT_EQ(b->Item(0)->Rec.Code(), 1006);
  select(*b, 0, 2);
  EXPECT_FALSE(b->FEdit);  // no cell of the lists is edited
  select(*b, 1, 1);
  b->MenuDelClick();
  ASSERT_TRUE(b->BSaveClick());
  EXPECT_FALSE(IsKlInBlackList(1005, true));
  EXPECT_TRUE(IsKlInBlackList(1006, false));

  // Shows that the file is really absent, otherwise the check after opening would not prove that
  // the editor created it.
  ASSERT_FALSE(QFileInfo::exists(fileTable().fwl.path));
  auto* wl = open<TFormEdWhiteList>("TFormEdWhiteList");
  EXPECT_EQ(wl->StGEdit->Count(), 0);
  EXPECT_TRUE(QFileInfo::exists(fileTable().fwl.path));
  // The client needs a card before Ins, since a picked code without one adds no row.
  cards.add(1007, QStringLiteral("Борисов"));
  klientPicker() = [](int, int32_t) { return 1007; };
  wl->MenuInsClick();
  ASSERT_TRUE(wl->BSaveClick());
  EXPECT_TRUE(IsKlInWhiteList(1007, false));
  EXPECT_FALSE(IsKlInBlackList(1007, false));
}

TEST_F(SaleEditorsTest, MarkupsAndDeferralsShowTheirOwnColumn) {
  writeRecs(fileTable().fkredkl, std::vector<TSale>{saleRec(1005, "Яковлев", 10.7)});
  auto* k = open<TFormEditKred>("TFormEditKred");
  EXPECT_EQ(k->StGEdit->Cells(3, 0), "  Отсрочка(дней)");
  EXPECT_EQ(k->StGEdit->Cells(3, 1), "   11");  // shown rounded, applied truncated
  EXPECT_EQ(GetKredDays(1005, true), 10);
  type(*k, 0, 3, "14");
  ASSERT_TRUE(k->BSaveClick());
  EXPECT_EQ(GetKredDays(1005, false), 14);

  writeRecs(fileTable().fnackl, std::vector<TSale>{saleRec(1005, "Яковлев", 3), saleRec(1005, "Яковлев", 9)});
  auto* n = open<TFormEditNac>("TFormEditNac");
  EXPECT_EQ(n->StGEdit->Cells(3, 0), "  Наценка(%)");
  ASSERT_EQ(n->StGEdit->Count(), 2);
  EXPECT_DOUBLE_EQ(GetNacKl(1005, false), 3);  // the first record counts
  ASSERT_TRUE(n->BSaveClick());
  // Both records of the client are still there: saving does not merge repeated clients, even
  // though the look-up uses only the first.
  EXPECT_EQ(readBack("sale", fileTable().fnackl.path).size(), 2);
}

TEST_F(SaleEditorsTest, TheGeneralDiscountIsStoredRoundedAndOnlyWhenChanged) {
  globals().DecimalSeparator = QLatin1Char(',');
  const struct {
    const char* typed;
    bool stored;
    double after;
  } cases[] = {{"7,456", true, 7.46}, {"7.46", false, 7.46}, {"abc", false, 7.46}, {"", false, 7.46}, {"0", true, 0}};
  // The cases share one stored value. "7,456" is rounded to 7.46 and stored; "7.46" then equals
  // it, so nothing is written; "abc" and an empty text are no number and change nothing; "0" is a
  // valid value and is stored.
  for (const auto& c : cases) {
    EXPECT_EQ(SetSaleFromText(QString::fromUtf8(c.typed)), c.stored) << c.typed;
    EXPECT_NEAR(saleState().SetSale, c.after, 1e-9) << c.typed;
    // Memory is set to a value no case expects, so the next check passes only if LoadSetSale
    // brought the value back from the file.
    saleState().SetSale = 9;
    LoadSetSale();
    EXPECT_NEAR(saleState().SetSale, c.after, 1e-9) << c.typed;
  }
}

TEST_F(SaleEditorsTest, TheGeneralDiscountDialogShowsAndStoresTheValue) {
  globals().DecimalSeparator = QLatin1Char(',');
  saleState().SetSale = 2.5;
  SaveSetSale();
  // The value is cleared in memory after saving, so the text "2,50" can come only from the stored
  // one.
  saleState().SetSale = 0;
  auto* d = dynamic_cast<TFormSetSale*>(reg.create({"TFormSetSale", 12, QString(), nullptr, {}}));
  ASSERT_NE(d, nullptr);
  d->setAttribute(Qt::WA_DeleteOnClose, false);
  opened.emplace_back(d);
  EXPECT_EQ(d->windowTitle(), "Установка скидки");
  EXPECT_EQ(d->EdSale->text(), "2,50");
  d->EdSale->clear();
  // The dot turns into the decimal separator while typing, before anything is saved; the save then
  // rounds 3.333 to 3.33.
  QTest::keyClicks(d->EdSale, "3.333");
  EXPECT_EQ(d->EdSale->text(), "3,333");
  d->ButSaveClick();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  saleState().SetSale = 0;
  LoadSetSale();
  EXPECT_NEAR(saleState().SetSale, 3.33, 1e-9);
}

TEST_F(SaleEditorsTest, WithoutAGoodsFileThePickerSaysSoAndNothingIsAdded) {
  // No goods file is written in this test, so the picker has nothing to open.
  auto* w = open<TFormEditSale3>("TFormEditSale3");
  const int before = boxes.rec.journal.size();
  w->MenuInsClick();
  EXPECT_EQ(w->StGEdit->Count(), 0);
  EXPECT_EQ(boxes.rec.journal.size(), before + 1);
  // The early way out must give back the lock too; a depth left above 0 would carry over into
  // later store access.
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST_F(SaleEditorsTest, ThePickerOfAnOwnerIsMadeOnceAndOnlyHidden) {
  writeBaza({{1100, QStringLiteral("Кофе")}});
  QWidget owner;
  for (int i = 0; i < 2; ++i) {
    // Queued before the call for the same reason as above: ShowListBz02 blocks until Escape closes
    // the window. The second pass must find the hidden window again, so the owner ends up with one
    // picker, not two.
    QTimer::singleShot(0, [&] {
      auto* lb = owner.findChild<TFormListBz02*>();
      ASSERT_TRUE(lb);
      QTest::keyClick(lb, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowListBz02(&owner), QDialog::Rejected);
  }
  EXPECT_EQ(owner.findChildren<TFormListBz02*>().size(), 1);
}

}  // namespace
