// Rows of the sales structure, dynamics, book, profitability and stock test
// reports: constructor mappings from a fixture of distinct values, cuts and
// paddings counted in Windows-1251 bytes, ratios at a zero divisor.
#include <gtest/gtest.h>

#include "RowsTestUtil.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "model/reports/sales/Dinam.h"
#include "model/reports/sales/HitSaleKl.h"
#include "model/reports/sales/RecOLAP.h"
#include "model/reports/stock/RecTest.h"
#include "model/reports/RepBookPok.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsPrices.h"

using namespace lmw;

namespace {

// n characters with Ё in them: a cut counted in characters of UTF-8 would
// take fewer than n bytes of Windows-1251.
QString longText(const QString& head, int n) {
  // Each pass adds two letters, so the text can overshoot n by one, and the cut in the return
  // brings it back to exactly n. With a head of 13 characters and n = 120 the loop stops at 121. A
  // head longer than n is cut as well.
  QString s = head;
  while (s.size() < n) s += QStringLiteral("Ёё");
  return s.left(n);
}
// Each letter used in these texts takes one byte in Windows-1251, so a name cut properly at 80
// gives 80 here, while the same letters in UTF-8 take two bytes each.
qsizetype bytes1251(const QString& s) { return cp::toCp1251(s).size(); }

// A goods line whose numbers differ from field to field, so a constructor that reads the wrong
// field gives a visibly wrong value. The name is 120 characters long, which is more than the rows
// keep, so every row made from it shows its cut.
Prihod_2 fixtureLine() {
  Prihod_2 t;
  t.setName(longText(QStringLiteral("Сок яблочный "), 120));
  t.setName5(longText(QStringLiteral("арт "), 30));
  t.setNn(100045);
  t.setS(17);
  t.setSub_gr(23);
  t.setPst(1002);
  t.setDt_pr(260115);
  t.setDt_r(270301);
  t.setKmp(12);
  t.setKmp2(0.25);
  t.setKol(10);
  t.setCz(118);
  t.setCzg(236);
  t.setPnds(18);
  t.setCbut(101.5);
  return t;
}

// The card counterpart of the line above, with other codes so that the two sources can't be
// confused. Its pack size of 0 and its empty sell-by key are deliberate edge cases: the dynamics
// row turns the pack into 1, and the stock test row must keep the key as it is.
Baz fixtureCard() {
  Baz b;
  b.setName(longText(QStringLiteral("Чай чёрный "), 120));
  b.setName5(QStringLiteral("чай"));
  b.setModel(200077);
  b.setS(4);
  b.setPs(1003);
  b.setDt_pr(260110);
  b.setDat_r(EmptyPackDate);
  b.setMip(0);
  return b;
}

}  // namespace

