/*
 * Checks the goods name text that is built from a card, from a document line or from a bare name.
 * Tests switch options on in the shared globals and change one card step by step, so an
 * expectation depends on the settings left by the lines above it. The fixture replaces the name
 * lists with lambdas that make a name out of the code, and puts the defaults back after each test.
 * The last test runs without the fixture and reads those defaults.
 */
#include <gtest/gtest.h>

#include "KlientFixture.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "common/GoodsNames.h"
#include "store/NamedLists.h"
#include "store/SqlHooks.h"
#include "support/SharedState.h"

using namespace lmw;

namespace {

class GoodsNamesTest : public ::testing::Test {
 protected:
  // Each lambda builds its text from the code, so an expected name shows which list and code were
  // used: size 2 gives "Р2". Any group but 7 gets 50 letters, long enough to be cut.
  void SetUp() override {
    GoodsNameLists& l = goodsNameLists();
    l.SizeName = [](int32_t c) { return QStringLiteral("Р%1").arg(c); };
    l.ColorName = [](int32_t c) { return c == 5 ? QStringLiteral("Синий") : QStringLiteral("Цвет%1").arg(c); };
    l.Art1Name = [](int32_t c) { return QStringLiteral("А%1").arg(c); };
    l.Art2Name = [](int32_t c) { return QStringLiteral("Б%1").arg(c); };
    l.GrupName = [](int32_t c) { return c == 7 ? QStringLiteral("Напитки") : QString(50, QChar(0x0413)); };
  }
  void TearDown() override {
    // The lists and the SQL hook outlive the test object. Without this reset the lambdas would
    // still answer in DefaultListsAreTheNamedLists.
    goodsNameLists() = NamedGoodsNameLists();
    sqlHooks().SelectSerialBuf = nullptr;
  }
  static Baz card(const QString& name) {
    Baz b;
    b.setName(name);
    b.setDat_r(EmptyPackDate);
    b.setDt_pr(EmptyPackDate);
    return b;
  }
  ScopedGlobals g;
  test::TableKlients klients;
  const QString L = QString(120, QLatin1Char('_'));
};

}  // namespace

TEST_F(GoodsNamesTest, AllOptionsOffKeepTheCatalogueName) {
  EXPECT_EQ(TovNameOfBaz(card(QStringLiteral("Сок яблочный  "))), QStringLiteral("Сок яблочный  "));
}

TEST_F(GoodsNamesTest, SizeColourAndArticles) {
  globals().OptUseComplect = true;
  Baz b = card(QStringLiteral("Куртка"));
  b.setSize_code(1);
  b.setColor_code(5);
  const QString r = TovNameOfBaz(b);
  // Size code 1 adds no part, while code 2 below adds "Р2". The text has 6 + 3 + 5 = 14 characters
  // and the filler L 120, which makes 134, so left(255) cuts nothing here.
  EXPECT_EQ(r, (QStringLiteral("Куртка / Синий") + L).left(255));
  EXPECT_EQ(r.size(), 134);
  b.setArt2(3);  // the first article list
  b.setArt3(4);
  b.setSize_code(2);
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Куртка / Р2 / Синий / А3 / Б4") + L);
  globals().ConfigCode = QStringLiteral("Varnet");
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Куртка"));

  globals().ConfigCode.clear();
  globals().OptUseComplect = false;
  globals().OptDivSC = true;
  // Only the size is added now, after a single blank; the colour and articles still set on the
  // card are left out.
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Куртка Р2") + L);
  b.setSize_code(0);
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Куртка"));  // no size: the plain name
}

TEST_F(GoodsNamesTest, DiscountOfTheSpecialPrice) {
  Baz b = card(QStringLiteral("Сок"));
  b.setP_c(100);
  b.setOpt2(90);
  // (100 - 90) / 100 gives 10%; no option has to be on for this mark.
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Сок (скидка 10%)") + L);
  globals().OptUseComplect = true;
  b.setColor_code(5);
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Сок (скидка 10%)") + L);  // the colour part is gone
  globals().OptUseComplect = false;
  b.setOpt2(0);
  // The 15% shows only once OptInfoSale is on, and a zero percent brings the plain name back.
  b.setSnac2(7, 15);
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Сок"));
  globals().OptInfoSale = true;
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Сок (скидка 15%)") + L);
  b.setSnac2(7, 0);
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Сок"));
}

