// The finished products list: its editor opened from the menu row through
// the window registry, driven offscreen and its file read back by
// production.py; the picker over the list and its prices.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "ProductionFixture.h"
#include "common/ui/StGGrid.h"
#include "docs/retail/ui/ListBz02.h"
#include "goods/ListBz.h"
#include "production/recipes/ui/FormEdListFood.h"
#include "production/recipes/ui/FormListBz3.h"
#include "production/ui/ProductionWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"

namespace lmw::test {

void shot(QWidget* w, const QString& name);

namespace {

// Ten letters longer than the 80 that a list record is expected to keep, so the tests can see the
// name being cut.
const QString kLong = QString(90, QChar(0x0411));  // a 90-letter name

// Fixture for the editor and the picker. Each test calls writeCards first, because a window reads
// the store as it opens; windows opened through the menu stay alive until TearDown, so their rows
// can still be read after a save.
class FoodList : public ProductionFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  // Guarded pointers: a window already destroyed reads as null here, and TearDown deletes just the
  // ones still living.
  std::vector<QPointer<QObject>> shown;

  void SetUp() override {
    ProductionFile::SetUp();
    // The price cell is expected as "13,75", which depends on this separator.
    globals().DecimalSeparator = QLatin1Char(',');
    registerProductionWindows(reg);
  }
  void TearDown() override {
    for (auto& w : shown)
      if (w) delete w.data();
    // One test switches the database mode on; left set, this global would carry over into the
    // tests that follow.
    globals().FlagSQL = false;
    ProductionFile::TearDown();
  }
  void writeCards(const QJsonObject& extra = {}) {
    QJsonObject d{{"stock", QJsonArray{card(0, "", 0, 0, {}), card(1500, "Торт", 20, 30, {{"1", 2}}),
                                       card(1600, kLong, 5, 7.25, {{"1", 1}})}},
                  {"works", QJsonArray{}},
                  {"norms", QJsonArray{}}};
    // A key in extra replaces the default of the same name. "foodlist" has no default, so without
    // it the store is written with no product list.
    for (auto it = extra.begin(); it != extra.end(); ++it) d.insert(it.key(), it.value());
    writeStore(d);
  }
  // Clicks a menu row of the given name and returns the window that the show hook received, or
  // null when the click showed nothing.
  QObject* openFromMenu(const char* name) {
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      // Closing must not destroy the window, since the test goes on using the pointer; TearDown
      // frees it instead.
      static_cast<QWidget*>(w)->setAttribute(Qt::WA_DeleteOnClose, false);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(QStringLiteral("Список готовой продукции"), &mainWin);
    a->setObjectName(QString::fromLatin1(name));
    menu.Actions()[a->objectName()] = a;
    const size_t before = shown.size();
    menu.Click(a->objectName(), a);
    return shown.size() == before ? nullptr : shown.back().data();
  }
  // "Добавить строку" with the goods picker choosing the card of that code.
  static void addFromPicker(TFormEdListFood& w, double code) {
    // The insert command blocks while the picker is open, so the choice is queued first and runs
    // inside the picker's own event loop. The captured locals outlive it because MenuInsClick has
    // not returned yet.
    bool chose = false;
    QTimer::singleShot(0, [&] {
      auto* p = w.findChild<TFormListBz02*>(QStringLiteral("FormListBz02"));
      ASSERT_NE(p, nullptr);
      for (int i = 0; i < p->StGColBaza->Count(); ++i)
        if (p->Item(i)->b.model() == code) {
          p->StGColBaza->GoToInd(i);
          chose = true;
        }
      // Pressed even when no row matched, so that the picker does not stay open; the check after
      // MenuInsClick then reports the code.
      p->ButSelClick();
    });
    w.MenuInsClick();
    EXPECT_TRUE(chose) << code;
  }
  // Types into a cell of a data row as the keyboard would.
  static void type(TFormEditStandart& w, int row, int col, const QString& keys) {
    // Goes to the neighbouring column first: making the current cell current again would signal no
    // change, and the step into the wanted cell has to be a real move.
    w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(row, col == 1 ? 2 : 1));
    w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(row, col));
    ASSERT_TRUE(w.FEdit) << col;
    // The first key goes to the grid and opens the cell editor, the rest go to that editor: "12,5"
    // is sent as "1" and then "2,5".
    QTest::keyClicks(w.StGEdit, keys.left(1));
    QLineEdit* ed = w.StGEdit->Editor();
    ASSERT_NE(ed, nullptr);
    QTest::keyClicks(ed, keys.mid(1));
    w.StGEdit->EndEdit();
  }
};