// CreateNul reads the client's card and the manager list at the time of the call, so the test
// keeps a reference to the card, changes its manager codes between calls and makes a new row each
// time.
TEST(ReportSalesRows, BuyerRowTakesCardTextsAndJoinsManagers) {
  test::CardKlients kl;
  test::ScopedList mgr(namedLists().ManagerNames);
  mgr.set(1, QStringLiteral("  Иванов "));
  mgr.set(3, QStringLiteral("Петров"));
  mgr.set(4, longText(QStringLiteral("Ёлкин "), 40));
  Pk& c = kl.add(1001, longText(QStringLiteral("ООО Ёж "), 100));
  c.setAdress(QStringLiteral("  г. Тверь, ул. Ленина 1  "));
  c.setOkkod01(QStringLiteral(" код1 "));
  c.setOkkod02(QStringLiteral("код2 "));
  // The five manager codes of the card in their order, and the joined text expected from them.
  struct Case {
    int32_t m1, m2, m3, m4, m5;
    QString want;
  };
  // The longest name in trimmed form, as the row trims each name before joining: "  Иванов " in
  // the list comes out as "Иванов".
  const QString long40 = TrimCtl(longText(QStringLiteral("Ёлкин "), 40));
  // A later manager brings its own leading comma whether or not a first name precedes it. In the
  // last case 40 + 1 + 40 + 1 leaves 18 characters of the third name before the cut at 100, and
  // the fourth and fifth names leave no trace.
  for (const Case& k : std::vector<Case>{
           {1, 0, 3, 0, 0, QStringLiteral("Иванов,Петров")},  // no blank after the comma
           {0, 3, 0, 0, 0, QStringLiteral(",Петров")},        // no first manager: a leading comma
           {201, 1, 0, 0, 0, QStringLiteral(",Иванов")},
           {0, 0, 0, 0, 0, QString()},
           // Four names of 40 are cut at 100 as they are joined.
           {4, 4, 4, 4, 3, (long40 + "," + long40 + "," + long40).left(100)},
       }) {
    // All five codes are set in every case, so no manager is left over from the case before.
    c.setMCode(k.m1), c.setMCode2(k.m2), c.setMCode3(k.m3), c.setMCode4(k.m4), c.setMCode5(k.m5);
    const auto r = TRepHitSaleKl::CreateNul(1001);
    EXPECT_EQ(r.MName, k.want) << k.m1 << k.m2 << k.m3;
    // MCode holds the first code even when it yields no name: for 201 the text starts with a
    // comma, yet the code stays 201.
    EXPECT_EQ(r.MCode, k.m1);
  }
  // The card still has the managers of the last case, 4, 4, 4, 4 and 3. Both this row and the
  // group row below depend on that.
  const auto r = TRepHitSaleKl::CreateNul(1001);
  EXPECT_EQ(r.Kod, 1001);
  EXPECT_EQ(bytes1251(r.Name), 80);
  EXPECT_EQ(r.Name, c.name().left(80));
  // Outer blanks go from the address, and the two codes are joined with a single blank between
  // them and none at the ends.
  EXPECT_EQ(r.Adres, QStringLiteral("г. Тверь, ул. Ленина 1"));
  EXPECT_EQ(r.Prim, QStringLiteral("код1 код2"));
  // A group or supplier takes its given name, and the managers of the card.
  const auto g = TRepHitSaleKl::CreateNul(1001, longText(QStringLiteral("Группа "), 90));
  EXPECT_EQ(bytes1251(g.Name), 80);
  // With a given name the address and the note stay empty, although the card has both.
  EXPECT_TRUE(g.Adres.isEmpty() && g.Prim.isEmpty());
  EXPECT_EQ(g.MCode, c.MCode());
  EXPECT_EQ(g.MName, r.MName);
}

// ProcNac is the profit as a percentage of cost, where cost is RSum less NSum: 25 / (125 - 25)
// gives 25. MedDocSum is DocSum divided by DocCount: 300 / 3 gives 100.
TEST(ReportSalesRows, HitRatiosGiveZeroOnAZeroDivisor) {
  struct Case {
    double nsum, rsum, docSum;
    int32_t docCount;
    double procNac, medDoc;
  };
  // The third case has a cost of 10.0005 - 10 = 0.0005, which counts as zero and gives 0 instead
  // of a huge percentage. In the last case the cost is 80 + 20 = 100, so a loss of 20 gives -20: a
  // negative profit is not clipped.
  for (const Case& k : std::vector<Case>{
           {25, 125, 300, 3, 25, 100},
           {100, 100, 300, 0, 0, 0},     // cost 0, no documents
           {10, 10.0005, 7, 2, 0, 3.5},  // cost within 0.001 of zero
           {-20, 80, 50, 4, -20, 12.5},  // a loss
       }) {
    TRepHitSaleKl r;
    r.NSum = k.nsum, r.RSum = k.rsum, r.DocSum = k.docSum, r.DocCount = k.docCount;
    EXPECT_DOUBLE_EQ(r.ProcNac(), k.procNac) << k.nsum << "/" << k.rsum;
    EXPECT_DOUBLE_EQ(r.MedDocSum(), k.medDoc);
  }
}