TEST_F(GoodsNamesTest, OrganisationSerialPrefixesGroupAndPriceFlag) {
  // Organisation code 2 on the card ends at account 103, the one NameOrg(3) reads in the lookup
  // tests.
  klients.names[103] = QStringLiteral("Фирма 3");
  Baz b = card(QStringLiteral("Чай__  "));
  b.setOrg_code(2);
  b.setModel(41.6);
  b.setName5(QStringLiteral(" A1 "));
  b.setName6(QStringLiteral("B2"));
  b.setS(7);
  globals().OptUseInfoOrg = true;
  globals().OptVideoInfoOrg = true;
  // The two underscores become blanks: 2 + 2 trailing blanks and one separator make the five
  // before the bracket.
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Чай     (Фирма 3)") + L);
  globals().OptUseInfoOrg = false;

  globals().ConfigCode = QStringLiteral("Varnet");
  int32_t asked = 0;
  sqlHooks().SelectSerialBuf = [&](int32_t nn, TDateTime, TDateTime) {
    asked = nn;
    return 12;
  };
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Чай     серия 000012") + L);
  // Model 41.6 reaches the hook rounded to 42, not truncated; the returned 12 is padded to six
  // digits.
  EXPECT_EQ(asked, 42);
  sqlHooks().SelectSerialBuf = [](int32_t, TDateTime, TDateTime) -> int32_t { throw std::runtime_error("db"); };
  // An exception from the hook does not leave the call; the name comes back untouched, underscores
  // included.
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Чай__  "));
  globals().ConfigCode.clear();

  globals().OptCodePr = true;
  globals().OptSCode = true;
  globals().OptVideoGrupName = true;
  globals().OptUsePLC = true;
  b.setFlag_price(true);
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("+>[Напитки] B2 A1 Чай__  "));
  b.setS(9);  // a group name is cut at 41 characters
  EXPECT_TRUE(TovNameOfBaz(b).startsWith(QStringLiteral("+>[") + QString(41, QChar(0x0413)) + QStringLiteral("] ")));
  b.setS(0);
  // Without a group the whole prefix goes, the price mark and both codes too, not just the
  // brackets.
  EXPECT_EQ(TovNameOfBaz(b), QStringLiteral("Чай__  "));  // no group: the plain name
}

TEST_F(GoodsNamesTest, DocumentLineNames) {
  globals().OptUsePLC = true;
  Prihod_2 l;
  l.setName(QStringLiteral("Сок"));
  l.setCen(200);
  l.setOpt2(150);
  // (200 - 150) / 200 gives 25%. The line has no price flag set, hence "->" where the flagged card
  // had "+>".
  EXPECT_EQ(TovNameOfTl(l), QStringLiteral("->Сок (скидка 25%)") + L);
}

TEST_F(GoodsNamesTest, NamesWithDates) {
  Baz b = card(QStringLiteral("Молоко"));
  EXPECT_EQ(TovNameOfBazDates(b, true, true), QStringLiteral("Молоко"));
  b.setDat_r(DMYToPackDate(5, 4, 26));
  b.setDat_real(EncodeDateSafe(7, 4, 26));
  EXPECT_EQ(TovNameOfBazDates(b, true, false), QStringLiteral("Молоко   [05.04.26]"));
  EXPECT_EQ(TovNameOfBazDates(b, true, true), QStringLiteral("Молоко   [05.04.26]   [07.04.26]"));
}

TEST_F(GoodsNamesTest, DiscountMarkOfAnyName) {
  EXPECT_EQ(TovNameDiscount(QStringLiteral("Сок "), true, 100, 0), QStringLiteral("Сок "));
  EXPECT_EQ(TovNameDiscount(QStringLiteral("Сок "), true, 0, 10), QStringLiteral("Сок "));
  EXPECT_EQ(TovNameDiscount(QStringLiteral("Сок "), true, 100, 100), QStringLiteral("Сок "));
  EXPECT_EQ(TovNameDiscount(QStringLiteral("Сок "), true, 100, 80), QStringLiteral("Сок (скидка 20%)"));
  EXPECT_EQ(TovNameDiscount(QStringLiteral("Сок"), false, 100, 80), QStringLiteral("Сок (скидка 20%)") + L);
  const QString longName(250, QLatin1Char('x'));
  // 250 characters, 13 of the mark and 120 of filler would make 383; the result stops at 255.
  EXPECT_EQ(TovNameDiscount(longName, false, 100, 80).size(), 255);
}

// Without lists of its own the names come from the named lists of the run.
TEST(GoodsNamesLists, DefaultListsAreTheNamedLists) {
  const test::ScopedSharedLists lists;
  namedLists().SizeNames[41].setName(QStringLiteral("XL"));  // code 42
  namedLists().GrupNames[6].setName(QStringLiteral("Напитки"));
  EXPECT_EQ(goodsNameLists().SizeName(42), QStringLiteral("XL"));
  EXPECT_EQ(goodsNameLists().GrupName(7), QStringLiteral("Напитки"));
}
