// The revaluation act by supplier in file mode: an act made from the goods
// list, saved, posted and cancelled; the checks before posting; the price
// commands; the wholesale variant; the text view and the journal.
#include <gtest/gtest.h>

#include "DocsFixture.h"

#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "docs/DocDialogs.h"
#include "docs/repr/MagRePr.h"
#include "docs/repr/RePr.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "base/text/CodePage.h"
#include "model/journals/OperList.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include <QFile>
#include <QProcess>

namespace lmw::test {

namespace {
// The result of FindMessage is dereferenced at once, so the code must exist in the catalogue.
QString messageText(int code) { return QString::fromUtf16(FindMessage(code)->text); }
}  // namespace

// The tests run TRePr and TMagRePr over typed files and read those files back through cards and
// stock. Some fill the body or the goods list directly, so that a single check or command runs
// without a saved act; the others go through pick, SaveClick and WorkClick. Many switches are
// globals, and SetUp resets only those it names.
class RePrFile : public DocsFile {
 public:
  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.DefShSkl = 1;
    g.DefKodPst = 1001;
    g.CurOperCode = 3;
    g.ControlKol = true;
    g.FlagAuto = false;
    g.DivPost = false;
    g.FlagControl = true;
    g.VideoBox = false;
    g.UseRub = true;
    // This is the name the text view prints for account 1, as in "Магазин /1/".
    source.add(1, QStringLiteral("Магазин"));
  }
  // Goods on account 1 (the fixture's goods sit on account 0).
  void moveToAccount1() {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    // Record 0 is left alone: goods cards start at 1.
    for (qint64 i = 1; i < baza.count(); ++i) {
      Baz b = baza.read(i);
      // The supplier has to match the one that pick puts into the header.
      b.setPs(1001);
      baza.write(i, b);
      // uk() is the index of a card's first Kcc record. The accounts follow one another, so
      // account 0 sits at uk() and account 1 at uk() + 1.
      Kcc k0 = kcc.read(int64_t(b.uk()));
      Kcc k1 = kcc.read(int64_t(b.uk()) + 1);
      // The quantity is copied before account 0 is cleared; the other way round it would be lost.
      k1.setKol(k0.kol());
      k0.setKol(0);
      kcc.write(int64_t(b.uk()), k0);
      kcc.write(int64_t(b.uk()) + 1, k1);
    }
    baza.close();
    kcc.close();
  }
  // Record 0 is included, so a file with one goods card gives a vector of 2 and the first new
  // batch lands at index 2.
  std::vector<Baz> cards() {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    std::vector<Baz> all = baza.readMany(0, baza.count());
    baza.close();
    return all;
  }
  // The card is an index into cards(), not a goods code. The balance is read at uk() + account, so
  // the account must be within the range kept for a card.
  double stock(qint64 card, int account) {
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    kcc.open();
    const double k = kcc.read(int64_t(cards()[size_t(card)].uk()) + account).kol();
    kcc.close();
    return k;
  }
  // The whole text has to match, so this suits only messages shown without inserted values.
  bool shown(int code) const {
    for (const MsgRequest& r : boxes.rec.journal)
      if (r.text == messageText(code)) return true;
    return false;
  }
  // This looks in the act's own ErrorList, not among the message boxes, and compares only the
  // start of a line because details may follow.
  bool shownText(const QString& part, const TRePr& v) const {
    for (const QString& l : v.ErrorList)
      if (l.startsWith(part)) return true;
    return false;
  }
  // Looking up by code keeps the tests free of the list's order. The first match wins, and -1
  // means the code is not listed.
  int row(TRePr& v, double code) {
    for (int i = 0; i < v.StGBaza().Count(); ++i)
      if (v.BazaItem(i)->b.model() == code) return i;
    return -1;
  }
  // A new act on account 1 taking kol of `code` to the new accounting price.
  void pick(TRePr& v, double code, const QString& kol, const QString& price) {
    v.CreateCore();
    v.InitVideoParam();
    v.RedNew();
    v.za.setH(1);
    v.za.setK_p(1001);
    v.ZagSheetExit();
    const int r = row(v, code);
    // Stops pick only, not the test that called it.
    ASSERT_GE(r, 0);
    // The wholesale variant has its columns shifted by one: quantity 9 instead of 8, new price 11
    // instead of 10. The quantity must come before the price, since entering it sets the price
    // back.
    v.InBzGrid(v.OptCen ? 9 : 8, r, kol);
    // An empty price leaves the one that the quantity entry filled in.
    if (!price.isEmpty()) v.InBzGrid(v.OptCen ? 11 : 10, r, price);
    // Leaving the goods sheet turns the selected rows into lines of the act.
    v.BazaSheetExit();
  }
};