// The same row type is built from a line and from a card, and the group, supplier and code come
// from differently named fields in each: nn in the line corresponds to model in the card.
TEST(ReportSalesRows, GoodsRowsFromLineAndCard) {
  const Prihod_2 t = fixtureLine();
  const auto a = TRepSaleA::Create01(t);
  EXPECT_EQ(a.Name, t.name().left(80));
  EXPECT_EQ(bytes1251(a.Name), 80);
  EXPECT_EQ(a.NN, 100045);
  EXPECT_EQ(a.Gr, 17);
  EXPECT_EQ(a.Pst, 1002);
  EXPECT_EQ(a.DatPr, 260115);
  EXPECT_EQ(a.Mip, 12);
  EXPECT_EQ(a.Name5, t.name5());
  // A new row starts its totals at zero, since the report adds to them later; one sum checks three
  // of them.
  EXPECT_EQ(a.RSumZ + a.OstKol + a.OstSumZBegin, 0);
  const Baz b = fixtureCard();
  const auto c = TRepSaleA::Create02(b);
  EXPECT_EQ(c.NN, 200077);
  EXPECT_EQ(c.Gr, 4);
  EXPECT_EQ(c.Pst, 1003);
  EXPECT_EQ(c.DatPr, 260110);
  EXPECT_EQ(c.Name5, QStringLiteral("чай"));

  // Both sale prices come from czg (236) and the cost price from cz (118). The name is cut at 50
  // here, not at 80 as in the row above.
  const auto n = TRepSaleNac::CreateNul(t, 46000.5);
  EXPECT_EQ(n.Dat, 46000.5);
  EXPECT_EQ(n.CodeKl, 1001);  // placeholders the report replaces
  EXPECT_EQ(n.CodePst, 1002);
  EXPECT_EQ(n.Cen, 236);
  EXPECT_EQ(n.RealCen, 236);
  EXPECT_EQ(n.ZCen, 118);
  EXPECT_EQ(n.Kol, 10);
  EXPECT_EQ(bytes1251(n.Name), 50);
  EXPECT_EQ(n.Proc, 0);

  test::CardKlients kl;
  kl.add(1001, QStringLiteral("Ёж"));
  const auto p = TRepPTov::Create01(1001);
  // A short name is padded with blanks to the full width: 2 letters and 78 blanks make 80.
  EXPECT_EQ(p.Name, QStringLiteral("Ёж") + QString(78, ' '));
  EXPECT_EQ(bytes1251(p.Name), 80);
}

// The fraction is dropped towards zero, so -3.7 becomes -3 and not -4. The largest 32-bit value is
// still accepted, and one more is refused.
TEST(ReportSalesRows, DirectionCodeTruncatesWithARangeCheck) {
  EXPECT_EQ(TRecMD::Create01(12345.0, 7).Model, 12345);
  EXPECT_EQ(TRecMD::Create01(12345.9, 7).Model, 12345);
  EXPECT_EQ(TRecMD::Create01(-3.7, 7).Model, -3);
  EXPECT_EQ(TRecMD::Create01(2147483647.0, 7).Model, 2147483647);
  // NaN belongs in this list because every ordered comparison with it is false: a check that only
  // asks whether the value is too small or too large would let it through to an undefined
  // conversion.
  for (double bad : {2147483648.0, -2147483649.0, std::nan("")})
    EXPECT_THROW(TRecMD::Create01(bad, 1), std::range_error) << bad;
}

// The grouping index decides whose name the row bears: the client's, its group's, a manager's or a
// sales channel's. Only the first two kinds are read from a card, so only they carry a group and a
// manager name.
TEST(ReportSalesRows, PeriodRowsByGrouping) {
  test::CardKlients kl;
  test::ScopedList mgr(namedLists().ManagerNames);
  test::ScopedList chan(namedLists().ChanNames);
  mgr.set(5, QStringLiteral("Сидоров"));
  chan.set(2, QStringLiteral("Розница"));
  // The run of three blanks and the trailing ones are needed below: CreateNul keeps the name as it
  // stands, while CreateNulTrim cuts it.
  kl.add(1001, QStringLiteral("Магазин   Ромашка  "), 150).setMCode(5);
  kl.add(150, QStringLiteral("Опт"), 0).setMCode(5);
  struct Case {
    int32_t tind, sel;
    int32_t kod, gr;
    QString name, mg;
  };
  // In grouping 2 the selector is a manager code, with 0 and 1000 as special values that have
  // texts of their own. Index 7 gives the same row as index 0, by client.
  for (const Case& k : std::vector<Case>{
           {0, 150, 1001, 150, QStringLiteral("Магазин   Ромашка  "), QStringLiteral("Сидоров")},
           {1, 150, 150, 150, QStringLiteral("Опт"), QStringLiteral("Сидоров")},
           {2, 5, 5, 0, QStringLiteral("Сидоров"), QString()},
           {2, 0, 0, 0, QStringLiteral("(нет)"), QString()},
           {2, 1000, 1000, 0, QStringLiteral("(все)"), QString()},
           {3, 2, 2, 0, QStringLiteral("Розница"), QString()},
           {7, 150, 1001, 150, QStringLiteral("Магазин   Ромашка  "), QStringLiteral("Сидоров")},
       }) {
    // The selector goes before the grouping index, the reverse of the order in Case. Both are
    // integers, so a swap would compile and build the wrong kind of row.
    const auto r = TRepTempSaleKl::CreateNul(1001, k.sel, k.tind);
    EXPECT_EQ(r.Kod, k.kod) << k.tind;
    EXPECT_EQ(r.Gr, k.gr) << k.tind;
    EXPECT_EQ(r.Name, k.name) << k.tind;
    EXPECT_EQ(r.MgName, k.mg) << k.tind;
  }
  // No selector is passed here, so the group 150 can only come from the client's card.
  const auto t = TRepTempSaleKl::CreateNulTrim(1001);
  EXPECT_EQ(t.Name, QStringLiteral("Магазин"));  // cut before the run of three blanks
  EXPECT_EQ(t.Gr, 150);
  EXPECT_EQ(t.MgName, QStringLiteral("Сидоров"));
}

