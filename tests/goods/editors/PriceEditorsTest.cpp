// The markup and percent editors and the additional prices editor over the
// fixture store: the markup over a column, the save into the equal batches
// only, the modes, the price file and the rewrite of this month's invoices.
#include <gtest/gtest.h>

#include "AttrFixture.h"
#include "base/text/CodePage.h"
#include "goods/editors/PriceAttrs.h"
#include "goods/editors/ui/FormEditDC.h"
#include "goods/editors/ui/FormEditStNac.h"
#include "platform/sys/Clock.h"

using namespace lmw;
using namespace lmw::goods;
using test::AttrStore;
using test::records;

namespace {

// Packs what the markup dialog returns: a percentage (negative for a discount), the code of the
// base price and the code of the rounding.
TSaleValues sale(double proc, int base, int round) {
  TSaleValues v;
  v.Proc = proc;
  v.Base = base;
  v.Round = round;
  return v;
}

// One row in a grid of its own.
struct OneRow {
  TStGCollect g;
  // Each OneRow gets its own element built from the batch, so a markup in one block does not carry
  // over into the next.
  explicit OneRow(const Baz& b) { g.AtInsert(0, TBzElem::New05(b, false, 0)); }
  TBzElem& e() { return *g.As<TBzElem>(0); }
};

}  // namespace

TEST(StNacBulk, TheMarkupOverAColumnByBaseAndRounding) {
  Baz b;
  b.setModel(2001);
  b.setP_c(150);
  b.setZ_c(100);
  b.setSnac2(2, 40);
  {
    OneRow r(b);
    // Column 3 of the plain editor is snac(2), one less than the column. The base is the price of
    // 150, and 150 less 10% is 135.
    StNacBulk(r.g, StNacKind::StNac, 3, sale(-10, 1, 2), true);  // "учетная", "до 1 рубля"
    EXPECT_EQ(r.e().b.snac(2), 135);
    EXPECT_TRUE(r.e().KeySel);
  }
  {
    OneRow r(b);  // "закупочная" without the right: marked, unchanged
    r.e().b.setSnac(1, 5);
    // Base 0 is the purchase price of 100, and the last argument is the right to use it. Without
    // the right the value 5 stays although the row is marked. With it, 100 plus 20% gives 120.
    StNacBulk(r.g, StNacKind::StNac, 2, sale(20, 0, 4), false);
    EXPECT_TRUE(r.e().KeySel);
    EXPECT_EQ(r.e().b.snac(1), 5);
    StNacBulk(r.g, StNacKind::StNac, 2, sale(20, 0, 4), true);
    EXPECT_EQ(r.e().b.snac(1), 120);
  }
  {
    OneRow r(b);  // the name column: nothing, not even the mark
    StNacBulk(r.g, StNacKind::StNac, 1, sale(20, 1, 4), true);
    EXPECT_FALSE(r.e().KeySel);
  }
  {
    OneRow r(b);  // column 12 of the extended editor is snac2[4]; base "доп. цена 9" is price 102
    // Base 102 points to snac2(2), which is 40, and 50% more makes 60. The plain editor does not
    // know this base, so its snac(2) stays 0.
    StNacBulk(r.g, StNacKind::StNac05, 12, sale(50, 102, 4), true);
    EXPECT_EQ(r.e().b.snac2(4), 60);
    StNacBulk(r.g, StNacKind::StNac, 3, sale(50, 102, 4), true);  // not a base of the plain editor
    EXPECT_EQ(r.e().b.snac(2), 0);
  }
  {
    OneRow r(b);  // the one-column editors change the value they show
    // Column 2 would be snac(1) in the plain editor, but here the kind decides the target: 150
    // less 80% puts 30 into snac(2). The next call shows that even column 1 is accepted.
    StNacBulk(r.g, StNacKind::MaxSale, 2, sale(-80, 1, 2), true);
    EXPECT_EQ(r.e().b.snac(2), 30);
    EXPECT_EQ(r.e().b.snac(1), 0);
    StNacBulk(r.g, StNacKind::StNac04, 1, sale(0, 2, 2), true);
    EXPECT_EQ(r.e().b.snac(4), 150);
  }
  // Both ends of the rounding list fit "code minus two" as the number of decimals: code 0 rounds
  // to hundreds and code 4 to hundredths.
  EXPECT_EQ(StNacRoundDigits(0), -2);
  EXPECT_EQ(StNacRoundDigits(4), 2);
}

