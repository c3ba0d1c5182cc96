// The transfer's goods list: what a typed cell does, the cell texts, colours
// and cursor rules, the price, selection and section commands, the page
// exchange of picks and lines, the organisation warning, and the weekly
// and earlier sales and new-price marks read from the store.
#include <gtest/gtest.h>

#include "DocsFixture.h"

#include "base/Packs.h"
#include "common/StGCollect.h"
#include "docs/DocDialogs.h"
#include "docs/transfers/VNkl.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"

namespace lmw::test {

// Each test gets its own goods page on a new document, driven directly through its handlers
// without a window. Tests fill the goods list with item, type into cells with InBzGrid and read
// the result from the row's Sel fields.
class VNklGoods : public DocsFile {
 protected:
  std::unique_ptr<TVNkl> v;

  // The base fixture is set up first, then the settings, then the page, so the page is created
  // with these settings in force. With ControlKol on, a quantity above the stock is refused; tests
  // that need more turn it off.
  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.DefShSkl = 0;
    g.DefShSkl2 = 1;
    g.ControlKol = true;
    g.DigitsKol = 3;
    v = std::make_unique<TVNkl>(QStringLiteral("FormVNkl"));
    v->CreateCore();
    v->FormCreate();
    v->RedNew();
  }
  // A goods item of the list; its row.
  int item(double code, const QString& name, double kl, double pc, double opt2 = 0, double mip = 0) {
    auto e = std::make_unique<TBzElem>();
    e->b.setModel(code);
    e->b.setName(name);
    e->b.setKl(kl);
    e->b.setP_c(pc);
    // The other prices derive from the accounting price: for 10 the purchase price is 5 and the
    // first wholesale price 11, so a test can tell from the number which price was taken.
    e->b.setZ_c(pc / 2);
    e->b.setOpt(pc + 1);
    e->b.setOpt2(opt2);
    e->b.setMip(mip);
    e->b.setSek(2);
    // The plain pointer is taken before the move, as the list owns the element afterwards. Insert
    // chooses the place by its own order, so the row is looked up, and it holds only until the
    // next insert.
    TBzElem* p = e.get();
    v->StGBaza().Insert(std::move(e));
    return v->StGBaza().IndexOf(p);
  }
  TBzElem& at(int row) { return *v->BazaItem(row); }
  // Rows move as items are inserted in order: look them up afterwards.
  int rowOf(double code) {
    for (int i = 0; i < v->StGBaza().Count(); ++i)
      if (v->BazaItem(i)->b.model() == code) return i;
    return -1;
  }
};

// ---- Typed cells ----

struct InputCase {
  // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores and
  // must differ from the others.
  const char* name;
  // Runs after the item is in the list and before the cell is typed; null when the default state
  // will do.
  std::function<void(VNklGoods&, TVNkl&, TBzElem&)> arrange;
  // Column 8 takes the quantity, 9 the price and 11 the discount price.
  int col;
  QString text;
  // The values expected in the row after the entry, not those set before it.
  double kolSel, cenSel, opt2Sel;
  bool keySel;
};

class VNklInput : public VNklGoods, public ::testing::WithParamInterface<InputCase> {};

// Every case starts from the same row: stock 10, price 10, discount price 8, 12 pieces in a
// package. The expected numbers in the table come from these.
TEST_P(VNklInput, Cell) {
  const InputCase& c = GetParam();
  const int r = item(1001, QStringLiteral("Товар"), 10, 10, 8, 12);
  if (c.arrange) c.arrange(*this, *v, at(r));
  v->InBzGrid(c.col, r, c.text);
  EXPECT_EQ(at(r).KolSel, c.kolSel);
  EXPECT_DOUBLE_EQ(at(r).CenSel, c.cenSel);
  EXPECT_DOUBLE_EQ(at(r).Opt2Sel, c.opt2Sel);
  EXPECT_EQ(at(r).KeySel, c.keySel);
}

namespace {
// Writes the fields directly instead of typing, so the row looks picked at its own prices without
// the rules under test having run.
void picked(TBzElem& e, double kol) {
  e.KolSel = kol;
  e.KeySel = true;
  e.CenSel = 10;
  e.Opt2Sel = 8;
}
}  // namespace