// A period counts when its sum is above zero, however small: 10 and 0.01 give 2, while -5 and 0
// add nothing. Setting period 53 then proves that the last one is counted too, and 54 is out of
// bounds.
TEST(ReportSalesRows, ItCountCountsPositivePeriodsOnly) {
  TRepTempSaleKl r;
  r.RSum[2] = 10;
  r.RSum[40] = 0.01;
  r.RSum[7] = -5;  // a return
  r.RSum[53] = 0;
  EXPECT_EQ(r.ItCount(), 2);
  r.RSum[53] = 1;
  EXPECT_EQ(r.ItCount(), 3);
  EXPECT_THROW(r.RSum[54] = 1, std::out_of_range);
}

// A report of tens of thousands of goods makes a row for each: a row holds
// the sold quantities and sums by period and little else.
TEST(ReportSalesRows, GoodsDynamicsRowHoldsTwoPeriodTables) {
  // The limit grows with kPeriods, so longer tables are allowed but a third one is not: 36 doubles
  // take 288 bytes, more than the 128 left for all the other fields.
  EXPECT_LE(sizeof(TProfElem), 2 * sizeof(NumArray<double, 1, TProfElem::kPeriods>) + 128);
}

TEST(ReportSalesRows, GoodsDynamicsRowsAndTheTotal) {
  Prihod_2 t = fixtureLine();
  Baz b = fixtureCard();
  TPrice p;
  // A pack of -2 tells a rule that replaces only zero from one that replaces everything below 1.
  p.setNN(300001), p.setName(QStringLiteral("Кофе")), p.setGr(9), p.setMip(-2);
  struct Case {
    TProfElem e;
    double nn, kolMP;
    int32_t gr;
  };
  // The three sources of a goods row are a line, a card and a price entry; the pack rule must be
  // the same for each.
  for (const Case& k : std::vector<Case>{{TProfElem::CreateNew(t), 100045, 12, 17},
                                         {TProfElem::CreateNew(b), 200077, 1, 4},      // pack 0 counts as 1
                                         {TProfElem::CreateNew(p), 300001, -2, 9}}) {  // negative kept
    EXPECT_EQ(k.e.NN, k.nn);
    EXPECT_EQ(k.e.KolMP, k.kolMP);
    EXPECT_EQ(k.e.Gr, k.gr);
    EXPECT_LE(bytes1251(k.e.Name), 80);
    EXPECT_FALSE(k.e.FlagIt);
  }
  std::vector<double> sums, kols;
  // Twelve periods are fewer than the row's 36, so the rest of the row can be checked for zeros.
  for (int i = 1; i <= 12; ++i) sums.push_back(i * 100), kols.push_back(i);
  // The last two arguments are the stock sum and the stock quantity, which end up in SumOstR and
  // KolOst.
  const auto it = TProfElem::CreateIt(longText(QStringLiteral("Итого "), 90), 3, sums, kols, 5000, 40);
  // The total has no goods code, so it gets -1 and FlagIt, which the goods rows above leave false.
  EXPECT_EQ(it.NN, -1);
  EXPECT_TRUE(it.FlagIt);
  EXPECT_EQ(it.KolMP, 1);
  EXPECT_EQ(bytes1251(it.Name), 80);
  // The row counts periods from 1 and the vectors from 0: sums[0] = 100 lands in SumR[1], sums[11]
  // = 1200 in SumR[12], and periods 13 to 36 stay zero.
  for (int i = 1; i <= 36; ++i) {
    EXPECT_EQ(it.SumR[i], i <= 12 ? i * 100 : 0) << i;
    EXPECT_EQ(it.KolR[i], i <= 12 ? i : 0) << i;
  }
  EXPECT_EQ(it.SumOstR, 5000);
  EXPECT_EQ(it.KolOst, 40);
  // More periods than the row holds, or too few quantities, are refused.
  EXPECT_THROW(TProfElem::CreateIt({}, 1, std::vector<double>(37, 1), std::vector<double>(37, 1), 0, 0),
               std::out_of_range);
  EXPECT_THROW(TProfElem::CreateIt({}, 1, std::vector<double>(5, 1), std::vector<double>(4, 1), 0, 0),
               std::out_of_range);
  // The number of sums sets how many periods are filled. The four surplus quantities are therefore
  // no error, while a quantity missing for an existing sum is.
  EXPECT_NO_THROW(TProfElem::CreateIt({}, 1, std::vector<double>(36, 1), std::vector<double>(40, 1), 0, 0));
}

