/*
 * Checks the conversion of code sets to and from text and SQL lists, and the account filters built
 * on such sets. The option sets and filters live in the globals, so those tests hold a
 * ScopedGlobals while they change them.
 */
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "common/CodeSets.h"

using namespace lmw;

// Comma, semicolon and blank all separate codes; "x" and 201 are dropped. A code with leading
// zeros is refused, while a lone "0" is a code.
TEST(CodeSets, ParsesAnySeparatorAndOnlyPlainCodesInRange) {
  const Set200 s = StrToSet200(QStringLiteral("1, 2;3 x 200 201"));
  EXPECT_EQ(Set200ToStr(s), QStringLiteral("1;2;3;200;"));
  EXPECT_TRUE(isEmptySet(StrToSet200(QStringLiteral("007"))));
  EXPECT_EQ(Set200ToStr(StrToSet200(QStringLiteral(" 0;"))), QStringLiteral("0;"));
}

// SQL does not accept an empty "IN ()", so an empty set gives an empty string.
TEST(CodeSets, SqlListsAndEmptySetGivesNoCondition) {
  EXPECT_EQ(Set200ToSQLIn(codeSetOf<Set200>({3, 17, 120})), QStringLiteral("(3,17,120)"));
  EXPECT_EQ(Set200ToSQLIn(codeSetOf<Set200>({0})), QStringLiteral("(0)"));
  EXPECT_EQ(Set200ToSQLIn(Set200{}), QString());
  EXPECT_EQ(SqlInCondition(QStringLiteral("NZ_H"), codeSetOf<Set200>({2, 5})), QStringLiteral("NZ_H IN (2,5)"));
  EXPECT_EQ(SqlInCondition(QStringLiteral("NZ_H"), Set200{}), QString());
  Set100 acc{};
  includeInSet(acc, 100);
  includeInSet(acc, 101);  // only 0..100 go into the SQL list
  EXPECT_EQ(Set100ToSQLIn(acc), QStringLiteral("(100)"));
}

TEST(CodeSets, OptionSetsKeepTheirRangeAndRoundTrip) {
  ScopedGlobals g;
  SetSaleGrFromStr(QStringLiteral("100;101;255"));
  EXPECT_EQ(SetSaleGrToStr(), QStringLiteral("101;255;"));
  SetSFFromStr(QStringLiteral("0 7,255;256"));
  EXPECT_EQ(SetSFToStr(), QStringLiteral("0;7;255;"));
  SetOrgSFFromStr(QString());
  EXPECT_EQ(SetOrgSFToStr(), QString());
  // Every code of 0..255 written back is cut at 255 characters.
  QString all;
  // With its ";" a code takes 2, 3 or 4 characters: 20 + 270 + 624 = 914 in all, far over the
  // limit.
  for (int k = 0; k <= 255; ++k) all += QString::number(k) + ';';
  SetPrvSekFromStr(all);
  EXPECT_EQ(SetPrvSekToStr().size(), 255);
  SetSekNCKFromStr(QStringLiteral("12"));
  EXPECT_TRUE(inSet(globals().SetSekNCK, 12));
}

TEST(CodeSets, MoneyAccountsAndReportFilter) {
  ScopedGlobals g;
  SetMoneyKSList(QStringLiteral("11;21;"));
  // Codes match whole: 1 is not found, though the digit occurs in both 11 and 21.
  EXPECT_FALSE(IsMoneyKS(1));
  EXPECT_TRUE(IsMoneyKS(21));
  SetMoneyKSList(QStringLiteral("2;5"));
  EXPECT_TRUE(IsMoneyKS(5));
  EXPECT_EQ(GetMoneyKSList(), QStringLiteral("2;5"));

  // A filled filter set takes precedence over the single code, so 6 fails here; once the set is
  // emptied the code decides again, and -1 lets every tested code through.
  globals().KSFilterCode = 6;
  includeInSet(globals().KSFilterSet, 5);
  EXPECT_TRUE(InSelKS(5));
  EXPECT_FALSE(InSelKS(6));
  EXPECT_FALSE(InSelKS(500));
  globals().KSFilterSet = {};
  EXPECT_TRUE(InSelKS(6));
  EXPECT_FALSE(InSelKS(5));
  globals().KSFilterCode = -1;
  for (int code : {0, 5, 103, 650}) EXPECT_TRUE(InSelKS(code)) << code;
  EXPECT_TRUE(MatchCodeOrAll(3, -1));
  EXPECT_TRUE(MatchCodeOrAll(3, 3));
  EXPECT_FALSE(MatchCodeOrAll(3, 4));
}
