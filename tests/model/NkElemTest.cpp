/*
 * Builds goods lines from a stock card, a stored record or defaults and reads them back through
 * the record in tl and the methods that derive values from it. Extra prices depend on global flags
 * as well as on the line, so those tests set the flags before making the line. Serial number and
 * identifier have no field of their own here: their setters rewrite the note, and the getters
 * parse it again.
 */
#include <gtest/gtest.h>

#include "ModelTestUtil.h"
#include "base/Dates.h"
#include "base/text/StrUtils.h"
#include "model/docs/NkElem.h"

using namespace lmw;

namespace {

// The codes 5 to 9 differ, so a key built from them in another order would not match.
Baz card() {
  Baz b;
  b.setModel(1234);
  b.setKl(500);
  b.setZ_c(100);
  b.setP_c(120);
  b.setTvUID(5);
  b.setSize_code(6);
  b.setColor_code(7);
  b.setArt2(8);
  b.setArt3(9);
  b.setName(QStringLiteral("Сыр"));
  b.setH(4);
  b.setUk(9);
  return b;
}

}  // namespace

TEST(NkElem, LineFromCardTakesTheGivenQuantityNotTheStock) {
  const TNkElem e = TNkElem::CreateBz(card(), 7, 1, 2, 3);
  EXPECT_EQ(e.tl.kol(), 7);
  EXPECT_EQ(e.tl.czg(), 0);
  EXPECT_EQ(e.tl.sum(), 0);
  // Three counts folded into one number: 1 + 2 x 10 + 3 x 100, so swapped boxes would show.
  EXPECT_EQ(e.tl.box1() + e.tl.box2() * 10 + e.tl.box3() * 100, 321);
  EXPECT_EQ(e.tl.cz(), 100);
  EXPECT_EQ(e.tl.cen(), 120);
  EXPECT_EQ(e.tl.mera_old(), QString());
  EXPECT_EQ(e.c1 + e.c5 + e.CodeDoc + e.CodeSek, 0);
  EXPECT_EQ(e.RecPrime, nullptr);

  const TNkElem c = TNkElem::Create01c(card(), 55.5, 11);
  // The note carries the key of the five card codes, in this order.
  EXPECT_EQ(c.tl.prim(), KeyOf5Codes(5, 6, 7, 8, 9));
  EXPECT_EQ(c.tl.sum(), 55.5);
  EXPECT_EQ(c.tl.kol(), 0);

  const TNkElem r = TNkElem::Create05(card(), 2, 3, 6, 10, 20, 30, 40, 0, 0, 0);
  EXPECT_EQ(r.tl.opt_n() + r.tl.opt2_n() + r.tl.opt3_n() + r.tl.opt4_n(), 100);
  EXPECT_EQ(TNkElem::Create04Plus(card(), 1, 1, 0, 0, 0, 9, 44).tl.sek_n(), 9);
  EXPECT_EQ(TNkElem::Create04Plus(card(), 1, 1, 0, 0, 0, 9, 44).tl.opt2_n(), 44);
}

TEST(NkElem, StoredLineIsKeptByteForByte) {
  // Noise fills even the bytes behind short texts, so a field-by-field copy would be caught. The
  // fixed seed makes a failure repeatable.
  const Prihod_2 t = test::noiseRecord<Prihod_2>(11);
  const TNkElem e = TNkElem::Create02(t);
  EXPECT_EQ(test::recHex(e.tl), test::recHex(t));

  const TNkElem z = TNkElem::Create08(t);
  EXPECT_EQ(z.tl.kol(), 0);
  EXPECT_EQ(z.tl.sum(), 0);
  // The expected record gets the same two setters, so the remaining bytes must match the source
  // exactly.
  Prihod_2 expect = t;
  expect.setKol(0);
  expect.setSum(0);
  EXPECT_EQ(test::recHex(z.tl), test::recHex(expect));
  EXPECT_EQ(z.tl.rowNum(), t.rowNum());
}

TEST(NkElem, DefaultLine) {
  const TNkElem e = TNkElem::CreateDef();
  // A default line holds three blanks here, while a line made from a card holds an empty text.
  EXPECT_EQ(e.tl.mera_old(), QStringLiteral("   "));
  EXPECT_EQ(e.tl.dt_r(), EmptyPackDate);
  EXPECT_EQ(e.tl.dt_pr(), EmptyPackDate);
  EXPECT_EQ(e.tl.dat_real(), EmptyDate);
  EXPECT_EQ(e.tl.pst(), 1002);
  EXPECT_EQ(e.tl.s() + e.tl.sek() + e.tl.sek_n() + e.tl.sub_gr(), 4);
  EXPECT_EQ(e.tl.kmp() + e.tl.mip61() + e.tl.mip62(), 3);
  EXPECT_EQ(e.tl.sn(), 1);
  EXPECT_EQ(e.tl.nn(), 0);
  EXPECT_EQ(e.tl.kol(), 0);
}