TEST(ReportSalesRows, BookRowsFromHeaders) {
  ScopedGlobals g;
  // Create01 writes the invoice date as text in this global format, so the expected "14.03.2026"
  // depends on it.
  globals().ShortDateFormat = QStringLiteral("dd.MM.yyyy");
  Prihod_1 z;
  // The document date is kept as day, month and two-digit year: 15, 3 and 26 are read as 15 March
  // 2026 in k3 and k4.
  z.setN(55), z.setK_p(1002), z.setD(15), z.setM(3), z.setG(26);
  z.setPrim(longText(QStringLiteral("Счёт поставщика "), 46));
  struct Case {
    int32_t sf;
    QString k2;
  };
  // Without a positive invoice number k2 is the start of the note; otherwise it is the date, a
  // blank and the number. Either way it holds 20 characters: "14.03.2026 " takes 11, so a
  // ten-digit number loses its last digit.
  for (const Case& k : std::vector<Case>{{0, z.prim().left(20)},
                                         {-3, z.prim().left(20)},
                                         {42, QStringLiteral("14.03.2026 42")},
                                         {1234567890, QStringLiteral("14.03.2026 123456789")}}) {
    z.setDop_sf_n(k.sf);
    // The invoice date differs from the document date by a day and has a time of noon, so k2 shows
    // which date it took and that the time is dropped.
    z.setSf_time(fromQDate(QDate(2026, 3, 14)) + 0.5);
    const auto r = TRepBookPok::Create01(z);
    EXPECT_EQ(r.k2, k.k2) << k.sf;
    EXPECT_EQ(r.n, 55);
    EXPECT_EQ(r.kod, 1002);
    EXPECT_EQ(r.k3, fromQDate(QDate(2026, 3, 15)));
    EXPECT_EQ(r.k4, r.k3);
  }

  test::CardKlients kl;
  Pk& c = kl.add(1001, longText(QStringLiteral("ЗАО Ёлка "), 60));
  // Sixteen digits, more than the sales book row keeps: it takes the first 12.
  c.setInn(QStringLiteral("7701234567890123"));
  Naklad_1 n;
  // 31 February can't be turned into a date, and the row must then hold EmptyDate rather than roll
  // over into March.
  n.setN(42), n.setDop_n(7), n.setKod(1001), n.setD(31), n.setM(2), n.setG(26);  // no such day
  n.setPtime(46100.75);
  const auto p1 = TRepBookProd::Create01(n);
  const auto p2 = TRepBookProd::Create02(n);
  EXPECT_EQ(p1.k1, EmptyDate);
  EXPECT_EQ(p1.k3a, EmptyDate);
  // Create02 takes k3a from the payment time, with its fraction of a day, so the impossible
  // document date doesn't affect it.
  EXPECT_EQ(p2.k3a, 46100.75);
  EXPECT_EQ(p1.n + p1.dop_n + p1.kod, 42 + 7 + 1001);
  const auto s = TRepSaleBook::CreateNul(n);
  // The number is right-aligned in a field of 10 characters.
  EXPECT_EQ(s.SNom, QStringLiteral("        42"));
  // Nothing in the header carries this date; the row supplies it itself.
  EXPECT_EQ(s.Dat2, fromQDate(QDate(1993, 10, 1)));
  EXPECT_EQ(bytes1251(s.Name), 40);
  EXPECT_EQ(s.INN, QStringLiteral("770123456789"));
  // The lowest 32-bit number takes 11 characters with its sign, one more than the field, so its
  // text must be cut to 10. It is written as a subtraction because 2147483648 is not an int
  // literal.
  n.setN(-2147483647 - 1);
  EXPECT_EQ(TRepSaleBook::CreateNul(n).SNom.size(), 10);
}