TEST_F(RePrFile, ActIsSavedPostedAndCancelled) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  moveToAccount1();
  TRePr v(QStringLiteral("FormRePr"));
  pick(v, 1001, QStringLiteral("4"), QStringLiteral("12"));
  ASSERT_EQ(v.StGBody().Count(), 1);
  // In this act cen is the old accounting price and sum the new one, a price per piece and not a
  // total; cz and czg are the old and new purchase prices.
  const Prihod_2& t = v.BodyItem(0)->tl;
  EXPECT_EQ(t.cen(), 10);
  EXPECT_EQ(t.sum(), 12);
  EXPECT_EQ(t.cz(), 5);
  EXPECT_EQ(t.czg(), 5);  // the new purchase price starts from the batch's
  v.SaveClick();
  ASSERT_TRUE(v.za.f2());
  {
    // The block closes both files before the act is posted, which works on the same header file.
    TypedFile<Prihod_1> hz(fileTable().az_a);
    TypedFile<Prihod_2> tl(fileTable().at_a);
    hz.open();
    tl.open();
    ASSERT_EQ(hz.count(), 1);
    const Prihod_1 z = hz.read(0);
    EXPECT_EQ(z.n(), 1);
    EXPECT_EQ(z.h(), 1);
    EXPECT_EQ(z.k_p(), 1001);
    // The year is kept in two digits, 24 for 2024.
    EXPECT_EQ(z.g(), 24);
    // bp points to a marker record with code -1 that stands before the lines, and ep to the last
    // line. With a single line ep is therefore bp + 1.
    EXPECT_EQ(tl.read(z.bp()).nn(), -1);
    EXPECT_EQ(z.ep(), z.bp() + 1);
    EXPECT_EQ(tl.read(z.ep()).sum(), 12);
    hz.close();
    tl.close();
  }
  v.WorkClick();
  EXPECT_TRUE(v.za.f1());
  // LastWork keeps the last action: 1 after posting, 2 after cancelling.
  EXPECT_EQ(v.za.LastWork(), 1);
  EXPECT_TRUE(shown(41));
  std::vector<Baz> all = cards();
  // Record 0, the old batch and the new batch made by the posting.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].p_c(), 12);
  EXPECT_EQ(all[2].z_c(), 5);
  // 10 - 4 = 6 stay in the old batch and 4 go to the new one, both on account 1.
  EXPECT_EQ(stock(1, 1), 6);
  EXPECT_EQ(stock(2, 1), 4);
  // The new card has a balance for each account up to KSMax; all but account 1 have to start from
  // zero.
  for (int a = 0; a <= globals().KSMax; ++a) {
    if (a != 1) {
      EXPECT_EQ(stock(2, a), 0) << a;
    }
  }
  {
    TypedFile<Prihod_1> hz(fileTable().az_a);
    hz.open();
    EXPECT_TRUE(hz.read(0).f1());
    EXPECT_EQ(hz.read(0).LastWork(), 1);
    hz.close();
  }
  // A second click on the posted act takes the 4 pieces back.
  v.WorkClick();
  EXPECT_FALSE(v.za.f1());
  EXPECT_EQ(v.za.LastWork(), 2);
  EXPECT_TRUE(shown(40));
  EXPECT_EQ(stock(1, 1), 10);
  EXPECT_EQ(stock(2, 1), 0);
  // Cancelling empties the new batch but keeps its card, so the count stays at 3.
  EXPECT_EQ(cards().size(), 3u);
  // Found again by number, the act is as stored.
  TRePr w(QStringLiteral("FormRePr"));
  w.CreateCore();
  w.InitVideoParam();
  w.Find(3, 1);
  ASSERT_EQ(w.StGBody().Count(), 1);
  EXPECT_EQ(w.BodyItem(0)->tl.sum(), 12);
}

TEST_F(RePrFile, MissingOldBatchIsMadeEmptyAndBlocksUnlessStockControlIsOff) {
  // Both passes share one test, so the goods are written anew and the act files emptied each time;
  // otherwise the second pass would see the cards and the act of the first.
  for (bool control : {true, false}) {
    SCOPED_TRACE(control);
    writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
    moveToAccount1();
    TypedFile<Prihod_1>(fileTable().az_a).rewrite();
    TypedFile<Prihod_2>(fileTable().at_a).rewrite();
    globals().ControlKol = control;
    TRePr v(QStringLiteral("FormRePr"));
    pick(v, 1001, QStringLiteral("4"), QStringLiteral("12"));
    // The line's old batch does not exist: its purchase price is another.
    v.BodyItem(0)->tl.setCz(7);
    v.SaveClick();
    // Drops what the save has shown, so that the check for message 45 sees only the posting.
    boxes.rec.clear();
    v.WorkClick();
    if (control) {
      EXPECT_FALSE(v.za.f1());
      EXPECT_TRUE(shown(45));
      EXPECT_TRUE(shownText(QStringLiteral("* Недостаточне количество товара на учетном счете !"), v));
      // Record 0 and the real batch, plus an old batch at purchase price 7 and a new one. The
      // cards remain even though the posting is refused.
      ASSERT_EQ(cards().size(), 4u);  // both sides made empty
      EXPECT_EQ(cards()[2].z_c(), 7);
      EXPECT_EQ(stock(2, 1), 0);
    } else {
      EXPECT_TRUE(v.za.f1());
      // Without stock control the empty batch goes down to 0 - 4 = -4, while the real batch, whose
      // purchase price is 5, is not touched.
      EXPECT_EQ(stock(2, 1), -4);
      EXPECT_EQ(stock(1, 1), 10);
    }
  }
  globals().ControlKol = true;
}

