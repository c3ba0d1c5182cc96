/*
 * Checks small helpers for splitting text, making identifiers, building captions, listing package
 * types and choosing decimal counts. The caption and decimal cases change global settings between
 * calls, so the order of assignments and checks matters: a later check sees each setting made
 * before it. The other cases set no globals.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <stdexcept>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "platform/sys/Clock.h"

using namespace lmw;

TEST(SmallProcs, DelimParts) {
  const struct {
    const char* s;
    const char* sep;
    QStringList parts;
  } cases[] = {
      {"a;b;c", ";", {"a", "b", "c"}},
      {"a;b;", ";", {"a", "b"}},
      {"a;;b", ";", {"a", "", "b"}},
      {"", ";", {}},
      {";", ";", {""}},
      {"a::b:c", "::", {"a", "b:c"}},      // a separator of several characters as a whole
      {"a\r\nb;c", ";", {"a", "b", "c"}},  // line breaks in the text split it too
      {"a;\nb", ";", {"a", "b"}},          // a separator before LF makes one line end
      {"abc", "", {"abc"}},
  };
  // A closing separator ends the last part and opens no new one: "a;b;" counts 2 parts, while ";"
  // alone is one empty part.
  for (const auto& c : cases) {
    const QString s = QString::fromUtf8(c.s), sep = QString::fromUtf8(c.sep);
    EXPECT_EQ(CountDelimParts(s, sep), c.parts.size()) << c.s;
    for (int i = 0; i < c.parts.size(); ++i) EXPECT_EQ(GetDelimPart(s, i, sep), c.parts[i]) << c.s << " " << i;
    // One past the last index gives an empty text rather than a failure. A real part can be empty
    // too, as in "a;;b", so the count is what tells the two apart.
    EXPECT_EQ(GetDelimPart(s, static_cast<int32_t>(c.parts.size()), sep), QString()) << c.s;
  }
  EXPECT_EQ(GetDelimPart(QStringLiteral("a;b;c"), 5, QStringLiteral(";")), QString());
  EXPECT_EQ(GetDelimPart(QStringLiteral("a;b;c"), -1, QStringLiteral(";")), QString());
}

TEST(SmallProcs, NewGuidStr) {
  const QString a = NewGuidStr(), b = NewGuidStr();
  static const QRegularExpression form(
      QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
  EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
  EXPECT_TRUE(form.match(b).hasMatch()) << b.toStdString();
  EXPECT_NE(a, b);
}

TEST(SmallProcs, ModeCaption) {
  ScopedGlobals g;
  const QString t = QStringLiteral("Накладные");
  EXPECT_EQ(ModeCaption(t), t);
  globals().FlagSQL = true;
  EXPECT_EQ(ModeCaption(t), QStringLiteral("(SQL) Накладные"));
  globals().FlagCloud = true;
  // FlagSQL is still on here, so the cloud prefix replaces the SQL one instead of joining it.
  EXPECT_EQ(ModeCaption(t), QStringLiteral("(Облако) Накладные"));
}

TEST(SmallProcs, PackTypeList) {
  const QList<PackType>& a = PackTypeList();
  // Equal addresses mean both calls return one shared list, not a fresh copy.
  EXPECT_EQ(&a, &PackTypeList());
  ASSERT_EQ(a.size(), 27);
  EXPECT_EQ(a[0].name, QStringLiteral("(нет)"));
  EXPECT_EQ(a[0].code, 0);
  EXPECT_EQ(a[1].name, QStringLiteral("ПЭТ _19 л"));
  EXPECT_EQ(a[1].code, 10);
  EXPECT_EQ(a[9].name, QStringLiteral("ПЭТ 1,3 л"));
  EXPECT_EQ(a[9].code, 26);
  EXPECT_EQ(a[18].name, QStringLiteral("ЖБ 0,5 л"));
  EXPECT_EQ(a[18].code, 5);
  EXPECT_EQ(a[26].name, QStringLiteral("Ст 0,25 л"));
  EXPECT_EQ(a[26].code, 24);
  QList<int32_t> codes;
  for (const PackType& p : a) codes.append(p.code);
  std::sort(codes.begin(), codes.end());
  QList<int32_t> expected;
  // Codes 0 to 32 less the six skipped make 33 - 6 = 27, the size checked above. Comparing the
  // sorted lists whole also catches a duplicate code.
  for (int c = 0; c <= 32; ++c)
    if (c != 7 && c != 8 && c != 9 && c != 27 && c != 28 && c != 29) expected.append(c);
  EXPECT_EQ(codes, expected);
}

TEST(SmallProcs, KolDigits) {
  ScopedGlobals g;
  globals().DigitsKol = 3;
  globals().DigitsWeight = 5;
  const struct {
    double x;
    int d2, dk, dw;
  } cases[] = {{3.0, 0, 0, 0}, {3.5, 2, 3, 5}, {-0.25, 2, 3, 5}, {0.0, 0, 0, 0}, {-7.0, 0, 0, 0}, {1e-9, 2, 3, 5}};
  // There is no tolerance for noise: 1e-9 counts as a fraction and gets the full 2, 3 and 5
  // digits.
  for (const auto& c : cases) {
    EXPECT_EQ(KolDigits2(c.x), c.d2) << c.x;
    EXPECT_EQ(KolDigits(c.x), c.dk) << c.x;
    EXPECT_EQ(KolDigitsW(c.x), c.dw) << c.x;
  }
  globals().DigitsKol = 256;
  globals().DigitsWeight = -1;
  EXPECT_THROW(KolDigits(1.5), std::out_of_range);
  EXPECT_THROW(KolDigitsW(1.5), std::out_of_range);
  EXPECT_EQ(KolDigits(2.0), 0);  // a whole number never reads the setting
}
