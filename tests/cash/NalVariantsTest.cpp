// The cash-mode invoice variants in file mode: packs and pieces (04), the
// currency invoice (03) and the consignment invoice (02) with its showcase
// prices kept in the lines, and its markups.

#include "base/messages/MessageCatalog.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "cash/CashFixture.h"
#include "docs/cash/variants/NaklNal02.h"
#include "docs/cash/variants/NaklNal03.h"
#include "docs/cash/variants/NaklNal04.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsMoney.h"

namespace lmw::test {
namespace {

// Counts the beeps instead of sounding them. Playing a sound reports success and is not counted.
class Beeps : public SignalOutput {
 public:
  int count = 0;
  void beep() override { ++count; }
  bool playSoundSync(const QString&) override { return true; }
};

// Opens each variant over the same small goods store and the same two lists. The beep counter is
// installed as the global signal output for the length of a test.
class NalVariants : public CashFile {
 protected:
  TStGCollect baza, body;
  Beeps beeps;

  void SetUp() override {
    CashFile::SetUp();
    Globals& g = globals();
    // The variants read these global settings and some tests change them, so each test starts from
    // known values.
    g.BlockDK = false;
    g.BlockRC = false;
    g.VideoBox = false;
    g.DigCen = 2;
    source.add(1005, QStringLiteral("Ромашка"));
    // The columns are code, name, stock, price and pack size. Tea has 12 to a pack, bread has no
    // pack size and juice has 6.
    writeGoods({{4600, QStringLiteral("Чай"), 100, 10, 12},
                {4601, QStringLiteral("Хлеб"), 100, 30, 0},
                {4602, QStringLiteral("Сок"), 100, 105.40, 6}});
    emptyMoneyRegister();
    setSignalOutput(&beeps);
  }
  void TearDown() override {
    // The output points to a member of this fixture and must be taken away before the fixture is
    // destroyed.
    setSignalOutput(nullptr);
    DocsFile::TearDown();
  }
  template <class T>
  std::unique_ptr<T> open() {
    // Builds a variant and brings it to a new invoice with the goods loaded. Since baza and body
    // are shared, a variant opened later in the same test works on the same lists as the earlier
    // one.
    auto nk = std::make_unique<T>(QStringLiteral("FormNaklNalV"), &baza, &body);
    nk->FlagUseSelectN = false;
    nk->InitVideoParam();
    nk->RedNew();
    nk->StGBazaSetData();
    return nk;
  }
};

// ---- Variant 04: packs and pieces ----

TEST_F(NalVariants, PacksAndPiecesEntryTable) {
  // kolSel, mip and the three counters are the state expected after the entry. Where kolSel is 3
  // the text was refused, as 3 is the quantity put in beforehand.
  struct Case {
    const char* what;
    double model;  // the goods list holds no codes up to 1000: set on the item
    int col;
    const char* text;
    bool returnMode, blockDK;
    double kolSel, mip;
    int beeps, msg240, msg241;
  } cases[] = {
      {"2 packs of 12", 4600, 6, "2", false, false, 24, 12, 0, 0, 0},
      {"2 packs of no pack size", 4601, 6, "2", false, false, 2, 1, 0, 0, 0},
      {"pieces", 4600, 7, "5", false, false, 5, 12, 0, 0, 0},
      {"-1 without return mode", 4600, 7, "-1", false, false, 3, 12, 1, 0, 0},
      {"-1 in return mode", 4600, 7, "-1", true, false, -1, 12, 0, 0, 0},
      {"letters", 4600, 7, "abc", false, false, 3, 12, 1, 0, 0},
      {"more than the stock", 4600, 7, "101", false, false, 3, 12, 1, 0, 0},
      {"25 of 12 under BlockDK", 4600, 7, "25", false, true, 25, 12, 1, 0, 1},
      {"2.5 under BlockDK", 4600, 7, "2.5", false, true, 2.5, 12, 2, 1, 1},
      {"group row 200", 200, 7, "4", false, false, 0, 12, 0, 0, 0},
      {"goods 201", 201, 7, "4", false, false, 4, 12, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    globals().BlockDK = c.blockDK;
    auto nk = open<TNaklNal04>();
    nk->Checks.Return = c.returnMode;
    // Codes up to 1000 are not in the list, so those cases borrow the tea row and get their code
    // below.
    const int row = rowOf(*nk, c.model > 1000 ? c.model : 4600);
    ASSERT_GE(row, 0);
    // Gives the row a quantity that a refused entry must leave alone: -1, abc, and 101 with 100 in
    // stock. The low-code rows are not given one and start at 0.
    if (c.model > 1000) nk->InBzGrid(7, row, QStringLiteral("3"));
    nk->BazaItem(row)->b.setModel(c.model);
    // Cleared after the preparatory entry, because 3 pieces are not a whole pack of 12 and may
    // ring under BlockDK.
    beeps.count = 0;
    boxes.rec.journal.clear();
    // Column 6 takes packs and column 7 pieces. Two packs of tea are 2 x 12 = 24; for bread the
    // missing pack size becomes 1, so two packs are 2 pieces. Code 200 still counts as a group row
    // and takes nothing, while 201 is goods.
    nk->InBzGrid(c.col, row, QString::fromUtf8(c.text));
    const TBzElem& e = *nk->BazaItem(row);
    EXPECT_DOUBLE_EQ(e.KolSel, c.kolSel);
    EXPECT_DOUBLE_EQ(e.b.mip(), c.mip);
    EXPECT_EQ(e.KeySel, c.kolSel != 0);
    // Under BlockDK the signals warn but do not refuse. 25 is no multiple of 12: message 241 and
    // 14 beeps. 2.5 is also not whole: messages 240 and 241 and 28 beeps, yet both quantities are
    // kept.
    EXPECT_EQ(beeps.count, 14 * c.beeps);  // one error signal rings 14 times
    EXPECT_EQ(seen(240), c.msg240);
    EXPECT_EQ(seen(241), c.msg241);
  }
}

TEST_F(NalVariants, PacksTakeThePriceOfThePriceColumnAndPiecesTheDiscountedPrice) {
  auto nk = open<TNaklNal04>();
  nk->zn.setProc(10);
  const int tea = rowOf(*nk, 4600);
  nk->BazaItem(tea)->b.setOpt(8.5);
  nk->CodeCen = 11;
  nk->InBzGrid(6, tea, QStringLiteral("1"));
  // With CodeCen 11 a pack takes the Opt price as it stands; the invoice's 10 % would have made it
  // 7.65.
  EXPECT_DOUBLE_EQ(nk->BazaItem(tea)->CenSel, 8.5);
  nk->InBzGrid(7, tea, QStringLiteral("1"));
  EXPECT_DOUBLE_EQ(nk->BazaItem(tea)->CenSel, 9);  // 10 less 10 %
  nk->InBzGrid(8, tea, QStringLiteral("7.25"));
  EXPECT_DOUBLE_EQ(nk->BazaItem(tea)->CenSel, 7.25);
  nk->InBzGrid(8, tea, QStringLiteral("x"));
  // Text that is not a number leaves the typed price in place.
  EXPECT_DOUBLE_EQ(nk->BazaItem(tea)->CenSel, 7.25);
  // Packs selected and the rest of the stock as packs and pieces.
  nk->InBzGrid(6, tea, QStringLiteral("2"));
  EXPECT_EQ(nk->StGBazaAsString04(6, tea).trimmed(), "2");
  EXPECT_EQ(nk->StGBazaAsString04(7, tea).trimmed(), "24");
  EXPECT_EQ(nk->StGBazaAsString04(3, tea).trimmed(), "76");
  // Of 100 pieces 24 are selected, which leaves 76: six packs of 12 make 72, and 4 pieces remain.
  EXPECT_EQ(nk->StGBazaAsString04(4, tea).simplified(), "6 / 4");
  EXPECT_EQ(nk->StGBazaAsString04(0, tea), QStringLiteral(" >%1").arg(tea + 1));
}

TEST_F(NalVariants, ANewPacksInvoiceIsCashAtRateOneWithoutStorekeepers) {
  Globals& g = globals();
  // Set before open(), since the new invoice takes its client code from here.
  g.DefKodPl = 1005;
  g.FlagVideoS = true;
  auto nk = open<TNaklNal04>();
  // open() has already made this call once. Repeating it must not list the editable columns twice
  // in SetEdit.
  nk->InitVideoParam();
  EXPECT_TRUE(nk->zn.fnal());
  EXPECT_DOUBLE_EQ(nk->zn.kurs(), 1);
  EXPECT_EQ(nk->zn.kod(), 1005);
  EXPECT_EQ(nk->zn.ICar1(), -1);
  EXPECT_EQ(nk->zn.ICar2(), -1);
  EXPECT_EQ(nk->zn.LastOper(), 2);
  EXPECT_EQ(nk->zn.g(), 24);
  EXPECT_TRUE(nk->NabItems.empty());
  // Without extra right 32 the price column is not typed into.
  EXPECT_EQ(nk->SetEdit, (std::vector<int>{6, 7}));
  // The plus key goes from column 1 to the packs and from the pieces back to column 1; -1 stands
  // for a column with no move.
  EXPECT_EQ(TNaklNal04::PlusKeyColumn04(1), 6);
  EXPECT_EQ(TNaklNal04::PlusKeyColumn04(7), 1);
  EXPECT_EQ(TNaklNal04::PlusKeyColumn04(8), -1);
}

// ---- Variant 03: currency ----

TEST_F(NalVariants, ARoublePriceIsTurnedIntoTheCurrencyAtTheInvoiceRate) {
  auto nk = open<TNaklNal03>();
  const int tea = rowOf(*nk, 4600);
  nk->InBzGrid(7, tea, QStringLiteral("2"));
  const double first = nk->BazaItem(tea)->CenSel;
  nk->zn.setKurs(92.5);
  // Column 12 is typed in roubles but the price is kept in currency: 925 / 92.5 = 10. The grid
  // multiplies back and shows 925.00.
  nk->InBzGrid(12, tea, QStringLiteral("925"));
  EXPECT_DOUBLE_EQ(nk->BazaItem(tea)->CenSel, 10);
  EXPECT_DOUBLE_EQ(nk->BazaItem(tea)->KolSel, 2);  // column 12 is no sum here
  EXPECT_EQ(nk->StGBazaAsString03(12, tea).trimmed(), "925.00");
  nk->InBzGrid(12, tea, QStringLiteral("руб"));
  EXPECT_DOUBLE_EQ(nk->BazaItem(tea)->CenSel, 10);
  // A rate of zero cannot divide the price, so the entry is ignored and 10 stays, as it did for
  // the letters.
  nk->zn.setKurs(0);
  nk->InBzGrid(12, tea, QStringLiteral("500"));
  EXPECT_DOUBLE_EQ(nk->BazaItem(tea)->CenSel, 10);
  EXPECT_NE(first, 0);
  // A group row takes nothing.
  const int group = rowOf(*nk, 4602);
  // Giving the juice row code 200 turns it into a group row. The rate is then set to 2, so a price
  // of 0 comes from the group rule and not from a zero rate.
  nk->BazaItem(group)->b.setModel(200);
  nk->zn.setKurs(2);
  nk->InBzGrid(12, group, QStringLiteral("100"));
  EXPECT_DOUBLE_EQ(nk->BazaItem(group)->CenSel, 0);
  // The lines grid shows the rouble price in column 8.
  nk->BazaToBody();
  // Tea is the one item with a quantity, so there is one line. Its rouble price uses the rate as
  // it is now: 10 x 2 = 20.00.
  ASSERT_EQ(nk->StGBody().Count(), 1);
  EXPECT_EQ(nk->StGBodyAsString03(8, 0).trimmed(), "20.00");
}

TEST_F(NalVariants, CurrencyPricesAreNotTypedUnderBlockRCAndTheCursorLeavesHiddenColumns) {
  // The editable columns are worked out in InitVideoParam, which open() calls, so the flag has to
  // be set first. After it is cleared the call is repeated to bring columns 8 and 12 back.
  globals().BlockRC = true;
  auto nk = open<TNaklNal03>();
  EXPECT_EQ(nk->SetEdit, (std::vector<int>{7, 9, 10, 11}));
  globals().BlockRC = false;
  nk->InitVideoParam();
  EXPECT_EQ(nk->SetEdit, (std::vector<int>{7, 8, 9, 10, 11, 12}));
  // Which way the cursor jumps depends on the side it enters from: coming from 8 it lands on 9 and
  // goes on to 12, coming from 12 it lands on 11 and goes back to 8. With VideoBox on the column
  // is returned unchanged.
  EXPECT_EQ(NalBazaColumnRedirect(9), 12);
  EXPECT_EQ(NalBazaColumnRedirect(11), 8);
  EXPECT_EQ(NalBodyColumnRedirect(5), 8);
  EXPECT_EQ(NalBodyColumnRedirect(7), 4);
  globals().VideoBox = true;
  EXPECT_EQ(NalBazaColumnRedirect(9), 9);
  EXPECT_EQ(NalBodyColumnRedirect(5), 5);
}

// ---- Variant 02: consignment ----

TEST_F(NalVariants, ASavedConsignmentKeepsTheShowcasePricesAndRestoresThem) {
  auto nk = open<TNaklNal02>();
  nk->zn.setKod(1005);
  const int juice = rowOf(*nk, 4602), bread = rowOf(*nk, 4601);
  nk->InBzGrid(7, juice, QStringLiteral("3"));
  nk->InBzGrid(12, juice, QStringLiteral("150"));
  EXPECT_DOUBLE_EQ(nk->BazaItem(juice)->KolSel, 3);  // column 12 is no sum here
  nk->InBzGrid(7, bread, QStringLiteral("2"));
  nk->InBzGrid(12, bread, QStringLiteral("45.5"));
  // Leaving the goods page is what turns the selected goods into invoice lines.
  nk->BazaSheetExit();
  ASSERT_EQ(nk->StGBody().Count(), 2);
  // Lines follow the goods list's order.
  std::vector<double> selected;
  for (int i = 0; i < nk->StGBaza().Count(); ++i)
    if (nk->BazaItem(i)->KeySel) selected.push_back(nk->BazaItem(i)->b.model());
  EXPECT_EQ(selected, (std::vector<double>{nk->BodyItem(0)->tl.nn(), nk->BodyItem(1)->tl.nn()}));
  nk->SaveClick();
  ASSERT_TRUE(nk->zn.f2());
  const int32_t n = nk->zn.n();
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  tl.open();
  std::map<double, double> stored;
  // Keyed by code, so the check does not depend on the order in the file. The sum field carries
  // the showcase price itself, 150 for the juice, not a total for 3 pieces.
  for (qint64 i = 0; i < tl.count(); ++i) stored[tl.read(i).nn()] = tl.read(i).sum();
  tl.close();
  EXPECT_DOUBLE_EQ(stored[4602], 150);
  EXPECT_DOUBLE_EQ(stored[4601], 45.5);

  // A second invoice with lists of its own, so what it shows has come from the files and not from
  // the first one's memory.
  TStGCollect baza2, body2;
  TNaklNal02 again(QStringLiteral("FormNaklNalW"), &baza2, &body2);
  again.Find(3, n);
  ASSERT_EQ(again.StGBody().Count(), 2);
  // Either line may come first; the expected text is put together to match the one that did.
  EXPECT_EQ(again.StGBodyAsString02(8, 0).trimmed() + again.StGBodyAsString02(8, 1).trimmed(),
            again.BodyItem(0)->tl.nn() == 4602 ? "150.0045.50" : "45.50150.00");
  again.Red();
  again.StGBazaSetData();
  // The goods must be loaded and the invoice in edit mode before this step, which carries the
  // lines back into the goods list. The showcase price kept in the line returns as RCenSel.
  again.BodySheetExit();
  const TBzElem& j = *again.BazaItem(rowOf(again, 4602));
  EXPECT_TRUE(j.KeySel);
  EXPECT_DOUBLE_EQ(j.KolSel, 3);
  EXPECT_DOUBLE_EQ(j.RCenSel, 150);
  EXPECT_DOUBLE_EQ(again.BazaItem(rowOf(again, 4601))->RCenSel, 45.5);
  EXPECT_EQ(again.StGBazaAsString02(12, rowOf(again, 4602)).trimmed(), "150.00");
}

TEST_F(NalVariants, ConsignmentMarkupsReachThePriceAndTheShowcasePrice) {
  globals().BlockRC = true;
  auto nk = open<TNaklNal02>();
  // Under BlockRC neither price is typed; the markups still set them.
  EXPECT_EQ(nk->SetEdit, (std::vector<int>{7, 9, 10, 11}));
  const int juice = rowOf(*nk, 4602), tea = rowOf(*nk, 4600);
  nk->InBzGrid(7, juice, QStringLiteral("1"));
  nk->InBzGrid(7, tea, QStringLiteral("1"));
  EXPECT_NEAR(nk->BazaItem(juice)->CenSel, 105.4, 1e-9);
  // -10 % to the rouble on the accounting price: 94.86 -> 95, in column 8.
  nk->MenuSaleOnlyClick02(juice, 8, -10, 1, 2);
  EXPECT_DOUBLE_EQ(nk->BazaItem(juice)->CenSel, 95);
  // The showcase price from the selling price, for every selected row.
  nk->MenuSaleAllClick02(12, 20, 2, 4);
  // Both selected rows are marked up by 20 % from their selling prices: 95 x 1.2 = 114 and 10 x
  // 1.2 = 12.
  EXPECT_DOUBLE_EQ(nk->BazaItem(juice)->RCenSel, 114);
  EXPECT_DOUBLE_EQ(nk->BazaItem(tea)->RCenSel, 12);
  // The selling price from the showcase price.
  nk->MenuSaleOnlyClick02(tea, 8, -50, 3, 4);
  // Half of the showcase price 12 is 6; half of the selling price 10 would have given 5.
  EXPECT_DOUBLE_EQ(nk->BazaItem(tea)->CenSel, 6);
  // Another column changes nothing.
  nk->MenuSaleAllClick02(7, 50, 2, 4);
  EXPECT_DOUBLE_EQ(nk->BazaItem(juice)->CenSel, 95);
  // Leaving the goods page outside edit mode keeps the lines.
  nk->BazaSheetExit();
  // Counted after an exit in edit mode, so the lines exist. Without edit mode the second exit must
  // leave their number as it is.
  const int lines = nk->StGBody().Count();
  nk->FEdit = false;
  nk->InBzGrid(7, juice, QStringLiteral("5"));
  nk->BazaSheetExit();
  EXPECT_EQ(nk->StGBody().Count(), lines);
}

}  // namespace
}  // namespace lmw::test
