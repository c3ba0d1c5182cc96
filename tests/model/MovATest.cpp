// Rows of the settlement cards: names, comments, debit and credit.
#include <gtest/gtest.h>

#include "ModelTestUtil.h"
#include "base/Dates.h"
#include "model/reports/MovA.h"

using namespace lmw;

namespace {

// Row texts are compared at full width: PadCut brings the expected text to kTextWidth, 54 by the
// size check below.
QString padded(const QString& s) { return PadCut(s, TMovA::kTextWidth); }

// Installs the directory by address and removes it again at the end of the test. Use one at a
// time: a second would replace the first as source, and whichever ends first sets the source to
// null for both.
struct Fixture {
  ScopedGlobals g;
  test::ScopedKlients kl;
  Fixture() {
    kl.add(2, QStringLiteral("Склад"));
    kl.add(5, QStringLiteral("Магазин"));
    kl.add(1001, QStringLiteral("Поставщик"));
    // At 36 characters this name is long enough to show the cut to 20 in MoneyRows.
    kl.add(1002, QStringLiteral("Покупатель с очень длинным названием"));
  }
};

// Header shared by the receipt and revaluation tests: document 17 of 5.3.26, own organisation 2,
// counterparty 1001.
Prihod_1 receipt() {
  Prihod_1 h;
  h.setD(5);
  h.setM(3);
  h.setG(26);
  h.setN(17);
  h.setH(2);
  h.setK_p(1001);
  h.setKurs(1);
  return h;
}

}  // namespace

TEST(MovA, ReceiptRows) {
  Fixture f;
  Prihod_1 h = receipt();
  // The 1500 comes back from GetSum2 while GetSum1 stays 0; the 10 lands in the comment between
  // number and supplier.
  TMovA r = TMovA::Create01k(h, 0, 1500, 0, 0, 10, 0, 0, 0);
  EXPECT_EQ(r.KDoc, TMovA::KReceipt);
  EXPECT_EQ(r.dt, DMYToPackDate(5, 3, 26));
  EXPECT_EQ(r.NDoc, 17);
  EXPECT_EQ(r.KName, 2);
  EXPECT_EQ(r.CodeKl, 1001);
  EXPECT_EQ(r.Name, padded(QStringLiteral("Склад")));
  EXPECT_EQ(r.Name.size(), 54);
  EXPECT_EQ(r.Comment, padded(QStringLiteral("пр.нк. N 17 / 10 / Поставщик")));
  EXPECT_EQ(r.GetSum2(), 1500);
  EXPECT_EQ(r.GetSum1(), 0);
  EXPECT_TRUE(r.TestPlata());
  // GetComment composes its own shorter text, 46 wide, instead of returning the stored Comment.
  EXPECT_EQ(r.GetComment(false), PadCut(QStringLiteral("Накладная N 17"), 46));

  // A note is joined to the name by a slash; the empty note above left no slash behind.
  h.setPrim(QStringLiteral("Tare"));
  EXPECT_EQ(TMovA::Create01k(h, 0, 1, 0, 0, 1, 0, 0, 0).Name, padded(QStringLiteral("Склад/Tare")));

  // The counterpart row names the supplier, without the note that is still set. A fractional 2.5
  // prints as 2.50, where the whole 10 printed bare.
  r = TMovA::Create01s(h, 0, 1500, 0, 0, 2.5, 0, 0, 0);
  EXPECT_EQ(r.KName, 1001);
  EXPECT_EQ(r.Name, padded(QStringLiteral("Поставщик")));
  EXPECT_EQ(r.Comment, padded(QStringLiteral("пр.нк. N 17 / 2.50")));

  Prihod_2 t;
  t.setName(QStringLiteral("Гвозди"));
  t.setKol(4);
  t.setBox2(3);
  r = TMovA::Create01Str(t, h, 2.5);
  // 4 pieces at 2.5 give 10, booked in Sum2 as for the whole receipt.
  EXPECT_EQ(r.Sum2, 10);
  EXPECT_EQ(r.Sum1 + r.Sum3 + r.Sum4, 0);
  EXPECT_EQ(r.Box2, 3);
  EXPECT_EQ(r.Name, padded(QStringLiteral("Гвозди")));
  EXPECT_EQ(r.Comment, padded(QStringLiteral("пр.нк. N 17 /     4")));
}