// Profit is divided by sales here, not by cost as in the buyer rows: 30 of 120 gives 25.
// ProcProfit divides the same profit by the stock sum: 30 of 60 gives 50. A zero divisor gives 0
// in either.
TEST(ReportSalesRows, ProfitabilityRows) {
  const auto o = TRecOLAP::CreateNul(100045);
  EXPECT_EQ(o.Rec.NN(), 100045);
  EXPECT_EQ(o.Rec.Gr(), 1);
  EXPECT_EQ(o.Rec.Mip(), 1);
  EXPECT_EQ(o.Rec.Ind() + o.Rec.MD(), 0);
  EXPECT_TRUE(o.Rec.Name().isEmpty());
  struct Case {
    double nac, prod, ost, procNac, procProfit;
  };
  for (const Case& k :
       std::vector<Case>{{30, 120, 60, 25, 50}, {30, 0, 60, 0, 50}, {30, 120, 0, 25, 0}, {0, 0, 0, 0, 0}}) {
    TResultOLAP rec;
    rec.setSumNac(k.nac), rec.setSumProd(k.prod), rec.setSumOst(k.ost);
    const auto r = TRecResultOLAP::CreateNew(rec);
    // The record must be taken over whole, so its bytes are compared and not just the fields set
    // above.
    EXPECT_EQ(test::hexOf(r.Rec), test::hexOf(rec));
    EXPECT_DOUBLE_EQ(r.ProcNac(), k.procNac);
    EXPECT_DOUBLE_EQ(r.ProcProfit(), k.procProfit);
  }
}

// The line row gets its section, prices and count as arguments, while the card row reads section
// and prices from the card and gets only the count. Both must come out the same whether FlagSQL is
// on or off.
TEST(ReportSalesRows, StockTestRowsFromLineAndCard) {
  ScopedGlobals g;
  const Prihod_2 t = fixtureLine();
  Baz b = fixtureCard();
  b.setZ_c(50), b.setP_c(70), b.setOpt(61), b.setOpt2(62), b.setOpt3(63), b.setOpt4(64), b.setSek(3);
  b.setMip2(0.5);
  for (bool sql : {false, true}) {
    globals().FlagSQL = sql;
    const auto r1 = TRecTest::Create01(t, 2, 11, 12, 13, 14, 15, 16, 7);
    EXPECT_EQ(r1.Sh, 7);
    EXPECT_EQ(r1.sek, 2);
    EXPECT_EQ(r1.zc + r1.uc, 23);
    // Each price has a weight of its own, so two swapped prices change the sum, which a plain
    // addition would not show.
    EXPECT_EQ(r1.opt * 1000 + r1.opt2 * 100 + r1.opt3 * 10 + r1.opt4, 13000 + 1400 + 150 + 16);
    EXPECT_EQ(r1.nn, 100045);
    EXPECT_EQ(r1.ps, 1002);
    // dat is the sell-by key and dt_pr the receipt date; the fixture gives them different values
    // because they are easily mixed up.
    EXPECT_EQ(r1.dat, 270301);
    EXPECT_EQ(r1.dt_pr, 260115);
    EXPECT_EQ(r1.mip, 12);
    EXPECT_EQ(r1.mip2, 0.25);
    EXPECT_EQ(r1.cbut, 101.5);
    EXPECT_EQ(bytes1251(r1.name), 80);
    const auto r2 = TRecTest::Create02(b, 9);
    EXPECT_EQ(r2.Sh, 9);
    EXPECT_EQ(r2.nn, 200077);
    EXPECT_EQ(r2.zc * 10 + r2.uc, 570);
    EXPECT_EQ(r2.opt4, 64);
    EXPECT_EQ(r2.sek, 3);
    EXPECT_EQ(r2.mip2, 0.5);
    // The card's empty sell-by key stays as the card has it in either mode:
    // the stock check puts it in the storage's form.
    EXPECT_EQ(r2.dat, EmptyPackDate) << sql;
    EXPECT_EQ(r2.dt_pr, 260110);
    // The counters of both rows start at zero, since the stock check fills them afterwards.
    for (const TRecTest& r : {r1, r2}) EXPECT_EQ(r.kol1 + r.kol2 + r.r_kol1 + r.r_kol2 + r.box1_1 + r.r_box3_2, 0);
  }
  // An empty receipt date must also pass through unchanged, checked in SQL mode.
  b.setDt_pr(EmptyPackDate);
  globals().FlagSQL = true;
  EXPECT_EQ(TRecTest::Create02(b, 1).dt_pr, EmptyPackDate);
}