TEST(StNacEditor, TheSaveReachesOnlyTheEqualBatches) {
  AttrStore s;
  // Taken before the editor opens, to prove that batch 3 keeps its entire record, although it has
  // the same code as the edited row.
  const std::vector<Baz> before = records<Baz>(fileTable().baza);
  auto w = test::openEditor<TFormEditStNac>();
  EXPECT_EQ(w->windowTitle(), "Редактирование стандартной наценки");
  EXPECT_EQ(w->StGEdit->Cells(2, 0), " гр.1");
  const int row = test::rowOf(*w, 2001);  // batches 1 and 4
  EXPECT_EQ(w->StGEdit->Cells(2, row + 1), "    1.00");
  // Bad text leaves the row unmarked. The value with a comma that follows is accepted as 12.5.
  test::typeInto(*w, 2, row, "abc");
  EXPECT_FALSE(w->Item(row)->KeySel);
  test::typeInto(*w, 2, row, "12,5");
  EXPECT_EQ(w->Item(row)->b.snac(1), 12.5);
  ASSERT_TRUE(w->BSaveClick());
  const std::vector<Baz> after = records<Baz>(fileTable().baza);
  EXPECT_EQ(after[1].snac(1), 12.5);
  EXPECT_EQ(after[4].snac(1), 12.5);
  // Batch 4 now holds the row's second array too, although just one element of the first was
  // typed.
  EXPECT_EQ(after[4].snac2(1), 11);  // the whole arrays of the row
  EXPECT_TRUE(after[3] == before[3]);  // the other batch of 2001
}

TEST(StNacEditor, TheMarkupCommandRunsTheDialogsValues) {
  AttrStore s;
  // The popup handler reads this flag each time it runs, so clearing it later hides the command in
  // the same open window.
  globals().VideoAddCen = true;
  auto w = test::openEditor<TFormEditStNac05>();
  EXPECT_EQ(w->windowTitle(), "Редактирование дополнительных цен");
  EXPECT_EQ(w->StGEdit->ColCount(), 16);
  EXPECT_EQ(w->StGEdit->Cells(15, 0), " цн.14");
  w->PMenu007Popup();
  EXPECT_TRUE(w->MenuSale->isVisible());
  bool offered = false;
  // Stands in for the dialog: it notes whether additional prices were offered, fills in the values
  // and returns true as if confirmed. It captures locals by reference, so it is removed right
  // after the click.
  stNacSaleDialog() = [&](QWidget*, bool dopCen, TSaleValues& v) {
    offered = dopCen;
    v = sale(10, 1, 4);
    return true;
  };
  // Column 9 is snac2(1). The selected cell gives the column, not the row: row 0 is selected, yet
  // coffee is marked up as well, and 150 plus 10% is 165.
  test::selectCell(*w, 9, 0);
  w->MenuSaleClick();
  stNacSaleDialog() = {};
  EXPECT_TRUE(offered);
  const int coffee = test::rowOf(*w, 2002);
  EXPECT_EQ(w->Item(coffee)->b.snac2(1), 165);
  globals().VideoAddCen = false;
  w->PMenu007Popup();
  EXPECT_FALSE(w->MenuSale->isVisible());
}

TEST(StNacEditor, TheMenuRefusesTheFileEditorsInSqlMode) {
  AttrStore s;
  test::EditorMenu menu;
  // With this flag the same menu item leads to the editor of the extra price instead of the
  // standard markup.
  globals().UseRub = true;
  QObject* shown = menu.click("MenuEditStNac");
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(dynamic_cast<TFormEditStNac04*>(shown), nullptr);  // the extra price editor, not a placeholder
  delete shown;
  globals().FlagSQL = true;
  for (const char* item : {"MenuEditStNac", "MenuEditPolitic", "MenuEditMaxSale", "MenuEditDutySale"}) {
    // Emptied before each click, so that the message checked next must come from this item and not
    // from the one before.
    s.boxes.rec.clear();
    EXPECT_EQ(menu.click(item), nullptr) << item;
    EXPECT_EQ(s.lastBox(), "В данной версии программы операция не поддерживается !") << item;
  }
  globals().FlagSQL = false;
  globals().UseRub = false;
}