TEST(MovA, SalesRows) {
  Fixture f;
  Naklad_1 n;
  n.setD(6);
  n.setM(3);
  n.setG(26);
  n.setN(31);
  n.setH(5);
  n.setKod(1002);
  n.setDop_n(8);
  n.setDop_na(9);
  n.setDop_sf_n(404);
  n.setPrim(QStringLiteral("акция"));
  TMovA r = TMovA::Create03k(n, 0, 0, 100, 0, 3, 0, 0, 0, false);
  EXPECT_EQ(r.Name, padded(QStringLiteral("Магазин/акция")));
  EXPECT_EQ(r.Comment, padded(QStringLiteral("расх.нк. N 31 / 3 / Покупатель с очень длинным названием")));
  // Two fields folded into one number: 8 and 9 give 89, and a swap would give 98.
  EXPECT_EQ(r.DopNom1 * 10 + r.DopNom2, 89);
  EXPECT_EQ(r.GetSum1(), 100);
  // True selects the number from Dop_sf_n, false the document's own number.
  EXPECT_EQ(r.GetComment(true), PadCut(QStringLiteral("Счет-фактура N 404"), 46));
  EXPECT_EQ(r.GetComment(false), PadCut(QStringLiteral("Накладная N 31"), 46));
  // Half a hundredth short of 100 still counts as paid; a whole hundredth short does not.
  r.Plata = 99.995;
  EXPECT_TRUE(r.TestPlata());
  r.Plata = 99.99;
  EXPECT_FALSE(r.TestPlata());

  // The last argument puts 404 in brackets after the number and moves the 3 in front of the slash.
  r = TMovA::Create03k(n, 0, 0, 100, 0, 3, 0, 0, 0, true);
  EXPECT_EQ(r.Comment, padded(QStringLiteral("расх.нк. N 31(404) 3 /Покупатель с очень длинным названием")));
  r = TMovA::Create03s(n, 0, 0, 100, 0, 3, 0, 0, 0, true);
  EXPECT_EQ(r.Name, padded(QStringLiteral("Покупатель с очень длинным названием")));
  EXPECT_EQ(r.Comment, padded(QStringLiteral("расх.нк. N 31(404) 3")));

  // Both notes follow the name: 14 characters and 60 more make 74, so 40 of the z's survive the
  // cut to 54.
  n.setPrim2(QString(60, QLatin1Char('z')));
  EXPECT_EQ(TMovA::Create03k(n, 0, 0, 1, 0, 1, 0, 0, 0, false).Name,
            (QStringLiteral("Магазин/акция/") + QString(60, QLatin1Char('z'))).left(54));

  Prihod_2 t;
  t.setName(QStringLiteral("Сок"));
  t.setKol(2);
  r = TMovA::Create03Str(t, n, 50, false);
  // 2 pieces at 50; a sale line fills Sum3, where a receipt line fills Sum2.
  EXPECT_EQ(r.Sum3, 100);
  EXPECT_EQ(r.Comment, padded(QStringLiteral("расх.нк. N 31 /     2")));
}

TEST(MovA, RevaluationRows) {
  Fixture f;
  const Prihod_1 h = receipt();
  TMovA r = TMovA::Create04k(h, 0, 100, 80, 0, 0, 0, 0, 0);
  // The new value less the old one: 80 - 100 = -20, and below 36 - 30 = 6.
  EXPECT_EQ(r.GetSum2(), -20);
  EXPECT_EQ(r.Comment, padded(QStringLiteral("акт переоц. N 17 / Поставщик")));
  EXPECT_EQ(TMovA::Create04s(h, 0, 100, 80, 0, 0, 0, 0, 0).Comment, padded(QStringLiteral("акт переоц. N 17")));
  Prihod_2 t;
  t.setKol(3);
  r = TMovA::Create04Str(t, h, 10, 12);
  EXPECT_EQ(r.Sum2, 30);
  EXPECT_EQ(r.Sum3, 36);
  EXPECT_EQ(r.GetSum2(), 6);
}