// Additional prices by price type, with and without the price rules.
TEST(NkElem, DopCenCases) {
  struct Case {
    bool rules;
    double snac2, snac3, snac4, snac5, snac6;
    // Price type asked for. Type 15 is 120 less 10 percent, 108; 103, asked in each case below,
    // reads slot 3 of Snac2 whatever the rules flag.
    int32_t ind;
    double want;
  };
  // Price 5 holds the rule for price 2, so 15 turns into 100 + 15 % = 115 or 120 + 15 % = 138.
  // Halves round to even, which sends 2.5 to rule 2 and 0.5 to rule 0.
  const Case cases[] = {
      {false, 15, 0, 0, 1, 0, 2, 15},         // rules off: the price itself whatever price 5 holds
      {true, 15, 0, 0, 1, 0, 2, 115},         // rule 1: markup on the purchase price 100
      {true, 15, 0, 0, 2, 0, 2, 138},         // rule 2: markup on the accounting price 120
      {true, 15, 0, 0, 0, 0, 2, 15},          // rule 0: fixed
      {true, 15, 0, 0, 3, 0, 2, 0},           // another rule: nothing
      {true, 15, 0, 0, 0.6, 0, 2, 115},       // 0.6 rounds to rule 1
      {true, 15, 0, 0, 2.5, 0, 2, 138},       // 2.5 rounds to the even rule 2
      {true, 15, 0, 0, 0.5, 0, 2, 15},        // 0.5 rounds to the even rule 0
      {true, 15, 0, 0, 1.5, 0, 2, 138},       // 1.5 rounds to the even rule 2
      {true, 0, 0, 0, 7, 0, 5, 7},            // prices 4..7 are never rules
      {false, 0, 0, 0, 7, 0, 5, 7},           //
      {true, 0, 10, 0, 0, 0, 15, 108},        // accounting price lowered by price 3's percentage
      {false, 0, 10, 0, 0, 0, 15, 108},       //
      {false, 0, 0, 0, 0, 0, 0, 0},           // outside every range
      {false, 0, 0, 0, 0, 0, 8, 0},           //
      {false, 0, 0, 0, 0, 0, 100, 0},         //
      {true, 33.333, 0, 0, 1, 0, 2, 133.33},  // rounded to the price decimals
  };
  for (const Case& c : cases) {
    ScopedGlobals g;
    globals().FlagUseVarCen = c.rules;
    Prihod_2 t;
    t.setCz(100);
    t.setCen(120);
    t.setSnac(2, c.snac2);
    t.setSnac(3, c.snac3);
    t.setSnac(4, c.snac4);
    t.setSnac(5, c.snac5);
    t.setSnac(6, c.snac6);
    t.setSnac2(3, 77);
    const TNkElem e = TNkElem::Create02(t);
    EXPECT_NEAR(e.DopCen(c.ind), c.want, 1e-9) << "ind " << c.ind << " rule " << c.snac5 << " rules " << c.rules;
    EXPECT_EQ(e.DopCen(103), 77);
  }
  // The second option switches the rules on too.
  ScopedGlobals g;
  globals().FlagUseUkrPr = true;
  Prihod_2 t;
  t.setCz(100);
  t.setSnac(1, 10);
  // The rule sits three slots after its price: slot 4 governs price 1, giving 100 + 10 % = 110.
  t.setSnac(4, 1);
  EXPECT_EQ(TNkElem::Create02(t).DopCen(1), 110);
}

TEST(NkElem, SerialAndIdentifierKeysInTheNote) {
  TNkElem e;
  e.SetSN(QStringLiteral("123"));
  EXPECT_EQ(e.tl.prim(), QStringLiteral("SN=123"));
  e.SetUIN(QStringLiteral("U1"));
  EXPECT_EQ(e.tl.prim(), QStringLiteral("SN=123,UIN=U1"));
  EXPECT_EQ(e.GetSN(), QStringLiteral("123"));
  EXPECT_EQ(e.GetUIN(), QStringLiteral("U1"));
  // An empty value removes the key together with its comma and leaves the other key in place.
  e.SetSN(QString());
  EXPECT_EQ(e.tl.prim(), QStringLiteral("UIN=U1"));
  EXPECT_EQ(e.GetSN(), QString());

  TNkElem n;
  n.tl.setPrim(QStringLiteral("два слова"));
  n.SetSN(QStringLiteral("7"));
  // Rewriting the note splits the old text at blanks, so its words come back joined by commas.
  EXPECT_EQ(n.tl.prim(), QStringLiteral("два,слова,SN=7"));

  // A value with a blank or a quote travels quoted and comes back whole.
  TNkElem q;
  q.SetSN(QStringLiteral("A \"1\""));
  // The quotes enclose the whole item, key included, and inner quotes are doubled.
  EXPECT_EQ(q.tl.prim(), QStringLiteral("\"SN=A \"\"1\"\"\""));
  EXPECT_EQ(q.GetSN(), QStringLiteral("A \"1\""));

  // The note is cut at its width.
  TNkElem l;
  l.tl.setPrim(QString(240, QLatin1Char('x')));
  l.SetSN(QStringLiteral("123456789012"));
  // 240 characters, a comma and the 15 of the new item make 256, so the serial loses its last six
  // digits.
  EXPECT_EQ(l.tl.prim().size(), 250);
}

TEST(NkElem, ArticleAfterDashAndRoubles) {
  struct Case {
    const char16_t* article;
    const char16_t* want;
  };
  // The cut is at the first dash; without a dash the article stays whole.
  for (const Case& c : {Case{u"AB-12-7", u"12-7"}, Case{u"AB12", u"AB12"}, Case{u"-", u""}}) {
    TNkElem e;
    e.tl.setName5(QString::fromUtf16(c.article));
    EXPECT_EQ(e.SpecName5(), QString::fromUtf16(c.want));
  }
  TNkElem e;
  e.tl.setCzg(12.345);
  EXPECT_EQ(e.RubCen(0), 0);
  // The product is not built from a rounded price: 12.345 x 2 = 24.69, whereas 12.35 x 2 would
  // give 24.70.
  EXPECT_NEAR(e.RubCen(2), 24.69, 1e-9);
}