TEST_F(RePrFile, TwoEqualOldBatchesBlockThePosting) {
  // Both cards have the same code and prices, so a line of the act cannot tell which of them it
  // takes from.
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}, {1001, QStringLiteral("Товар А"), 10, 10}});
  moveToAccount1();
  TRePr v(QStringLiteral("FormRePr"));
  v.CreateCore();
  v.InitVideoParam();
  v.RedNew();
  v.za.setH(1);
  v.ZagSheetExit();
  // Either row would do here, as the two batches are equal; the first is taken by position.
  v.InBzGrid(8, 0, QStringLiteral("2"));
  v.InBzGrid(10, 0, QStringLiteral("11"));
  v.BazaSheetExit();
  ASSERT_GE(v.StGBody().Count(), 1);
  v.SaveClick();
  v.WorkClick();
  EXPECT_FALSE(v.za.f1());
  EXPECT_TRUE(shownText(QStringLiteral("* Повторяющийся код товара !"), v));
  EXPECT_TRUE(shown(45));
}

TEST_F(RePrFile, PriceChecksApplyOnlyWithTheSetting) {
  // With the setting on, a purchase price of 13 against an accounting price of 12 fails, and so
  // does a negative accounting price. The same 13 against 12 passes once the setting is off.
  struct Case {
    bool setting;
    double czg, sum;
    bool passes;
  } cases[] = {{true, 5, 12, true}, {true, 13, 12, false}, {true, 5, -1, false}, {false, 13, 12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.czg);
    globals().FlagControl = c.setting;
    TRePr v(QStringLiteral("FormRePr"));
    Prihod_2 t = line(1001, QStringLiteral("Товар"), 1, c.czg);
    t.setSum(c.sum);
    t.setCen(10);
    t.setCz(5);
    // ControlCen looks at the lines of the body, so no file or saved act is needed.
    v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    EXPECT_EQ(v.ControlCen(), c.passes);
  }
}

// The price policy is checked on the act's new prices: the new accounting
// price is the new purchase price with the markup (or the new purchase price
// is the new accounting one with the discount); the old prices do not count.
TEST_F(RePrFile, PricePolicyIsCheckedOnTheNewPrices) {
  // A markup of 10 turns purchase price 10 into 11, so 12 warns. A discount of -10 turns
  // accounting price 10 into 9, so a purchase price of 10 warns. Policy 0 sets no rule, and even
  // 50 against 10 is accepted.
  struct Case {
    double policy, czg, sum;
    bool warns;
  } cases[] = {{10, 10, 11, false}, {10, 10, 12, true}, {-10, 9, 10, false}, {-10, 10, 10, true}, {0, 10, 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.policy << " " << c.czg << " " << c.sum);
    TRePr v(QStringLiteral("FormRePr"));
    Prihod_2 t = line(1001, QStringLiteral("Товар"), 1, c.czg);
    t.setSum(c.sum);
    // The old prices 1 and 100 fit neither the markup nor the discount, so the cases without a
    // warning would fail if they were compared.
    t.setCz(1);
    t.setCen(100);
    t.setSnac(1, c.policy);
    v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    v.ControlPolit();
    EXPECT_EQ(shownText(QStringLiteral("* Ошибка в учетной политике !"), v), c.warns);
    if (c.warns) {
      // The message has to quote the new prices, which shows the user which pair broke the policy.
      EXPECT_TRUE(shownText(QStringLiteral("Закупочная цена = ") + FmtNumN(4, 2, c.czg) +
                                QStringLiteral("   Учетная цена = ") + FmtNumN(4, 2, c.sum),
                            v));
    }
  }
}

TEST_F(RePrFile, ContainersWithoutCountsWarnButPost) {
  globals().VideoBox = true;
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10, 5}});
  moveToAccount1();
  {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    Baz b = baza.read(1);
    // The flag makes the batch one that needs containers, while the act's line gives no count of
    // them.
    b.setFbox(true);
    baza.write(1, b);
    baza.close();
  }
  TRePr v(QStringLiteral("FormRePr"));
  pick(v, 1001, QStringLiteral("4"), QStringLiteral("12"));
  v.SaveClick();
  v.WorkClick();
  // The warning goes to the list, but unlike a stock error it does not stop the posting.
  EXPECT_TRUE(shownText(QStringLiteral("* Не внесена тара !"), v));
  EXPECT_TRUE(v.za.f1());
  globals().VideoBox = false;
}

TEST_F(RePrFile, MarkupRoundsToTheChosenPrecision) {
  // The raw result is 104.40 * 1.10 = 114.84. Mode 0 rounds it to hundreds, 1 to tens, 2 to units,
  // 3 to tenths and 4 to hundredths, giving 100, 110, 115, 114.8 and 114.84.
  struct Case {
    int round;
    double expect;
  } cases[] = {{0, 100}, {1, 110}, {2, 115}, {3, 114.8}, {4, 114.84}};
  for (const Case& c : cases) {
    TRePr v(QStringLiteral("FormRePr"));
    auto e = std::make_unique<TBzElem>();
    e->b.setModel(1001);
    e->b.setP_c(104.40);
    // The row is set up as already selected with a quantity, as it would be after an entry in the
    // grid.
    e->KeySel = true;
    e->KolSel = 1;
    v.StGBaza().Insert(std::move(e));
    // The values are shared through saleValues() and must be in place before the command runs; the
    // dialog is replaced by one that simply agrees.
    saleValues() = TSaleValues{10, 1, c.round, false};
    v.saleDialog = [] { return true; };
    v.MenuSale(true);
    EXPECT_NEAR(v.BazaItem(0)->RCenSel, c.expect, 1e-9) << c.round;
  }
}