TEST(MovA, TransferRowsWithAndWithoutDiscount) {
  Fixture f;
  Vdok_1 v;
  v.setD(1);
  v.setM(4);
  v.setG(26);
  v.setN(3);
  v.setHi(2);
  v.setHp(5);
  v.setP(10);
  // The seventh argument picks the kind of row: 1 expense, 2 receipt, 0 revaluation. The 10 set by
  // setP has no effect until FlagProc is on.
  TMovA r = TMovA::Create02(v, 1000, 0, 500, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(r.KName, 5);
  EXPECT_EQ(r.Name, padded(QStringLiteral("Магазин  ")));
  EXPECT_EQ(r.Sum1, 1000);
  EXPECT_EQ(r.Comment, padded(QStringLiteral("внутренняя накладная (расход) N 3")));

  globals().FlagProc = true;
  r = TMovA::Create02(v, 1000, 0, 500, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(r.Name, padded(QStringLiteral("Магазин      1000.00")));  // the sum before the discount
  // 10 percent off both sums: 1000 becomes 900 and 500 becomes 450, while the name shows the
  // undiscounted one.
  EXPECT_EQ(r.Sum1, 900);
  EXPECT_EQ(r.Sum3, 450);
  r = TMovA::Create02(v, 1000, 0, 500, 0, 1, 2, 0, 0, 0);
  EXPECT_EQ(r.KName, 2);
  EXPECT_EQ(r.Name, padded(QStringLiteral("Склад       500.00")));
  EXPECT_EQ(r.Comment, padded(QStringLiteral("внутренняя накладная (приход) N 3")));
  r = TMovA::Create02(v, 1, 0, 1, 0, 1, 0, 0, 0, 0);
  EXPECT_EQ(r.Comment, padded(QStringLiteral("акт внутренней переоценки N 3")));
  // An unknown kind leaves name and comment empty, without padding; GetComment still works, as it
  // needs just the number.
  r = TMovA::Create02(v, 1, 0, 1, 0, 1, 7, 0, 0, 0);
  EXPECT_EQ(r.KName, 0);
  EXPECT_EQ(r.Name, QString());
  EXPECT_EQ(r.Comment, QString());
  EXPECT_EQ(r.GetComment(false), PadCut(QStringLiteral("Накладная N 3"), 46));
}

TEST(MovA, MoneyRows) {
  Fixture f;
  TAccountRec a;
  a.setD(9);
  a.setM(3);
  a.setG(26);
  a.setN(40);
  a.setSum(250);
  a.setDNom(17);
  a.setDocNom(0);
  a.setKodI(1002);
  a.setKodP(2);
  a.setComent(QStringLiteral("оплата"));
  // Kind 1 names the KodP side and books the sum in GetSum2; kind 2 below names KodI and books it
  // in GetSum1. With DocNom 0 the number comes from DNom.
  TMovA r = TMovA::Create05(a, 1, 0, 0);
  EXPECT_EQ(r.KName, 2);
  EXPECT_EQ(r.Name, padded(QStringLiteral("Склад / оплата")));
  EXPECT_EQ(r.Comment, padded(QStringLiteral("док.N 17 / Покупатель с очень длинным названием")));
  EXPECT_EQ(r.GetSum2(), 250);
  EXPECT_EQ(r.GetSum1(), 0);
  EXPECT_EQ(r.ValK, 1);
  EXPECT_EQ(r.GetComment(false), PadCut(QStringLiteral("Поступление(выплата) денег N 17"), 46));

  r = TMovA::Create05(a, 2, 250, 1.5);
  EXPECT_EQ(r.KName, 1002);
  EXPECT_EQ(r.Name, padded(QStringLiteral("Покупатель с очень д / оплата")));  // 20 characters of the name
  EXPECT_EQ(r.Comment, padded(QStringLiteral("док.N 17 / Склад/1.50/250.00/")));
  EXPECT_EQ(r.GetSum1(), 250);

  r = TMovA::Create05(a, 3, 0, 0);
  EXPECT_EQ(r.KName, 0);
  EXPECT_TRUE(r.Name.startsWith(QStringLiteral(" / оплата")));
  EXPECT_EQ(r.GetSum1() + r.GetSum2(), 0);

  // A nonzero DocNom takes precedence over DNom 17.
  a.setDocNom(99);
  EXPECT_EQ(TMovA::Create05(a, 1, 0, 0).GetComment(false),
            PadCut(QStringLiteral("Поступление(выплата) денег N 99"), 46));
}

TEST(MovA, AcceptanceRowsAndContainers) {
  Fixture f;
  globals().BoxKinds[0].Price = 5.5;
  globals().BoxKinds[2].Price = 1;
  Work_1 w;
  w.setN(4);
  w.setHi(2);
  w.setHp(5);
  w.setKurs(1);
  TMovA r = TMovA::Create08(w, 1, 2, 3, 4, 5, 1, 2, 0, 3);
  EXPECT_EQ(r.KName, 5);
  EXPECT_EQ(r.Comment, padded(QStringLiteral("приемо-сдаточный акт (расход) N 4")));
  // Container counts 2, 0 and 3 at their kinds' prices: 2 x 5.5 + 0 + 3 x 1 = 14.
  EXPECT_EQ(r.SumBox, 14);
  EXPECT_EQ(TMovA::Create08(w, 1, 2, 3, 4, 5, 2, 2, 0, 0).Comment,
            padded(QStringLiteral("приемо-сдаточный акт (приход) N 4")));
  EXPECT_EQ(TMovA::Create08(w, 1, 2, 3, 4, 5, 0, 2, 0, 0).SumBox, 11);
  EXPECT_EQ(TMovA::Create08(w, 1, 2, 3, 4, 5, 9, 0, 0, 0).Name, QString());
}