// How the numbers arise: with FlagOst the entry is what stays, so 10 of 10 leaves nothing to pick.
// Price code 11 takes the first wholesale price, 10 + 1 = 11. A batch with H of 1000 is offered at
// 9 instead of 10. Refused entries, a word or 11 against a stock of 10, leave the earlier pick of
// 2 untouched.
INSTANTIATE_TEST_SUITE_P(
    Table, VNklInput,
    ::testing::Values(
        InputCase{"Expression", nullptr, 8, QStringLiteral("2*3"), 6, 10, 8, true},
        InputCase{"NotANumberKeepsTheOld", [](VNklGoods&, TVNkl&, TBzElem& e) { picked(e, 2); }, 8,
                  QStringLiteral("два"), 2, 10, 8, true},
        InputCase{"AboveStockUnderControlKeepsTheOld", [](VNklGoods&, TVNkl&, TBzElem& e) { picked(e, 2); }, 8,
                  QStringLiteral("11"), 2, 10, 8, true},
        InputCase{"AboveStockWithoutControl", [](VNklGoods&, TVNkl&, TBzElem&) { globals().ControlKol = false; },
                  8, QStringLiteral("11"), 11, 10, 8, true},
        InputCase{"WhatStaysWithTheWholeStockPicksNothing", [](VNklGoods&, TVNkl& v, TBzElem&) { v.FlagOst = true; },
                  8, QStringLiteral("10"), 0, 0, 0, false},
        InputCase{"ZeroUnpicks", [](VNklGoods&, TVNkl&, TBzElem& e) { picked(e, 2); }, 8, QStringLiteral("0"), 0, 0,
                  0, false},
        InputCase{"ZeroKeepsAPickWithContainers",
                  [](VNklGoods&, TVNkl&, TBzElem& e) {
                    picked(e, 2);
                    // A chosen container keeps the row picked even though its quantity and prices
                    // go to zero.
                    e.Box1Sel = 1;
                  },
                  8, QStringLiteral("0"), 0, 0, 0, true},
        InputCase{"Packages", [](VNklGoods&, TVNkl& v, TBzElem&) {
                    // The quantity is typed in packages: 2 of 12 pieces make 24. That is above the
                    // stock of 10, so the stock control has to be off.
                    v.Checks.MP = 1;
                    globals().ControlKol = false;
                  },
                  8, QStringLiteral("2"), 24, 10, 8, true},
        InputCase{"DefaultPriceCode", [](VNklGoods&, TVNkl& v, TBzElem&) { v.CodeCen = 11; }, 8, QStringLiteral("1"),
                  1, 11, 8, true},
        InputCase{"DiscountOfTheBatchTakenOff", [](VNklGoods&, TVNkl&, TBzElem& e) { e.b.setH(1000); }, 8,
                  QStringLiteral("1"), 1, 9, 8, true},
        InputCase{"PriceKeepsTheDiscountRatio",
                  [](VNklGoods&, TVNkl& v, TBzElem& e) {
                    // The batch's own ratio is 8 / 10, so a new price of 20 brings the discount
                    // price to 20 * 0.8 = 16.
                    picked(e, 2);
                    v.Checks.SaveSale = true;
                  },
                  9, QStringLiteral("20"), 2, 20, 16, true},
        InputCase{"PriceOfAZeroPriceBatchLeavesTheDiscountPrice",
                  [](VNklGoods&, TVNkl& v, TBzElem& e) {
                    picked(e, 2);
                    // With a zero price there is no ratio to divide by, and the discount price
                    // stays 8.
                    e.b.setP_c(0);
                    v.Checks.SaveSale = true;
                  },
                  9, QStringLiteral("20"), 2, 20, 8, true},
        InputCase{"DiscountPrice", [](VNklGoods&, TVNkl&, TBzElem& e) { picked(e, 2); }, 11, QStringLiteral("7.5"), 2,
                  10, 7.5, true}),
    [](const ::testing::TestParamInfo<InputCase>& i) { return std::string(i.param.name); });

// The row with code 150 is handled as a group heading: an entry is ignored, its name cell is
// yellow, and the two stock columns keep their own colours.
TEST_F(VNklGoods, GroupRowsTakeNoInput) {
  const int r = item(150, QStringLiteral("Группа"), 0, 0);
  v->InBzGrid(8, r, QStringLiteral("3"));
  EXPECT_FALSE(at(r).KeySel);
  EXPECT_EQ(v->StGBazaAsColorBkXE(3, r), QColor(255, 255, 0));
  EXPECT_EQ(v->StGBazaAsColorBkXE(18, r), v->ColorOst1);
  EXPECT_EQ(v->StGBazaAsColorBkXE(19, r), v->ColorOst2);
}