TEST_F(RePrFile, PolicySetsTheOtherPrice) {
  TRePr v(QStringLiteral("FormRePr"));
  // A positive policy is a markup that derives the accounting price from the purchase price; a
  // negative one is a discount that works the other way.
  for (double p : {20.0, -20.0}) {
    auto e = std::make_unique<TBzElem>();
    e->b.setModel(p > 0 ? 1001 : 1002);
    e->b.setSnac(1, p);
    e->KeySel = true;
    e->CenSel = 10;
    e->RCenSel = 10;
    v.StGBaza().Insert(std::move(e));
  }
  v.MenuPolitClick();
  // The rows are told apart by the sign of the policy, so their order in the list does not matter.
  for (int i = 0; i < 2; ++i) {
    const TBzElem& e = *v.BazaItem(i);
    if (e.b.snac(1) > 0) {
      // 10 plus 20 percent is 12, and the purchase price it came from stays.
      EXPECT_DOUBLE_EQ(e.RCenSel, 12);
      EXPECT_DOUBLE_EQ(e.CenSel, 10);
    } else {
      // 10 less 20 percent is 8, and here the accounting price stays.
      EXPECT_DOUBLE_EQ(e.CenSel, 8);
      EXPECT_DOUBLE_EQ(e.RCenSel, 10);
    }
  }
}

TEST_F(RePrFile, SelectAllSkipsServiceCodesAndEmptyStockTheRowCommandDoesNot) {
  TRePr v(QStringLiteral("FormRePr"));
  // Code 500 has stock but is a service code, 1001 is ordinary goods without stock, and only 1002
  // meets both conditions.
  for (auto [code, kl] : {std::pair{500.0, 3.0}, {1001.0, 0.0}, {1002.0, 4.0}}) {
    auto e = std::make_unique<TBzElem>();
    e->b.setModel(code);
    e->b.setKl(kl);
    e->b.setP_c(9);
    v.StGBaza().Insert(std::move(e));
  }
  // The command asks for confirmation, so the answer must be queued before the call.
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_TRUE(v.MenuSelectAllClick());
  EXPECT_FALSE(v.BazaItem(row(v, 500))->KeySel);
  EXPECT_FALSE(v.BazaItem(row(v, 1001))->KeySel);
  EXPECT_TRUE(v.BazaItem(row(v, 1002))->KeySel);
  // Selecting all takes the whole stock of a row as its quantity.
  EXPECT_EQ(v.BazaItem(row(v, 1002))->KolSel, 4);
  // The command for one row accepts the service code that the general one passed over.
  v.MenuSelectStClick(row(v, 500));
  EXPECT_TRUE(v.BazaItem(row(v, 500))->KeySel);
  // The new price starts from the batch's accounting price.
  EXPECT_EQ(v.BazaItem(row(v, 500))->RCenSel, 9);
}

TEST_F(RePrFile, QuantityEntryRestartsNewPrices) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  moveToAccount1();
  TRePr v(QStringLiteral("FormRePr"));
  pick(v, 1001, QStringLiteral("2"), QStringLiteral("15"));
  const int r = row(v, 1001);
  EXPECT_EQ(v.BazaItem(r)->RCenSel, 15);
  // Any new quantity drops the entered 15 and returns to the batch's accounting price 10.
  v.InBzGrid(8, r, QStringLiteral("3"));
  EXPECT_EQ(v.BazaItem(r)->RCenSel, 10);
  v.InBzGrid(8, r, QStringLiteral("30"));  // above the stock under control
  // 30 is more than the 10 in stock, so the entry is refused and the earlier 3 stays.
  EXPECT_EQ(v.BazaItem(r)->KolSel, 3);
}

TEST_F(RePrFile, WholesaleVariantTakesExpressionsAndZeroesPrices) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}, {1002, QStringLiteral("Товар Б"), 5, 0}});
  moveToAccount1();
  // The second argument turns on the wholesale variant, which pick recognises by OptCen.
  TRePr v(QStringLiteral("FormRePrOptCen"), true);
  pick(v, 1001, QStringLiteral("2"), QString());
  const int r = row(v, 1001);
  // The cell is calculated and rounded to two digits: 10/3 becomes 3.33.
  v.InBzGrid(12, r, QStringLiteral("10/3"));
  EXPECT_NEAR(v.BazaItem(r)->Opt1Sel, 3.33, 1e-9);
  v.InBzGrid(13, r, QStringLiteral("7.5"));
  EXPECT_DOUBLE_EQ(v.BazaItem(r)->Opt2Sel, 7.5);
  // The quantity goes back to 0, yet the next command leaves the row selected again, now with a
  // new price of 0.
  v.InBzGrid(9, r, QStringLiteral("0"));
  // This command waits for a confirmation too.
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_TRUE(v.MenuSetCenClick());
  EXPECT_TRUE(v.BazaItem(r)->KeySel);
  EXPECT_EQ(v.BazaItem(r)->RCenSel, 0);
  EXPECT_FALSE(v.BazaItem(row(v, 1002))->KeySel);  // all its prices are 0 already
  v.BazaSheetExit();
  // Accounting prices under the purchase price pass only without the price check.
  globals().FlagControl = false;
  v.SaveClick();
  v.WorkClick();
  ASSERT_TRUE(v.za.f1());
  const std::vector<Baz> all = cards();
  // Record 0, the two goods and one new batch; 1002 was not selected and so gets none.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3].p_c(), 0);
  // The act takes the whole stock of 10, although only 2 were entered at first, and the old batch
  // is left empty.
  EXPECT_EQ(stock(3, 1), 10);
  EXPECT_EQ(stock(1, 1), 0);
}