TEST_F(FoodList, TheMenuRowOpensTheEditorWhichMakesTheFileAddsPricesRemovesAndSaves) {
  writeCards();
  auto* w = dynamic_cast<TFormEdListFood*>(openFromMenu("MenuListFood"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Список готовой продукции"));
  EXPECT_EQ(oracle()["foodlist_bytes"].toInt(), 0);  // made empty at creation
  EXPECT_EQ(w->StGEdit->Cells(1, 0), QStringLiteral("  Товар"));
  EXPECT_EQ(w->StGEdit->Cells(2, 0), QStringLiteral("  Цена"));
  EXPECT_EQ(w->StGEdit->Count(), 0);

  addFromPicker(*w, 1500);
  addFromPicker(*w, 1600);
  addFromPicker(*w, 1500);  // a product may stand twice
  ASSERT_EQ(w->StGEdit->Count(), 3);
  EXPECT_EQ(w->Item(0)->Rec.Cen1(), 30);  // the accounting price
  EXPECT_EQ(w->Item(1)->Rec.Name(), kLong.left(80));
  EXPECT_EQ(w->StGEdit->Cells(1, 1), QStringLiteral(" 1500 Торт"));
  // Cells takes the column first and counts the heading as row 0, so this is the second product;
  // Item and GoToInd count products from 0.
  EXPECT_EQ(w->StGEdit->Cells(0, 2), QStringLiteral("2"));

  // A price: a comma or a point; a text that is no number keeps it.
  const struct {
    const char* typed;
    double want;
  } prices[] = {{"12,5", 12.5}, {"13.75", 13.75}, {"abc", 13.75}};
  // The cases share one cell and their order matters: "abc" is expected to leave the 13.75 of the
  // case before it.
  for (const auto& c : prices) {
    type(*w, 0, 2, QString::fromUtf8(c.typed));
    EXPECT_DOUBLE_EQ(w->Item(0)->Rec.Cen1(), c.want) << c.typed;
  }
  EXPECT_EQ(w->StGEdit->Cells(2, 1).trimmed(), QStringLiteral("13,75"));

  // The removal mark switches; twice restores the row.
  w->StGEdit->GoToInd(1);
  w->MenuDelClick();
  EXPECT_EQ(w->StGEdit->Cells(0, 2), QStringLiteral("Удал."));
  w->MenuDelClick();
  EXPECT_EQ(w->StGEdit->Cells(0, 2), QStringLiteral("2"));
  w->StGEdit->GoToInd(2);
  // The third row stays marked, so the save must drop it: three rows in the grid, two records in
  // the file.
  w->MenuDelClick();
  shot(w, QStringLiteral("foodlist-editor"));
  ASSERT_TRUE(w->BSaveClick());

  const QJsonArray f = oracle()["foodlist"].toArray();
  ASSERT_EQ(f.size(), 2);
  const QJsonObject a = f[0].toObject(), b = f[1].toObject();
  EXPECT_EQ(a["nn"].toDouble(), 1500);
  EXPECT_EQ(a["name"].toString(), QStringLiteral("Торт"));
  EXPECT_NEAR(a["cen1"].toDouble(), 13.75, 1e-9);
  EXPECT_EQ(b["nn"].toDouble(), 1600);
  EXPECT_EQ(b["name"].toString(), kLong.left(80));
  EXPECT_NEAR(b["cen1"].toDouble(), 7.25, 1e-9);
  for (const QJsonObject& r : {a, b}) {
    EXPECT_EQ(r["cen2"].toDouble(), 0);
    EXPECT_EQ(r["cen3"].toDouble(), 0);
    EXPECT_EQ(r["gr"].toInt(), 1);
    EXPECT_EQ(r["nom"].toInt(), 0);
  }
  // The file holds nothing besides its records: two of 113 bytes make 226.
  EXPECT_EQ(oracle()["foodlist_bytes"].toInt(), 2 * 113);
}

TEST_F(FoodList, TheEditorReadsAWrittenListInFileOrderAlsoInTheDatabaseMode) {
  // 1600 stands before 1500 on purpose: a list sorted by code would fail the row checks below.
  writeCards({{"foodlist", QJsonArray{QJsonObject{{"nn", 1600}, {"name", "Пирог"}, {"cen1", 5}},
                                      QJsonObject{{"nn", 1500}, {"name", "Торт"}, {"cen1", 9.5}}}}});
  globals().FlagSQL = true;  // the list has no other store
  auto* w = dynamic_cast<TFormEdListFood*>(openFromMenu("MenuListFood"));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->StGEdit->Count(), 2);
  EXPECT_EQ(w->StGEdit->Cells(1, 1), QStringLiteral(" 1600 Пирог"));
  EXPECT_EQ(w->StGEdit->Cells(1, 2), QStringLiteral(" 1500 Торт"));
  w->StGEdit->GoToInd(0);
  w->MenuDelClick();
  ASSERT_TRUE(w->BSaveClick());
  const QJsonArray f = oracle()["foodlist"].toArray();
  ASSERT_EQ(f.size(), 1);
  EXPECT_EQ(f[0].toObject()["nn"].toDouble(), 1500);
}

TEST_F(FoodList, ThePickerListsTheProductsAndGivesThePriceOfTheFirstOfACode) {
  // 1500 stands twice, at 9.5 and at 20, and the first must win; 1700 is absent and gives 0.
  writeCards({{"foodlist", QJsonArray{QJsonObject{{"nn", 1500}, {"name", "Торт"}, {"cen1", 9.5}},
                                      QJsonObject{{"nn", 1600}, {"name", "Пирог"}, {"cen1", 5}},
                                      QJsonObject{{"nn", 1500}, {"name", "Торт большой"}, {"cen1", 20}}}}});
  QWidget owner;
  auto* p = new TFormListBz3(&owner);
  EXPECT_EQ(p->windowTitle(), QStringLiteral("Выбор готовой продукции"));
  ASSERT_EQ(p->StGColBaza->Count(), 3);  // the products only, not the catalogue
  EXPECT_FALSE(p->ButAdd->isEnabled());
  const struct {
    double code, price;
  } cases[] = {{1500, 9.5}, {1600, 5}, {1700, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(p->GetCen(c.code), c.price) << c.code;

  // "Выбор" leaves the chosen product in the shared goods buffer; closing
  // only hides the picker.
  QTimer::singleShot(0, [&] {
    for (int i = 0; i < p->StGColBaza->Count(); ++i)
      if (p->Item(i)->b.model() == 1600) p->StGColBaza->GoToInd(i);
    shot(p, QStringLiteral("foodlist-picker"));
    p->ButSelClick();
  });
  ASSERT_EQ(p->exec(), QDialog::Accepted);
  EXPECT_EQ(goods::goodsChoice().ChosenBaz.model(), 1600);
  // The price is the list's 5, not the 7.25 on the goods card of 1600.
  EXPECT_DOUBLE_EQ(goods::goodsChoice().ChosenBaz.p_c(), 5);
  QPointer<TFormListBz3> alive(p);
  // Queued before exec for the same reason as the choice above: exec returns only after the dialog
  // is closed.
  QTimer::singleShot(0, [&] { p->reject(); });
  p->exec();
  QApplication::processEvents();
  EXPECT_TRUE(alive);
}

TEST_F(FoodList, ThePickerOverAMissingListTellsItsCaller) {
  // No "foodlist" is passed, so there is no list to read. The editor makes an empty one in that
  // case, while the picker's constructor throws.
  writeCards();
  QWidget owner;
  EXPECT_ANY_THROW(TFormListBz3 p(&owner));
}

}  // namespace
}  // namespace lmw::test
