/*
 * Builds header, price-list and dispatch items from stored records and checks what each factory
 * puts beside the record it wraps. The record must come back with the same bytes, while the
 * editable copies, captions and prices are derived from it once, at creation. Some results also
 * depend on global flags and on the shared cell, manager and operator lists, so those tests
 * declare their scoped guards first and only then change the shared state.
 */
#include <gtest/gtest.h>

#include "ModelTestUtil.h"
#include "base/Dates.h"
#include "base/Rounding.h"
#include "model/journals/OperList.h"
#include "model/goods/PriceElem.h"
#include "model/docs/RecNCar.h"
#include "model/docs/ZagNkl.h"
#include "store/NamedLists.h"
#include "support/SharedState.h"

using namespace lmw;

TEST(Headers, RecordsAreKeptByteForByte) {
  // Noise fills every byte, including those that no setter would write, so a factory that copied
  // field by field instead of whole would fail here.
  const Prihod_1 p = test::noiseRecord<Prihod_1>(1);
  const Naklad_1 n = test::noiseRecord<Naklad_1>(2);
  const Vdok_1 v = test::noiseRecord<Vdok_1>(3);
  const Work_1 w = test::noiseRecord<Work_1>(4);
  const TListPrice l = test::noiseRecord<TListPrice>(5);
  EXPECT_EQ(test::recHex(TZagPrh::CreateNew(p, 1, 2, {}, {}, false, false, false).Rec), test::recHex(p));
  EXPECT_EQ(test::recHex(TZagNkl::CreateNew(n).Rec), test::recHex(n));
  EXPECT_EQ(test::recHex(TZagNkl::CreateNew(n, 1, 2, 3, 4, {}, {}).Rec), test::recHex(n));
  EXPECT_EQ(test::recHex(TZagVnk::CreateNew(v, 1, 2, {}, {}).Rec), test::recHex(v));
  EXPECT_EQ(test::recHex(TZagNorm::CreateNew(w, 9).Rec), test::recHex(w));
  EXPECT_EQ(TZagNorm::CreateNew(w, 9).Pos, 9);
  EXPECT_EQ(test::recHex(TPriceElem::CreateNew(l, QStringLiteral("пиво")).Rec), test::recHex(l));
}

TEST(Headers, EditableCopiesStartAsTheRecord) {
  Naklad_1 n;
  n.setProv(2);
  n.setPrim(QStringLiteral("прим"));
  n.setPrim2(QStringLiteral("прим2"));
  n.setDop_sf_n(15);
  n.setSf_time(46000);
  n.setDatR(46001);
  n.setPtime(46002.25);
  const TZagNkl z = TZagNkl::CreateNew(n);
  // The one-argument form knows only the record, so position, payer text and totals start empty
  // while the New fields are filled from it.
  EXPECT_EQ(z.Pos, 0);
  EXPECT_EQ(z.StPl, QString());
  EXPECT_EQ(z.Sum + z.SumZ + z.SumNac + z.MSum, 0);
  EXPECT_EQ(z.NewPrim, QStringLiteral("прим"));
  EXPECT_EQ(z.NewPrim2, QStringLiteral("прим2"));
  EXPECT_EQ(z.NewNSF, 15);
  EXPECT_EQ(z.NewDSF, 46000);
  EXPECT_EQ(z.NewDatR, 46001);
  EXPECT_EQ(z.NewPTime, 46002.25);
  EXPECT_EQ(z.NewProv, 2);

  const TZagNkl f = TZagNkl::CreateNew(n, 3, 10, 8, QString(60, QLatin1Char('a')), QStringLiteral("b"), 7, true, false,
                                       true, false, true);
  EXPECT_EQ(f.StPl.size(), 50);
  // This overload takes no SumNac argument and does not work out 10 - 8 = 2 by itself; the field
  // stays 0.
  EXPECT_EQ(f.SumNac, 0);
  EXPECT_EQ(f.FlagWork, 7);
  EXPECT_TRUE(f.FlagM1 && f.FlagM3 && f.FlagEDI2);
  EXPECT_FALSE(f.FlagM2 || f.FlagEDI);

  // 31 February 2026 does not exist. GetDocDat answers EmptyDate for it and does not roll over
  // into March.
  n.setD(31);
  n.setM(2);
  n.setG(26);
  EXPECT_EQ(TZagNkl::CreateNew(n).GetDocDat(), EmptyDate);

  Prihod_1 p;
  p.setProv(3);
  p.setPrim(QStringLiteral("тара"));
  p.setDop_sf_n(11);
  p.setDop_nk_n(12);
  p.setSf_time(45000);
  p.setKurs(92.5);
  p.setPtime(45001);
  const TZagPrh r =
      TZagPrh::CreateNew(p, 5, 1234.567, QStringLiteral("Плательщик"), QStringLiteral("Поставщик"), true, false, true);
  // The sum is rounded to a 48-bit real, so it equals the rounded value and not the literal. Near
  // 1234 neighbouring values lie 2^-29, about 1.9e-9, apart, so rounding to the nearest stays
  // within 1e-9.
  EXPECT_EQ(r.Sum, StoreReal48(1234.567));
  EXPECT_NEAR(r.Sum, 1234.567, 1e-9);
  EXPECT_EQ(r.NewProv, 3);
  EXPECT_EQ(r.NewPrim, QStringLiteral("тара"));
  EXPECT_EQ(r.NewNSF + r.NewNNK, 23);
  EXPECT_EQ(r.NewDSF, 45000);
  EXPECT_EQ(r.NewKurs, 92.5);
  EXPECT_EQ(r.NewPTime, 45001);
  EXPECT_TRUE(r.FlagM1 && !r.FlagM2 && r.FlagM3);

  Vdok_1 v;
  v.setD(1);
  v.setM(2);
  v.setG(26);
  v.setProv(4);
  v.setPrim(QStringLiteral("на витрину"));
  const TZagVnk t = TZagVnk::CreateNew(v, 2, 10, QStringLiteral("Склад"), QStringLiteral("Магазин"));
  // Packs the three parts into one number: 1 * 10000 + 2 * 100 + 26 = 10226.
  EXPECT_EQ(t.NewDay * 10000 + t.NewMonth * 100 + t.NewYear, 10226);
  EXPECT_EQ(t.NewProv, 4);
  EXPECT_EQ(t.NewPrim, QStringLiteral("на витрину"));
  EXPECT_EQ(t.NabCode, 0);
}