TEST_F(RePrFile, YearByteIsTwoDigitsAlsoAtOpening) {
  // The clock and WorkYear are moved together, so both sources of the date agree on 2026. The
  // clock goes back by itself at the end of the test.
  sys::ScopedManualTime later{QDateTime(QDate(2026, 5, 4), QTime(9, 0))};
  globals().WorkYear = 2026;
  TRePr v(QStringLiteral("FormRePr"));
  v.InitVideoParam();
  // The year is set when the form is opened and again for a new act, so it is checked after each
  // step.
  EXPECT_EQ(v.za.g(), 26);
  v.RedNew();
  EXPECT_EQ(v.za.g(), 26);
  // SetUp of this class does not set WorkYear, so the test puts it back itself.
  globals().WorkYear = 2024;
}

TEST_F(RePrFile, TextViewInTheActsCurrency) {
  globals().UseRub = false;
  globals().DigCen = 2;
  globals().FlagTime = false;
  globals().DocDatR = false;
  TRePr v(QStringLiteral("FormRePr"));
  v.InitVideoParam();
  // With UseRub off the view shows amounts in the act's currency, here each price multiplied by
  // the rate 2.
  v.za.setKurs(2);
  v.za.setN(5);
  Prihod_2 t = line(1001, QStringLiteral("Товар А"), 3, 5);
  t.setCen(10.25);
  t.setSum(11);
  t.setCz(5);
  v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  v.Print();
  const QStringList& p = v.PrintLines;
  ASSERT_GE(p.size(), 10);
  // Six heading lines come first, so the first goods line is at index 6.
  const QString row = p[6];
  // The old price is 10.25 * 2 = 20.50, and for 3 pieces 61.50; the new one is 11 * 2 = 22.00, and
  // for 3 pieces 66.00.
  EXPECT_TRUE(row.contains(QStringLiteral("       20.50       61.50       22.00       66.00"))) << row.toStdString();
  EXPECT_TRUE(p.join('\n').contains(QStringLiteral("Сумма наценки : 0.00 /")));
  // Without purchase prices shown there are no purchase columns nor the line in words.
  v.PrintZC = false;
  // Print builds the list afresh each time; text left from the first call would break the full
  // comparison below.
  v.Print();
  const QStringList golden = QStringList{
      QStringLiteral(""),
      QStringLiteral(" Акт переоценки 5  Дата 15.03.24"),
      QStringLiteral(" Сдал/Принял Магазин /1/"),
      QStringLiteral("   Поставщик Разовый /1001/"),
      QStringLiteral("-------------------------------------------------"),
      QStringLiteral("           Наименование              Количество   Уч.цн.ст.   Уч.см.ст.   Уч.цн.нв.   Уч.см.нв."),
      QStringLiteral("Товар А                                       3       20.50       61.50       22.00       66.00"),
      QStringLiteral("-------------------------------------------------"),
      QStringLiteral("                                       Итого :                    61.50                   66.00"),
      QStringLiteral("-------------------------------------------------"),
      QStringLiteral(""),
      QStringLiteral(" Сдал ___________              Принял ___________"),
      QStringLiteral("")};
  // The whole list is compared, so a change in width, order or blank lines fails here.
  EXPECT_EQ(v.PrintLines, golden) << v.PrintLines.join('|').toStdString();
  globals().UseRub = true;
}

TEST_F(RePrFile, PriceTagRecordTakesTheNewAccountingPrice) {
  TRePr v(QStringLiteral("FormRePr"));
  Prihod_2 t = line(1001, QStringLiteral("Товар А"), 3, 5);
  // The line is built by hand so that its prices all differ: new accounting 12.5, old purchase 4,
  // new purchase 5. Each checked field can then come from one source only.
  t.setSum(12.5);
  t.setCz(4);
  t.setOpt2_n(9);
  v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  v.MenuPrintCenAllClick();
  TypedFile<TListCen> f(fileTable().lcen);
  f.open();
  ASSERT_EQ(f.count(), 1);
  const TListCen r = f.read(0);
  EXPECT_EQ(r.Cen(), 12.5);
  // The record carries cz, the 4, and not the 5 held in czg.
  EXPECT_EQ(r.ZCen(), 4);
  // The wholesale price comes from the new value set with setOpt2_n.
  EXPECT_EQ(r.Opt2(), 9);
  EXPECT_EQ(r.NN(), 1001);
  f.close();
}