// Container kinds are tried in order. 25 pieces at 10 to a box need 2.5 boxes: the 2 of kind 1 are
// too few, the 5 of kind 2 are enough.
TEST_F(VNklGoods, FirstContainerKindThatHoldsThePickGetsItsCount) {
  globals().ControlKol = false;
  const int r = item(1001, QStringLiteral("Товар"), 100, 10, 0, 10);
  at(r).Box1All = 2;
  at(r).Box2All = 5;
  v->InBzGrid(8, r, QStringLiteral("25"));  // 2.5 boxes: kind 1 holds too few
  EXPECT_EQ(at(r).Box1Sel, 0);
  EXPECT_EQ(at(r).Box2Sel, 2) << "a half goes to the even neighbour";
}

// ---- Cell texts and the cursor ----

TEST_F(VNklGoods, StockColumnShowsWhatStaysAndPackages) {
  globals().VideoMinusOst = true;
  item(1001, QStringLiteral("Товар"), 10, 10);
  item(1002, QStringLiteral("Пачки"), 25, 10, 0, 12);
  // Both rows are looked up after the second insert, which may have moved the first.
  const int r = rowOf(1001), p = rowOf(1002);
  v->InBzGrid(8, r, QStringLiteral("3"));
  // Stock less the pick: 10 - 3 = 7.
  EXPECT_EQ(v->StGBazaAsString(2, r).trimmed(), QStringLiteral("7"));
  EXPECT_EQ(v->StGBazaAsString(8, r).trimmed(), QStringLiteral("3"));
  globals().VideoMinusOst = false;
  v->Checks.MP = 1;
  globals().UseMPDiv = true;
  // 25 pieces in packages of 12 are shown by KolToStrBoxX; without UseMPDiv the same stock is the
  // plain quotient 25 / 12, to three decimals, 2.083.
  EXPECT_EQ(v->StGBazaAsString(2, p).trimmed(), KolToStrBoxX(25, 12).trimmed());
  globals().UseMPDiv = false;
  EXPECT_EQ(v->StGBazaAsString(2, p).trimmed(), QStringLiteral("2.083"));
  // A package size of zero must not be divided by: the stock is shown in pieces.
  at(p).b.setMip(0);
  EXPECT_EQ(v->StGBazaAsString(2, p).trimmed(), QStringLiteral("25"));
}

// The arguments are the column being left and the one asked for; the result is where the cursor
// lands. A column closed to entry is passed in the direction of travel: from 3 towards 4 it goes
// on to 8, from 8 towards 7 back to 3. UseSek opens columns 4 and 10, VideoBox opens 5. Asking for
// 16 gives -1.
TEST_F(VNklGoods, CursorJumpsOverColumnsThatTakeNoEntry) {
  Globals& g = globals();
  g.VideoBox = false;
  g.UseSek = false;
  EXPECT_EQ(v->StGBazaSelectCell(3, 4), 8);
  EXPECT_EQ(v->StGBazaSelectCell(8, 7), 3);
  EXPECT_EQ(v->StGBazaSelectCell(11, 10), 9);
  EXPECT_EQ(v->StGBazaSelectCell(9, 10), 11);
  EXPECT_EQ(v->StGBazaSelectCell(8, 16), -1);
  g.UseSek = true;
  EXPECT_EQ(v->StGBazaSelectCell(4, 5), 8);
  EXPECT_EQ(v->StGBazaSelectCell(8, 7), 4);
  EXPECT_EQ(v->StGBazaSelectCell(9, 10), 10);
  g.VideoBox = true;
  g.UseSek = false;
  EXPECT_EQ(v->StGBazaSelectCell(3, 4), 5);
  EXPECT_EQ(v->StGBazaSelectCell(5, 4), 3);
  g.UseSek = true;
  EXPECT_EQ(v->StGBazaSelectCell(4, 5), 5);
  EXPECT_FALSE(v->StGBodySelectCell(5) && !g.VideoBox);
}

// The panel text follows the price code, and code 0 empties it. With both currency settings on,
// menu item 1 leaves the code at 13, while item 3 still sets it to 3.
TEST_F(VNklGoods, ExtraPriceCodesAndTheThreePriceMenu) {
  v->SetCodeCen(102);
  EXPECT_EQ(v->CodeCen, 102);
  EXPECT_EQ(v->StatusPanel0, QStringLiteral("ДЦ 9"));
  v->SetCodeCen(13);
  EXPECT_EQ(v->StatusPanel0, QStringLiteral("УЦ 3"));
  globals().FlagUseVal = true;
  globals().UseRub = true;
  v->MenuDopCenVar(1);
  EXPECT_EQ(v->CodeCen, 13) << "kept with both currency settings on";
  v->MenuDopCenVar(3);
  EXPECT_EQ(v->CodeCen, 3);
  v->SetCodeCen(0);
  EXPECT_TRUE(v->StatusPanel0.isEmpty());
}