TEST(DCModes, CyclingReadsTheNearestWholeMode) {
  EXPECT_EQ(DCModeText(0), "фикс.");
  EXPECT_EQ(DCModeText(1), "зак.цена + %");
  // Modes are stored as doubles and read as the nearest whole number: 1.6 counts as 2, and the
  // mode after 2 is 0 again. A number outside 0 to 2 gives an empty text.
  EXPECT_EQ(DCModeText(1.6), "учет.цена + %");
  EXPECT_EQ(DCModeText(3), "");
  EXPECT_EQ(DCNextMode(1.6), 0);
  EXPECT_EQ(DCNextMode(0), 1);
  EXPECT_EQ(DCNextMode(1), 2);
}

TEST(DCEditor, ModesCycleAndTheAdministratorCommandsNeedTheRight) {
  AttrStore s;
  auto w = test::openEditor<TFormEditDC>();
  EXPECT_EQ(w->StGEdit->Cells(8, 0), " цн.8");
  const int coffee = test::rowOf(*w, 2002);
  test::selectCell(*w, 5, coffee);
  QStringList seen;
  // Three double clicks go through all the modes and end where they began. The row stays marked
  // all the same, because the mark is not taken off when the old mode returns.
  for (int i = 0; i < 3; ++i) {
    w->StGEdit->OnDblClick();
    seen << w->StGEdit->Cells(5, coffee + 1);
  }
  EXPECT_EQ(seen, (QStringList{"зак.цена + %", "учет.цена + %", "фикс."}));
  EXPECT_TRUE(w->Item(coffee)->KeySel);
  // The mode column splits the prices: column 4 is snac(2), while column 6, used next, is snac(3).
  test::typeInto(*w, 4, coffee, "7,25");
  EXPECT_EQ(w->Item(coffee)->b.snac(2), 7.25);
  // The cell editor of a price shows the regional separator for either key.
  globals().DecimalSeparator = QLatin1Char(',');
  test::selectCell(*w, 6, coffee);
  // The first key is handed over as "3." and is shown as "3,", so a dot typed under a comma
  // setting still starts a valid price. Ending the edit stores 3.5.
  w->OpenGEdit(QStringLiteral("3."), true);
  ASSERT_NE(w->StGEdit->Editor(), nullptr);
  w->StGEdit->Editor()->insert(QStringLiteral("5"));
  EXPECT_EQ(w->StGEdit->Editor()->text(), "3,5");
  w->StGEdit->EndEdit();
  EXPECT_EQ(w->Item(coffee)->b.snac(3), 3.5);
  globals().DecimalSeparator = QLatin1Char('.');

  // Rights in force, no administrator: refused with message 201.
  globals().FlagVideoS = true;
  w->PMenuDCPopup();
  EXPECT_FALSE(w->MenuServ2->isEnabled());
  // Called directly, past the disabled menu item, to show that the handler checks the right
  // itself.
  w->MenuServ2Click();
  EXPECT_EQ(s.lastBox(), "У Вас отсутствуют права доступа.");
  globals().FlagVideoS = false;
  s.boxes.rec.queueAnswer(MsgResult::Yes);
  // Gives row 0 a value other than 0, so that the reset below has something to clear. Each row
  // ends at 0 and marked, including those that were 0 before.
  w->Item(0)->b.setSnac(5, 2);
  w->MenuServ2Click();
  for (int i = 0; i < w->StGEdit->Count(); ++i) {
    EXPECT_EQ(w->Item(i)->b.snac(5), 0);
    EXPECT_TRUE(w->Item(i)->KeySel);
  }
}

TEST(DCEditor, ThePriceFileSetsOnlyNonZeroPrices) {
  AttrStore s;
  const QString path = globals().DirTemp + "/prices.txt";
  test::writeFile(path, "1234;15.5;0;;\r\n9999;1;1;1;\r\n");
  // Queued twice because each of the two loads opens its own file dialog. The file itself is
  // rewritten between them.
  s.files.rec.queueFile(path);
  s.files.rec.queueFile(path);
  auto w = test::openEditor<TFormEditDC>();
  const int juice = test::rowOf(*w, 1234);
  // Sets 15.5, skips the 0 so that 7 remains, and skips the empty third field, leaving that price
  // at zero for the next load. The unknown code 9999 is passed over.
  w->LoadOfFileClick(false);
  EXPECT_EQ(w->Item(juice)->b.snac(1), 15.5);
  EXPECT_EQ(w->Item(juice)->b.snac(2), 7);  // a zero never overwrites
  EXPECT_TRUE(w->Item(juice)->KeySel);
  test::writeFile(path, "1234;3;4;5;\r\n");
  // Now a price is taken just where the row has none: 3 and 4 are ignored against 15.5 and 7, and
  // 5 fills the empty third price.
  w->LoadOfFileClick(true);  // only where the price is zero
  EXPECT_EQ(w->Item(juice)->b.snac(1), 15.5);
  EXPECT_EQ(w->Item(juice)->b.snac(2), 7);
  EXPECT_EQ(w->Item(juice)->b.snac(3), 5);
  ASSERT_EQ(s.files.rec.journal.size(), 2);
  EXPECT_EQ(s.files.rec.journal[0].kind, FileDialogKind::OpenFile);
  EXPECT_EQ(s.files.rec.journal[0].filter, "Текстовые файлы (*.txt)");
}