TEST_F(RePrFile, JournalListsThePeriodOnceANumberAndNegatesMarkedActs) {
  // Writes an act straight into the files without going through TRePr, so that numbers and dates
  // can be chosen freely, even a repeated number.
  const auto store = [](int32_t n, int d, int m, bool posted) {
    Prihod_1 z;
    z.setN(n);
    z.setD(static_cast<uint8_t>(d));
    z.setM(static_cast<uint8_t>(m));
    z.setG(24);
    z.setF1(posted);
    z.setF2(true);
    z.setK_p(1001);
    z.setH(1);
    TypedFile<Prihod_1> hz(fileTable().az_a);
    TypedFile<Prihod_2> tl(fileTable().at_a);
    // On the first call the files cannot be opened yet and are created; later calls append to
    // them.
    if (!hz.tryOpen()) hz.rewrite();
    if (!tl.tryOpen()) tl.rewrite();
    Prihod_2 t = line(1001, QStringLiteral("Товар"), 2, 5);
    // The journal sums at this price, so each act comes to 2 * 3 = 6.
    t.setCz(3);
    std::vector<Prihod_2> rows{t};
    AppendDocument(hz, tl, z, rows);
    hz.close();
    tl.close();
  };
  store(1, 5, 2, false);
  store(2, 20, 3, true);
  store(2, 21, 3, false);  // the same number again
  store(3, 1, 4, false);   // the end day: not listed
  store(4, 31, 1, false);  // before the period
  TStGCollect rows;
  TMagRePr m(rows);
  // The period runs from the first day of the previous month up to, but not including, the first
  // day of the next one: for 9 March that is 1 February to 1 April.
  m.DefaultPeriod(QDate(2024, 3, 9));
  EXPECT_EQ(toQDate(m.datb), QDate(2024, 2, 1));
  EXPECT_EQ(toQDate(m.date), QDate(2024, 4, 1));
  m.SetData();
  // Of five stored acts two remain: the April and January ones are outside the period, and the
  // second number 2 is dropped.
  ASSERT_EQ(m.Count(), 2);
  EXPECT_EQ(m.Row(0)->Rec.n(), 1);
  EXPECT_EQ(m.Row(1)->Rec.n(), 2);
  EXPECT_DOUBLE_EQ(m.Row(0)->Sum, 6);
  EXPECT_EQ(m.Cell(1, 7), QStringLiteral("Переоценка"));
  // The refusal also shows that the first act with number 2, the posted one, is the one that was
  // listed.
  EXPECT_FALSE(m.MenuDelClick(1));  // posted
  EXPECT_TRUE(m.MenuDelClick(0));
  EXPECT_EQ(m.FindRow(2, QStringLiteral("20.03"), -1, true, false), 1);
  // With the last argument true the step goes by month, from the March act back to the February
  // one.
  EXPECT_EQ(m.Navigate(1, -1, true), 0);
  m.SaveData();
  TypedFile<Prihod_1> hz(fileTable().az_a);
  hz.open();
  // In file mode a deleted act keeps its place and only its number is negated, 1 to -1, so the
  // acts after it do not move.
  EXPECT_EQ(hz.read(0).n(), -1);
  EXPECT_EQ(hz.read(1).n(), 2);
  hz.close();
}

namespace {
// Puts the current operator alone on the list with exactly the given rights. Right r is the
// character at r - 1, so right 31 sets index 30, and r must lie between 1 and 200.
void grant(std::initializer_list<int> granted) {
  // The rights are looked at only while this flag is on.
  globals().FlagVideoS = true;
  TOperElem op;
  op.Oper.setKod(static_cast<int16_t>(globals().CurOperCode));
  QString dop(200, QLatin1Char('0'));
  for (int r : granted) dop[r - 1] = QLatin1Char('1');
  op.Oper.setDopUR(dop);
  operList().Clear();
  operList().Add(op);
}
// Both globals outlive the test, so a test that calls grant has to end with this.
void revoke() {
  operList().Clear();
  globals().FlagVideoS = false;
}
}  // namespace

TEST_F(RePrFile, PurchasePricesAndSumsFollowTheRights) {
  Prihod_1 z;
  z.setN(1);
  z.setD(10);
  z.setM(3);
  z.setG(24);
  z.setF2(true);
  z.setK_p(1001);
  z.setH(1);
  {
    TypedFile<Prihod_1> hz(fileTable().az_a);
    TypedFile<Prihod_2> tl(fileTable().at_a);
    hz.rewrite();
    tl.rewrite();
    Prihod_2 t = line(1001, QStringLiteral("Товар"), 2, 5);
    t.setCz(3);
    std::vector<Prihod_2> rows{t};
    AppendDocument(hz, tl, z, rows);
  }
  // The checks are on but no right is given, which is the strictest case.
  grant({});
  {
    TStGCollect rows;
    TMagRePr m(rows);
    m.DefaultPeriod(QDate(2024, 3, 15));
    m.SetData();
    ASSERT_EQ(m.Count(), 1);
    // The act is still listed, but its sum of 6.00 shows as zero.
    EXPECT_EQ(m.Cell(0, 5).trimmed(), QStringLiteral("0.00"));
  }
  TRePr v(QStringLiteral("FormRePr"));
  v.InitVideoParam();
  Prihod_2 t = line(1001, QStringLiteral("Товар"), 2, 5);
  t.setCz(3);
  v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  // Columns 3 and 5 hold purchase prices and sums; a dash stands in for the value.
  EXPECT_EQ(v.StGBodyAsString(3, 0), QStringLiteral("   -"));
  EXPECT_EQ(v.StGBodyAsString(5, 0), QStringLiteral("   -"));
  v.Print();
  EXPECT_FALSE(v.PrintLines.join('\n').contains(QStringLiteral("Зак.ц.ст.")));
  v.ZagRefresh();
  EXPECT_TRUE(v.Texts.LabSum1.isEmpty());
  // The form v is kept while the rights change, so the checks below also show that it reads them
  // at each call and not once at creation.
  grant({31, 32});
  {
    TStGCollect rows;
    TMagRePr m(rows);
    m.DefaultPeriod(QDate(2024, 3, 15));
    m.SetData();
    ASSERT_EQ(m.Count(), 1);
    // 2 pieces at the old purchase price 3 give 6.00.
    EXPECT_EQ(m.Cell(0, 5).trimmed(), QStringLiteral("6.00"));
  }
  v.Print();
  EXPECT_TRUE(v.PrintLines.join('\n').contains(QStringLiteral("Зак.ц.ст.")));
  EXPECT_NE(v.StGBodyAsString(3, 0), QStringLiteral("   -"));
  revoke();
}