// ---- Commands ----

TEST_F(VNklGoods, RowAndSectionCommands) {
  item(1001, QStringLiteral("Товар А"), 10, 10);
  item(1002, QStringLiteral("Товар Б"), 0, 7);
  const int a = rowOf(1001), b = rowOf(1002);
  v->InBzGrid(8, a, QStringLiteral("2"));
  v->MenuSelectStClick(a);
  EXPECT_EQ(at(a).KolSel, 2) << "a picked row stays";
  v->MenuSelectStClick(b);
  EXPECT_TRUE(at(b).KeySel);
  // The command asks for confirmation, so the answer has to be queued before the call.
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_TRUE(v->MenuSetSekClick());
  EXPECT_TRUE(at(b).KeySel);
  EXPECT_EQ(at(b).KolSel, 0) << "zero stock is picked too";
  EXPECT_EQ(at(b).SekSel, 1);
  // The earlier pick of 2 is replaced by the whole stock.
  EXPECT_EQ(at(a).KolSel, 10);
  // Stands in for the dialog that asks for the section.
  v->inputSection = [] { return 7; };
  v->MenuChSekClick();
  EXPECT_EQ(at(a).SekSel, 7);
  // Both a value that is too large and a text that is no number come back as -1, while -3 is
  // returned as typed.
  EXPECT_EQ(NewSekValue(QStringLiteral("251")), -1);
  EXPECT_EQ(NewSekValue(QStringLiteral("x")), -1);
  EXPECT_EQ(NewSekValue(QStringLiteral("-3")), -3);
  EXPECT_EQ(NewSekValue(QStringLiteral("12")), 12);
}

// A markup of 10 percent on 99.99 is 109.989: rounding mode 2 makes it 110, mode 4 makes it
// 109.99.
TEST_F(VNklGoods, MarkupRoundsAsChosenAndSkipsAnUnpickedCurrentRow) {
  item(1001, QStringLiteral("Товар"), 10, 99.99);
  item(1002, QStringLiteral("Другой"), 10, 50);
  const int r = rowOf(1001), u = rowOf(1002);
  v->InBzGrid(8, r, QStringLiteral("1"));
  int round = 2;
  // The capture is by reference, so changing round below affects the next call without setting the
  // dialog again.
  v->saleDialog = [&] {
    saleValues() = TSaleValues{10, 1, round, false};
    return true;
  };
  v->MenuSale(true, false, -1);
  EXPECT_DOUBLE_EQ(at(r).CenSel, 110);
  round = 4;
  v->MenuSale(false, true, r);
  // The markup is reckoned from the list price, not from the 110 already in the row, which would
  // give 121.
  EXPECT_NEAR(at(r).Opt2Sel, 109.99, 1e-9);
  v->MenuSale(false, false, u);
  // Row u was never picked, so its price stays 0.
  EXPECT_EQ(at(u).CenSel, 0);
}

// The pattern is trimmed and compared without regard to case, so " пиво " finds "ПИВО светлое". A
// match gets a quantity of 1 even with no stock; a row that does not match keeps its pick.
// Selecting all then raises that one from 2 to its stock of 5.
TEST_F(VNklGoods, SelectionByNamePicksOneOfEveryMatch) {
  item(1001, QStringLiteral("ПИВО светлое"), 0, 10);
  item(1002, QStringLiteral("Квас"), 5, 10);
  const int a = rowOf(1001), b = rowOf(1002);
  v->InBzGrid(8, b, QStringLiteral("2"));
  v->inputNamePattern = [](QString& p) {
    p = QStringLiteral(" пиво ");
    return true;
  };
  ASSERT_TRUE(v->MenuSelectNameClick());
  EXPECT_TRUE(at(a).KeySel);
  EXPECT_EQ(at(a).KolSel, 1);
  EXPECT_EQ(at(b).KolSel, 2);
  boxes.rec.queueAnswer(MsgResult::Yes);
  v->MenuSelectAllClick();
  EXPECT_EQ(at(b).KolSel, 5);
}