TEST(DCEditor, TheInvoiceRewriteTakesThisMonthsPostedNumberedInvoices) {
  AttrStore s;
  // Fixes the clock at 15 March 2024, so that "this month" matches the fixture's invoices whenever
  // the test runs. It must be in force before the command is called.
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  globals().FlagVideoS = false;
  const std::vector<Prihod_2> nt0 = records<Prihod_2>(fileTable().nt_a);
  auto w = test::openEditor<TFormEditDC>();
  // Set on the item alone and not saved, so 77 can reach the invoice only from the open grid.
  w->Item(test::rowOf(*w, 2001))->b.setSnac(7, 77);  // not saved: the grid is what counts
  s.boxes.rec.queueAnswer(MsgResult::Yes);
  w->MenuServ1Click();
  EXPECT_EQ(s.boxes.rec.journal[0].text, "Проставить цены в накладные текущего месяца ?");
  const std::vector<Prihod_2> nt = records<Prihod_2>(fileTable().nt_a);
  // Invoice 5 (05.03): line 1 of 2001 takes the whole snac of the first row.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(nt[1].snac(k), k) << k;
  EXPECT_EQ(nt[1].snac(7), 77);
  EXPECT_EQ(nt[1].snac2(1), 9);   // the second array stays
  EXPECT_TRUE(nt[2] == nt0[2]);   // 9999 is not in the grid
  for (size_t i = 3; i < nt.size(); ++i) EXPECT_TRUE(nt[i] == nt0[i]) << i;  // April, February, unposted, 0, loose
  // In SQL mode the command is refused.
  globals().FlagSQL = true;
  w->MenuServ1Click();
  EXPECT_EQ(s.lastBox(), "В данной версии программы операция не поддерживается !");
  globals().FlagSQL = false;
}

TEST(StNacEditor, EachMemberEditsItsOwnElement) {
  AttrStore s;
  // The last entry names the stored element behind the column: {false, 7} is snac(7) and {true, 1}
  // is snac2(1). The column number alone does not tell, since column 2 stands for a different
  // element in several editors.
  const struct {
    std::function<TFormEditStNac*()> make;
    const char* caption;
    int cols;
    const char* header;
    int col;
    StNacCell field;
  } cases[] = {
      {[] { return new TFormEditStNac; }, "Редактирование стандартной наценки", 9, " гр.7", 8, {false, 7}},
      {[] { return new TFormEditStNac05; }, "Редактирование дополнительных цен", 16, " цн.8", 9, {true, 1}},
      {[] { return new TFormEditStNac04; }, "Редактирование дополнительных цен", 3, "Доп.цена", 2, {false, 4}},
      {[] { return new TFormEditPolit; }, "Редактирование учетной политики", 3, " %", 2, {false, 1}},
      {[] { return new TFormEditMaxSale; }, "Редактирование максимальной скидки", 3, "Макс.% скидки", 2, {false, 2}},
      {[] { return new TFormEditDutySale; }, "Редактирование обязательной скидки", 3, "Обяз.% скидки", 2, {false, 3}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TFormEditStNac> w(c.make());
    // The unique_ptr owns the window, so Qt must not delete it on close as well.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(w->StGEdit->ColCount(), c.cols) << c.caption;
    EXPECT_EQ(w->StGEdit->Cells(1, 0), "       Наименование");
    EXPECT_EQ(w->StGEdit->Cells(c.col, 0), QString::fromUtf8(c.header)) << c.caption;
    const int row = test::rowOf(*w, 1234);
    // Typing the same number through each editor and reading it back with StNacValue shows that
    // the column is tied to its own element.
    test::typeInto(*w, c.col, row, "42");
    EXPECT_EQ(StNacValue(w->Item(row)->b, c.field), 42) << c.header;
    EXPECT_TRUE(w->Item(row)->KeySel);
  }
}