// Kinds from 101 read the second table, so 101 is Snac2(1), while small kinds read Snac directly.
// A slot that was not set gives 0.
TEST(Headers, PriceListItemAdditionalPrices) {
  ScopedGlobals g;
  TListPrice l;
  l.setZ_c(100);
  l.setP_c(200);
  l.setSnac(2, 10);
  l.setSnac(3, 5);
  l.setSnac(5, 2);
  l.setSnac2(1, 4);
  const TPriceElem e = TPriceElem::CreateNew(l, QString());
  EXPECT_EQ(e.DopCen(2), 10);
  EXPECT_EQ(e.DopCen(101), 4);
  EXPECT_EQ(e.DopCen(15), 0);
  globals().FlagUseVarCen = true;
  globals().FlagUseMaxSale = true;
  // With both flags on, slot 2 no longer answers its stored 10 but 220, which equals P_c 200 plus
  // 10 percent. The empty slot 15 still gives 0, not the base price.
  EXPECT_EQ(e.DopCen(2), 220);
  EXPECT_EQ(e.DopCen(15), 0);
}

TEST(Headers, DispatchItemTexts) {
  ScopedGlobals g;
  const test::ScopedSharedLists lists;
  // Codes count from 1 and the list from 0, so cell code 3 reads index 2. The blanks around the
  // name are trimmed in the caption.
  namedLists().CellNames[2].setName(QStringLiteral(" A-12 "));  // entry 3
  namedLists().ManagerNames[6].setName(QStringLiteral("M-7"));  // entry 7
  TProt op;
  // The operator is stored under -4 and the invoice carries 4, so the lookup must match without
  // regard to the sign.
  op.setKod(-4);
  op.setName(QStringLiteral("Иванов"));
  // The list is shared by the whole process; it is emptied here and again at the end so that
  // entries do not pass from one test to another.
  operList().Clear();
  operList().Add(TOperElem::CreateNew(op));

  Naklad_1 n;
  n.setCar_code(6);
  n.setOper(4);
  Pk kl;
  kl.setName(QStringLiteral("Ромашка"));
  kl.setCellCode(3);
  kl.setMCode(7);
  kl.setGN(56.1);
  kl.setGE(37.5);
  kl.setAdress(QStringLiteral("  ул. Ленина, 1 "));
  // An additional address of blanks alone counts as absent, so the main address is shown, trimmed.
  // Once it holds text, as further down, it wins.
  kl.setDopAdres(QStringLiteral("   "));
  TRecNCar r = TRecNCar::CreateNew(n, 12, 100, 5.5, 0.25, 80, kl, QStringLiteral("Напитки"), QStringLiteral("Петров"));
  EXPECT_EQ(r.StPl, QStringLiteral("(A-12) Ромашка / M-7"));
  EXPECT_EQ(r.CarCode, 6);
  EXPECT_EQ(r.StOper, QStringLiteral("Иванов"));
  EXPECT_EQ(r.Adres, QStringLiteral("ул. Ленина, 1"));
  EXPECT_EQ(r.gN, 56.1);
  EXPECT_EQ(r.SumMip2, 5.5);
  EXPECT_EQ(r.StTovGrup, QStringLiteral("Напитки"));
  EXPECT_EQ(r.StNab, QStringLiteral("Петров"));
  EXPECT_FALSE(r.FSelect);

  // Neither code yields a name now, so the caption loses both the bracketed cell and the part
  // after the slash.
  kl.setCellCode(0);
  kl.setMCode(250);
  kl.setDopAdres(QStringLiteral(" склад 2 "));
  n.setOper(9);
  r = TRecNCar::CreateNew(n, 12, 100, 5.5, 0.25, 80, kl, QString(), QString());
  EXPECT_EQ(r.StPl, QStringLiteral("Ромашка"));
  EXPECT_EQ(r.Adres, QStringLiteral("склад 2"));
  // Operator 9 is not in the list, which shows as a question mark and not as an empty text.
  EXPECT_EQ(r.StOper, QStringLiteral("?"));

  kl.setName(QString(100, QLatin1Char('x')));
  kl.setMCode(7);
  // The name and " / M-7" would make 106 characters; the caption is cut to 100.
  EXPECT_EQ(TRecNCar::CreateNew(n, 0, 0, 0, 0, 0, kl, {}, {}).StPl.size(), 100);
  operList().Clear();
}