TEST_F(RePrFile, NextNumberGoesAboveTheHighestStored) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  moveToAccount1();
  // The higher number is stored first, so the last act in the file is not the one with the highest
  // number.
  for (int n : {7, 3}) {
    TRePr v(QStringLiteral("FormRePr"));
    pick(v, 1001, QStringLiteral("1"), QStringLiteral("11"));
    v.za.setN(n);
    v.SaveClick();
    ASSERT_TRUE(v.za.f2());
  }
  TRePr v(QStringLiteral("FormRePr"));
  pick(v, 1001, QStringLiteral("1"), QStringLiteral("11"));
  // Number 3 is already taken, which is what brings up the dialog with its offer to rewrite.
  v.za.setN(3);
  bool offered = false;
  v.saveDialog = [&](bool rewrite) {
    offered = rewrite;
    return SaveDlgResult(TSaveChoice::NextNumber);
  };
  v.SaveClick();
  EXPECT_TRUE(offered);
  // The highest stored number is 7, so the next is 8; counting from the last act or from 3 would
  // give 4.
  EXPECT_EQ(v.za.n(), 8);
  EXPECT_TRUE(v.za.f2());
}

TEST_F(RePrFile, AnUnsavedActIsRestoredFromTheAutosaveCopy) {
  {
    // The object is destroyed without a save, as after a sudden exit, and only the autosave copy
    // remains.
    TRePr v(QStringLiteral("FormRePr"));
    v.InitVideoParam();
    v.RedNew();
    v.za.setPrim(QStringLiteral("черновик"));
    v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(1001, QStringLiteral("Товар"), 2, 5))));
    v.AutoSave();
  }
  TRePr w(QStringLiteral("FormRePr"));
  w.InitVideoParam();
  w.TestAutoSave();
  // The restored act counts as edited, because it has not been stored among the documents yet.
  EXPECT_TRUE(w.FEdit);
  EXPECT_EQ(w.za.prim(), QStringLiteral("черновик"));
  ASSERT_EQ(w.StGBody().Count(), 1);
  // Once the copy is deleted, the third object has nothing to restore and opens unedited.
  w.DelTempFile();
  TRePr x(QStringLiteral("FormRePr"));
  x.InitVideoParam();
  x.TestAutoSave();
  EXPECT_FALSE(x.FEdit);
}

TEST_F(RePrFile, APrintFormGetsTheActAndItsLines) {
  globals().DirFdir = globals().DirTemp;
  globals().BlankComDir.clear();
  // The kind is a global that the register works with, so it must be set before the entry is
  // added.
  print::CurBlankKind() = kBlankRePr;
  print::TBlankRec e = print::AddBlankEntry(false, 1);
  e.BRec.BName = QStringLiteral("Акт");
  e.BRec.FName = globals().DirFdir + QStringLiteral("/akt.txt");
  print::WriteBlankEntry(e);
  {
    QFile f(e.BRec.FName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The form is stored in CP1251. Its script takes the document number into N, and #N:4 prints N
    // in a field 4 wide.
    f.write(cp::toCp1251(QStringLiteral("Акт #N:4\r\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
  }
  TRePr v(QStringLiteral("FormRePr"));
  v.InitVideoParam();
  v.za.setN(23);
  v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(1001, QStringLiteral("Товар"), 2, 5))));
  ASSERT_EQ(v.BlankNames(), QStringList{QStringLiteral("Акт")});
  // BlankIndex picks the form by its position in BlankNames, where the one just added is the only
  // entry.
  v.BlankIndex = 0;
  v.PrintBlank();
  // 23 in a field of 4 gets two leading spaces, which with the space of the form itself makes
  // three.
  EXPECT_TRUE(v.BlankText.join('\n').contains(QStringLiteral("Акт   23"))) << v.BlankText.join('|').toStdString();
}

TEST_F(RePrFile, PriceTagRecordsReadBackByAnOutsideReader) {
  TRePr v(QStringLiteral("FormRePr"));
  for (double s : {12.5, 7.25}) {
    Prihod_2 t = line(1001, QStringLiteral("Товар"), 1, 5);
    t.setSum(s);
    v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  // Had this call added a record, the output below would hold more than two prices.
  v.MenuInsCenClick(-1);  // no current line: nothing
  v.MenuInsCenAllClick();
  // The file is taken apart without the program's own types: records of 654 bytes, with the price
  // as a little-endian double at offset 129. A change in the packing of the record fails here even
  // if writing and reading still agree with each other.
  const QString script = QStringLiteral(
      "import struct,sys\n"
      "d=open(sys.argv[1],'rb').read()\n"
      "assert len(d)%654==0\n"
      "print(' '.join('%g'%struct.unpack_from('<d',d,i*654+129)[0] for i in range(len(d)//654)))\n");
  QProcess p;
  // With -c the path that follows the script arrives as sys.argv[1].
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, fileTable().lcen.path});
  ASSERT_TRUE(p.waitForFinished(30000));
  // Both prices come back in the order of the act's lines; on failure the reader's error output is
  // shown.
  EXPECT_EQ(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), QStringLiteral("12.5 7.25"))
      << p.readAllStandardError().toStdString();
}