// A position's texts from a card and from a line: the name cut at 80
// characters, each other text as its field holds it, an empty field empty.
TEST(ReportSalesRows, StockTestRowTextsFromLineAndCard) {
  ScopedGlobals g;
  const QString yo = QStringLiteral("Ё");
  struct Case {
    QString name, name2, name5, name6, name7;
  } cases[] = {
      {QString(), QString(), QString(), QString(), QString()},
      {QStringLiteral("Товар 1"), QString(), QString(), QString(), QString()},
      {QString(79, QChar(0x0416)) + yo, QStringLiteral("Вид"), QString(), QStringLiteral("П-6"), QString()},
      {QString(80, QChar(0x0416)), QString(), QStringLiteral("П-5"), QString(), QStringLiteral("№7")},
      {QString(80, QChar(0x0416)) + yo, QString(156, QChar(0x0436)), QString(30, 'x'), QString(30, QChar(0x0401)),
       QStringLiteral("абвгдеёжзи")},
      {QString(120, 'a'), QStringLiteral("б"), QStringLiteral("в"), QStringLiteral("г"), QStringLiteral("д")},
  };
  // The names lie around the cut: 79 letters and Ё make exactly 80 and stay whole, 80 and Ё lose
  // the Ё, and 120 lose 40. The other texts are never shortened by the row, not even a second name
  // of 156 characters.
  for (const Case& c : cases) {
    Baz b = fixtureCard();
    Prihod_2 t = fixtureLine();
    b.setName(c.name), b.setName2(c.name2), b.setName5(c.name5), b.setName6(c.name6), b.setName7(c.name7);
    t.setName(c.name), t.setName2(c.name2), t.setName5(c.name5), t.setName6(c.name6), t.setName7(c.name7);
    // Both constructors must give the same texts for the same input, so one set of checks runs
    // over the two rows.
    for (const TRecTest& r : {TRecTest::Create02(b, 1), TRecTest::Create01(t, 0, 1, 2, 0, 0, 0, 0, 1)}) {
      EXPECT_EQ(r.name, c.name.left(80)) << c.name.size();
      EXPECT_EQ(r.name2, c.name2) << c.name.size();
      EXPECT_EQ(r.name5, c.name5) << c.name.size();
      EXPECT_EQ(r.name6, c.name6) << c.name.size();
      EXPECT_EQ(r.name7, c.name7) << c.name.size();
      // An empty field is not decoded: the text stays the null one a
      // position starts with (a decoded one is empty, not null).
      for (const auto& [field, text] : {std::pair{&r.name2, &c.name2}, std::pair{&r.name5, &c.name5},
                                        std::pair{&r.name6, &c.name6}, std::pair{&r.name7, &c.name7}})
        EXPECT_EQ(field->isNull(), text->isEmpty()) << c.name.size();
    }
  }
}