// Leaving the goods page builds the lines from the picks, and leaving the lines page builds the
// picks from the lines. A line of 10 against a stock of 4 returns as a pick of 4 with its own
// price 12 and section 3, and the next pass writes those values into the line.
TEST_F(VNklGoods, PicksAndLinesRebuildEachOther) {
  globals().ControlKol = true;
  const int r = item(1001, QStringLiteral("Товар"), 4, 10);
  v->BazaSheetExit();
  EXPECT_EQ(v->StGBody().Count(), 0) << "nothing picked, no lines";
  v->StGBody().Insert(
      std::make_unique<TNkElem>(TNkElem::Create04Plus(at(r).b, 10, 12, 0, 0, 0, 3, 0)));
  v->BodySheetExit();
  EXPECT_EQ(at(r).KolSel, 4) << "cut to the stock";
  EXPECT_EQ(at(r).CenSel, 12);
  EXPECT_EQ(at(r).SekSel, 3);
  v->BazaSheetExit();
  ASSERT_EQ(v->StGBody().Count(), 1);
  EXPECT_EQ(v->BodyItem(0)->tl.kol(), 4);
  EXPECT_EQ(v->BodyItem(0)->tl.sek_n(), 3);
}

TEST_F(VNklGoods, OrganisationsOfTheAccountsAreCompared) {
  // Accounts 0 and 1 belong to different organisations, which brings the warning. Account 2 has
  // organisation 0, which is not treated as a different one, so the journal stays at one message.
  std::map<int32_t, int32_t> org = {{0, 101}, {1, 102}, {2, 0}};
  v->orgOfAccount = [&](int32_t a) { return org[a]; };
  v->zv.setHi(0);
  v->zv.setHp(1);
  v->ControlOrg();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal.back().text,
            QStringLiteral("Внимание ! Перемещение товаров между разными организациями ЗАПРЕЩЕНО !"));
  v->zv.setHp(2);
  v->ControlOrg();
  EXPECT_EQ(boxes.rec.journal.size(), 1);
}

// ---- Sales and new-price marks from the store ----

TEST_F(VNklGoods, WeeklyAndEarlierSalesOfTheReceivingAccount) {
  // Stores one invoice of March 2024 on account 1, the account set below as the receiving one.
  const auto inv = [&](int32_t n, int day, double kol, bool posted) {
    Naklad_1 z;
    z.setN(n);
    z.setH(1);
    z.setD(static_cast<uint8_t>(day));
    z.setM(3);
    z.setG(24);
    z.setF1(posted);
    z.setF2(true);
    appendStoredInvoice(z, {line(1001, QStringLiteral("Товар"), kol, 10)});
  };
  inv(1, 10, 2, true);   // in the week before the document date
  inv(2, 15, 3, true);   // on the document date (and today: not earlier sales)
  inv(3, 8, 4, true);    // outside the week
  inv(4, 12, 5, false);  // not posted
  v->zv.setHp(1);
  std::vector<TSaleRec> sales;
  v->LoadSale(sales);
  // The two invoices that count, 2 and 3 pieces, are added into one record for the goods item.
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].kol, 5);
  const int r = item(1001, QStringLiteral("Товар"), 10, 10);
  v->ChHistory();
  EXPECT_TRUE(v->FHistory);
  // This sum is 2 + 4: the invoice of the 8th is within the month, that of the 15th is today's and
  // the one of the 12th is not posted.
  EXPECT_EQ(at(r).More().InfoKol[0], 6) << "a month back up to today, today itself left out";
  // The second call switches the history off and clears the figures.
  v->ChHistory();
  EXPECT_EQ(at(r).More().InfoKol[0], 0);
}

TEST_F(VNklGoods, NewPriceMarkWhenTheReceivingAccountHoldsAnotherPrice) {
  writeGoods({{1001, QStringLiteral("Товар"), 10, 10}});
  {
    // The stock of an account lies in the quantity file at the item's block start plus the account
    // number, here 1. The sum is made in 64 bits. Both files are closed before the page reads the
    // store.
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    Kcc k;
    k.setKol(2);
    kcc.write(int64_t(baza.read(1).uk()) + 1, k);
    baza.close();
    kcc.close();
  }
  Baz b;
  b.setModel(1001);
  b.setP_c(10);
  v->zv.setHp(1);
  v->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create04Plus(b, 1, 12, 0, 0, 0, 1, 0)));
  v->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create04Plus(b, 1, 10, 0, 0, 0, 2, 0)));
  v->TestNewCen();
  for (int i = 0; i < 2; ++i) {
    // The price identifies the line, because its position depends on the order Insert keeps: the
    // line at 12 differs from the 10 held by the account and is marked, the line at 10 is not.
    const Prihod_2& t = v->BodyItem(i)->tl;
    EXPECT_EQ(t.sn(), t.czg() == 12 ? 1 : 0) << t.czg();
  }
  globals().FlagSQL = true;
  v->TestNewCen();
  EXPECT_EQ(v->BodyItem(0)->tl.sn(), 0) << "no marks in SQL mode";
  globals().FlagSQL = false;
}

}  // namespace lmw::test