TEST_F(RePrFile, ExportTakesOnlyASavedAct) {
  TRePr v(QStringLiteral("FormRePr"));
  v.InitVideoParam();
  v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(1001, QStringLiteral("Товар"), 2, 5))));
  v.DocExport();  // unsaved: nothing happens, nothing is asked
  // An empty journal shows that no message box appeared, not even a refusal.
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST_F(RePrFile, JournalDayGroupsCompareOnlyTheDayAndATwiceMarkedRowStaysStored) {
  {
    TypedFile<Prihod_1> hz(fileTable().az_a);
    TypedFile<Prihod_2> tl(fileTable().at_a);
    hz.rewrite();
    tl.rewrite();
    // Day and month of four acts that become rows 0 to 3: 1 March, 5 March, 5 April and 6 April.
    const int days[][2] = {{1, 3}, {5, 3}, {5, 4}, {6, 4}};
    for (int i = 0; i < 4; ++i) {
      Prihod_1 z;
      z.setN(i + 1);
      z.setD(static_cast<uint8_t>(days[i][0]));
      z.setM(static_cast<uint8_t>(days[i][1]));
      z.setG(24);
      z.setF2(true);
      z.setK_p(1001);
      z.setH(1);
      std::vector<Prihod_2> rows{line(1001, QStringLiteral("Товар"), 1, 5)};
      AppendDocument(hz, tl, z, rows);
    }
  }
  TStGCollect rows;
  TMagRePr m(rows);
  m.datb = fromQDate(QDate(2024, 3, 1));
  m.date = fromQDate(QDate(2024, 5, 1));
  m.SetData();
  ASSERT_EQ(m.Count(), 4);
  // Step 0 goes to the first row of the current group, which here reaches back over the month
  // boundary to row 1.
  EXPECT_EQ(m.Navigate(2, 0, false), 1);   // 5 March and 5 April: one day group
  // From the group of day 5 the next one starts at row 3, and the step back from there lands on
  // row 1, its first row, not on row 2.
  EXPECT_EQ(m.Navigate(1, 1, false), 3);
  EXPECT_EQ(m.Navigate(3, -1, false), 1);
  EXPECT_EQ(m.Navigate(3, 0, true), 2);    // the month group of April
  // The search starts at row 3 and still finds number 3 above it, in row 2.
  EXPECT_EQ(m.FindRow(1, QStringLiteral("3"), 3, false, false), 2);
  // The second call takes the mark off again but leaves the row flagged as edited, so SaveData
  // still meets it and must not negate its number.
  ASSERT_TRUE(m.MenuDelClick(0));
  ASSERT_TRUE(m.MenuDelClick(0));
  EXPECT_FALSE(m.Row(0)->FlagDel);
  EXPECT_TRUE(m.Row(0)->FlagEdit);
  m.SaveData();
  TypedFile<Prihod_1> hz(fileTable().az_a);
  hz.open();
  EXPECT_EQ(hz.read(0).n(), 1);
  hz.close();
}

TEST_F(RePrFile, TheInspectorIsAskedBeforeAnOldActIsPostedAndCanRefuse) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  moveToAccount1();
  // The question is asked only with this setting on and for an act dated before the current day.
  globals().UseInsp = true;
  TRePr v(QStringLiteral("FormRePr"));
  pick(v, 1001, QStringLiteral("4"), QStringLiteral("12"));
  v.za.setD(1);  // before today
  std::vector<int> asked;
  // Notes which action the question is about and refuses it, so the list gives both the number of
  // questions and their subject.
  v.askReason = [&](int work) {
    asked.push_back(work);
    return false;
  };
  v.SaveClick();  // without automatic posting the save asks nothing
  EXPECT_TRUE(asked.empty());
  ASSERT_TRUE(v.za.f2());
  v.WorkClick();
  // Asked exactly once, with 1, the same value LastWork takes after a posting.
  EXPECT_EQ(asked, std::vector<int>{1});
  EXPECT_FALSE(v.za.f1());
  // The refusal comes before any movement of goods, so the stock is still 10.
  EXPECT_EQ(stock(1, 1), 10);
  globals().UseInsp = false;
}

TEST_F(RePrFile, ViewOnlyRightLeavesNoEditing) {
  struct Case {
    std::initializer_list<int> rights;
    bool viewOnly;
  };
  // Right 44 alone limits the operator to viewing, right 4 next to it lifts the limit, and an
  // operator with neither is not limited by this check.
  for (const Case& c : {Case{{44}, true}, Case{{4, 44}, false}, Case{{}, false}}) {
    grant(c.rights);
    // The answer depends only on the current operator's rights, so no act has to be opened.
    EXPECT_EQ(TRePr::ViewOnly(), c.viewOnly);
  }
  revoke();
}

}  // namespace lmw::test
