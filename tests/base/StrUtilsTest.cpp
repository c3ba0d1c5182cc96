/*
 * Runs the text helpers over tables of inputs: trimming, cleaning for exchange, name masks, number
 * reading, tags, keys and hashes. Where a view or a faster reader has a plain counterpart, the
 * expected value is computed by that counterpart (TrimCtl, Qt's own trimming, std::from_chars), so
 * the two must agree on each text. Number reading also runs under a changed process locale, which
 * is put back afterwards. The decimal separator case works through the global settings.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "base/TrimCtlView.h"
#include "support/EveryText.h"

using namespace lmw;

namespace {
// The source is read up to its first zero unit, so a text that holds a NUL character has to be
// built from QChar(0) instead.
QString u(const char16_t* s) { return QString::fromUtf16(s); }
}  // namespace

// The trimmed part of a text is the text TrimCtl makes of it.
TEST(StrUtils, TrimCtlViewIsTheTrimmedText) {
  // The cases lie on both sides of the blank, code 32: "!" is 33, the first code above it, and
  // NUL, 0x01 and 0x1F lie below. The no-break space is far above.
  const QString cases[] = {u(u""),        u(u"   "),     u(u"\t x\r\n"),         u(u"x"),
                           u(u"\u00A0x\u00A0"), u(u" \x01 a b \x1F"), QString(1, QChar(0)) + u(u"a") + QChar(0),
                           u(u"! ~"),     u(u"\u0021 \u0020")};
  for (const QString& c : cases) EXPECT_EQ(TrimCtlView(c).toString(), TrimCtl(c)) << c.toStdString();
}

// The blanks stepped over inline and the rest left to Qt trim as Qt does:
// every white space Qt knows at either end, behind blanks or alone, and
// no control character that is not one.
TEST(StrUtils, TrimmedViewIsQtsTrimmedText) {
  const QString cases[] = {u(u""),           u(u"   "),          u(u"      12.50"),    u(u"x"),
                           u(u"  \t x\r\n  "), u(u" \u00A0x\u00A0 "), u(u"\u3000 Сок \u2029"), u(u" \x01 a b \x1F "),
                           u(u" \u0085"),      u(u"\u00A0"),       u(u"a \u1680"),       u(u"  - ")};
  for (const QString& c : cases) EXPECT_EQ(TrimmedView(c).toString(), c.trimmed()) << c.toStdString();
}

TEST(StrUtils, TrimStrMode) {
  const struct {
    const char16_t* in;
    uint32_t mode;
    const char16_t* out;
  } cases[] = {
      {u"  Сок___ _", 5, u"  Сок"},
      {u"  Сок___ _", 3, u"Сок"},
      {u"  Сок___ _", 4, u"Сок"},
      {u"  Сок___ _", 0, u"Сок___ _"},
      {u"  Сок___ _", 1, u"Сок___ _"},
      {u"  Сок \t", 2, u"  Сок"},
      {u"\t x\r\n", 0, u"x"},
      {u" _ __  ", 5, u""},
      {u"", 3, u""},
      {u"_a_", 3, u"_a"},
      {u"  Сок___ _", 6, u"  Сок___ _"},  // an undefined mode leaves the text
      {u"  Сок___ _", 1000, u"  Сок___ _"},
  };
  // In mode 5 blanks and underscores at the end go in any mix while the leading blanks stay, so "
  // Сок___ _" becomes "  Сок". Mode 3 takes the leading blanks as well, but not a leading
  // underscore: "_a_" gives "_a".
  for (const auto& c : cases)
    EXPECT_EQ(TrimStrMode(u(c.in), c.mode), u(c.out)) << c.mode << " " << u(c.in).toStdString();
  // A trimmed text keeps the leading no-break space: only codes up to 32 are blanks.
  EXPECT_EQ(TrimStrMode(QStringLiteral("\u00A0x "), 0), QStringLiteral("\u00A0x"));
  // Results are short strings.
  EXPECT_EQ(TrimStrMode(QString(300, QLatin1Char('a')), 0).size(), 255);
}

// The view keeps what TrimStrMode(…, 5) keeps, of the same text.
TEST(StrUtils, TrimStrMode5ViewIsTheModesText) {
  // The long texts test the limit of 255 characters. With 250 letters, ten underscores and a "b",
  // the order shows: cutting first leaves five underscores at the end to trim, while trimming
  // first stops at the "b" and keeps them. The view has to follow the same order as the mode.
  const QString cases[] = {QString(),
                           u(u""),
                           u(u"Сок"),
                           u(u"  Сок___ _"),
                           u(u"Сок_\t\r\n"),
                           u(u"Сок\t_"),
                           u(u"Сок _\x01 _"),
                           u(u" _ __  "),
                           u(u"\x1F"),
                           u(u"a\u00A0"),
                           QString(254, QLatin1Char('a')) + QStringLiteral("__"),
                           QString(300, QLatin1Char('a')),
                           QString(250, QLatin1Char('a')) + QString(10, QLatin1Char('_')) + QStringLiteral("b")};
  for (const QString& c : cases) {
    const QStringView v = TrimStrMode5View(c);
    EXPECT_EQ(v.toString(), TrimStrMode(c, 5)) << c.toStdString();
    if (!v.isEmpty()) {
      // Mode 5 keeps leading characters, so the view must begin where the text begins. The view
      // borrows the text's memory, so the text must outlive it. An empty view is left out, as its
      // address carries no meaning.
      EXPECT_EQ(v.data(), c.constData()) << "a part of the text itself";
    }
  }
}

TEST(StrUtils, SpacesAndCharacters) {
  EXPECT_EQ(DelSpacesStr(QStringLiteral(" 1 234,50 ")), QStringLiteral("1234,50"));
  EXPECT_EQ(DelSpacesStr(QStringLiteral("1\u00A0234\u00A0567")), QStringLiteral("1234567"));
  EXPECT_EQ(CharToSpaceStr(QStringLiteral("a_b_c"), QLatin1Char('_')), QStringLiteral("a b c"));
  // An empty text passes, so a caller that needs at least one digit must check for emptiness
  // itself.
  EXPECT_TRUE(IsAllDigits(QString()));
  EXPECT_TRUE(IsAllDigits(QStringLiteral("0123456789")));
  EXPECT_FALSE(IsAllDigits(QStringLiteral("12 3")));
  EXPECT_FALSE(IsAllDigits(QStringLiteral("-1")));
  EXPECT_FALSE(IsAllDigits(QStringLiteral("١٢")));  // digits of other scripts are not digits here
}

TEST(StrUtils, CleanForExchange) {
  // Outer blanks are trimmed before characters are replaced. That is why the blanks made from the
  // quote and the Ё at the start of the next export case survive, while the two typed here do not.
  EXPECT_EQ(CleanStrExport(u(u"  Лес&Ко;Арт,1+2  ")), u(u"Лес Ко Арт 1 2"));
  EXPECT_EQ(CleanStrHub(u(u"  Лес&Ко;Арт,1+2  ")), u(u"Лес Ко Арт,1 2"));
  // Quotes: gone for export, kept for the hub; Ё is not a letter of the set.
  EXPECT_EQ(CleanStrExport(u(u"\"Ёлка\" (1/2)-x.")), u(u"  лка  (1/2)-x."));
  // The closing quote stays next to its own blank here, where export turned it into a second
  // blank.
  EXPECT_EQ(CleanStrHub(u(u"\"Ёлка\" (1/2)-x.")), u(u"\" лка\" (1/2)-x."));
  EXPECT_EQ(CleanStrExport(u(u"a\tb__")), u(u"a b"));
}

TEST(StrUtils, NormDecimalSep) {
  ScopedGlobals g;
  EXPECT_EQ(NormDecimalSep(QStringLiteral(" 1,5 ")), QStringLiteral("1.5"));
  globals().DecimalSeparator = QLatin1Char(',');
  // The comma is already the separator and stays; the point in the first number is what changes.
  EXPECT_EQ(NormDecimalSep(QStringLiteral("1.5 и 2,5")), QStringLiteral("1,5 и 2,5"));
}

TEST(StrUtils, FileNameSpaceToUnderline) {
  const struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"order 12 a.zz", u"order_12_a.zz"},
      {u"заказ 1.ZZ", u"заказ_1.ZZ"},
      {u"a b.Zz c.zz", u"a_b.Zz c.zz"},
      {u"order 12 a.txt", u"order 12 a.txt"},
  };
  // Blanks are replaced up to the first ".zz" in any letter case. In "a b.Zz c.zz" the blank after
  // ".Zz" stays, and a name without that extension is left as it was.
  for (const auto& c : cases) {
    QString s = u(c.in);
    FileNameSpaceToUnderline(s);
    EXPECT_EQ(s, u(c.out));
  }
}

TEST(StrUtils, MatchNameMask) {
  const QString milk = u(u"Молоко 3,2% 1Л");
  EXPECT_TRUE(MatchNameMask(u(u"мол*1л"), milk));
  // The parts around "*" are looked for separately and without regard to case, so their order in
  // the mask does not matter. An empty part, as in "*1л", asks for nothing.
  EXPECT_TRUE(MatchNameMask(u(u"1л*мол"), milk));
  EXPECT_TRUE(MatchNameMask(QString(), milk));
  EXPECT_TRUE(MatchNameMask(u(u"3,2%"), milk));
  EXPECT_TRUE(MatchNameMask(u(u"*1л"), milk));
  EXPECT_TRUE(MatchNameMask(u(u"мол*"), milk));
  // One part that is not found is enough to refuse the name, even though "1л" is there.
  EXPECT_FALSE(MatchNameMask(u(u"кеф*1л"), milk));
  EXPECT_FALSE(MatchNameMask(u(u"мол*2л"), milk));
  EXPECT_FALSE(MatchNameMask(u(u"сок"), milk));
}

TEST(StrUtils, NumberReaders) {
  // The default passed in is -1, so -1 in a column means the reader refused the text. The dot
  // reader drops blanks inside the number and refuses a bar; the bar reader takes what stands
  // before the bar but refuses an inner blank, so "1 2|x" fails in both.
  const struct {
    const char16_t* in;
    double defDot;
    double bar;
  } cases[] = {
      {u"1 234,5", 1234.5, -1},  // the bar reader keeps the blank inside
      {u" 12.5 ", 12.5, 12.5},
      {u"12,5|шт", -1, 12.5},
      {u"1 2|x", -1, -1},
      {u"abc", -1, -1},
      {u"   ", -1, -1},
      {u"", -1, -1},
      {u"-0,25", -0.25, -0.25},
      {u"1\u00A0000,75", 1000.75, -1},
      {u"1e3", 1000, 1000},
      {u"1.2.3", -1, -1},
      {u"12a", -1, -1},
      {u"inf", -1, -1},
      {u".5", 0.5, 0.5},
      {u"+3", 3, 3},
      {u"5.", 5, 5},
      {u"1e", -1, -1},
      {u"\t7\n", 7, 7},
      {u"1\u00E9", -1, -1},  // a Latin-1 letter
      {u"\u0661", -1, -1},   // a digit of another script
      // longer than a number is written: read all the same
      {u"0.0000000000000000000000000000000000000000000000000000000000000000001", 1e-67, 1e-67},
  };
  // The readers must not depend on the process locale (Qt sets it from the environment).
  const char* savedLocale = setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the buffer it points to.
  const std::string saved = savedLocale ? savedLocale : "C";
  // Both locales write a comma as the decimal mark, which would upset a reader based on strtod. If
  // neither is installed, the calls change nothing and the checks run under the current locale.
  if (!setlocale(LC_NUMERIC, "ru_RU.UTF-8")) setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(StrToFloatDefDot(u(c.in), -1), c.defDot) << u(c.in).toStdString();
    EXPECT_DOUBLE_EQ(StrToFloatBeforeBar(u(c.in), -1), c.bar) << u(c.in).toStdString();
  }
  // The locale belongs to the whole process, so leaving it changed would affect the tests that run
  // later.
  setlocale(LC_NUMERIC, saved.c_str());
  const struct {
    const char16_t* in;
    int32_t out;
  } ints[] = {
      {u" 1 234 ", 1234},  {u"-15", -15},
      {u"+7", 7},          {u"12.0", -1},
      {u"", -1},           {u"x", -1},
      {u"-", -1},          {u"2147483647", 2147483647},
      {u"2147483648", -1}, {u"1\u00A0000", 1000},
      {u"-2147483648", -2147483647 - 1}, {u"-2147483649", -1},
      {u"\t 42\r\n", 42},   {u"4\t2", -1},
      {u"000000000012", 12}, {u"0000000000012", -1},
      {u"+", -1},          {u"--5", -1},
      {u"5-", -1},         {u"\u0661", -1},
  };
  // Values outside 32 bits give the default instead of wrapping: 2147483647 is read, 2147483648 is
  // not. Length counts as well as value, since 12 written with twelve digits is read and with
  // thirteen is refused. Inner blanks and no-break spaces are dropped, but an inner tab is not.
  for (const auto& c : ints) EXPECT_EQ(StrToIntDefClean(u(c.in), -1), c.out) << u(c.in).toStdString();
}

TEST(StrUtils, XmlTagAndCommaText) {
  EXPECT_EQ(XmlTagValue(QStringLiteral("<sum>12.50</sum>")), QStringLiteral("12.50"));
  // Without a closing tag there is no value, so a truncated text gives an empty result and not the
  // part already there.
  EXPECT_EQ(XmlTagValue(QStringLiteral("<sum>12.50")), QString());
  EXPECT_EQ(XmlTagValue(QStringLiteral("<a></a>")), QString());
  EXPECT_EQ(XmlTagValue(QStringLiteral("</a>x")), QString());

  EXPECT_EQ(CommaTextValueSN(QStringLiteral("CN=Иванов,SN=12AB,O=Фирма")), QStringLiteral("12AB"));
  // The name is matched in any letter case and the blank after the comma is skipped.
  EXPECT_EQ(CommaTextValueSN(QStringLiteral("cn=x, sn=77")), QStringLiteral("77"));
  EXPECT_EQ(CommaTextValueSN(QStringLiteral("CN=x,\"SN=Петров Иван\",O=y")), u(u"Петров Иван"));
  EXPECT_EQ(CommaTextValueSN(QStringLiteral("SN=Петров Иван")), u(u"Петров"));  // a blank ends an item
  // Inside a quoted item a doubled quote stands for one quote.
  EXPECT_EQ(CommaTextValueSN(QStringLiteral("\"SN=a\"\"b\"")), QStringLiteral("a\"b"));
  EXPECT_EQ(CommaTextValueSN(QStringLiteral("CN=x,O=y")), QString());
  EXPECT_EQ(CommaTextValueSN(QString()), QString());
  // The whole name before "=" has to match, so SNILS is passed over although it begins with the
  // same letters.
  EXPECT_EQ(CommaTextValueSN(QStringLiteral("SNILS=1,SN=2")), QStringLiteral("2"));
}

TEST(StrUtils, SmallValues) {
  EXPECT_EQ(KeyOf5Codes(12, 3, 0, 1, 150), QStringLiteral("0000012=0000003=0000000=0000001=0000150"));
  // Seven is the least number of digits, not a limit: the sign comes in addition to them, and an
  // eight-digit code is written in full. Keys with such codes therefore differ in length.
  EXPECT_EQ(KeyOf5Codes(-5, 12345678, 0, 0, 0), QStringLiteral("-0000005=12345678=0000000=0000000=0000000"));
  EXPECT_EQ(BoolToInt(true), 1);
  EXPECT_EQ(BoolToInt(false), 0);
  EXPECT_TRUE(IntToBool(1));
  // Just 1 converts to true here; unlike in C++, 2 and -1 are false.
  EXPECT_FALSE(IntToBool(2));
  EXPECT_FALSE(IntToBool(-1));
  EXPECT_DOUBLE_EQ(DivSafe(10, 4), 2.5);
  // A zero divisor gives 0, not infinity or an exception.
  EXPECT_DOUBLE_EQ(DivSafe(10, 0), 0);
  // 55 + 45/60 + 36/3600 = 55 + 0.75 + 0.01.
  EXPECT_DOUBLE_EQ(DegMinSecToDeg(55, 45, 36), 55.76);
}

TEST(StrUtils, HashMD5Hex) {
  EXPECT_EQ(HashMD5Hex(QString(), 0), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
  EXPECT_EQ(HashMD5Hex(QStringLiteral("abc"), 0), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  // The second argument is how many leading hex digits to keep. Zero, a negative number or more
  // than 32 gives the whole digest.
  EXPECT_EQ(HashMD5Hex(QStringLiteral("message digest"), 8), QStringLiteral("F96B697D"));
  EXPECT_EQ(HashMD5Hex(QStringLiteral("abc"), 40), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_EQ(HashMD5Hex(QStringLiteral("abc"), -3).size(), 32);
  // Cyrillic passwords are hashed in Windows-1251.
  EXPECT_EQ(HashMD5Hex(u(u"Пароль"), 20), QStringLiteral("08F8E03BD59A7C67DC44"));
}

// A number text reads as the library reads its characters (blanks and
// no-break spaces dropped, "," as ".", one "+" before a digit or point),
// to the same double, sign of zero included: every short text of the
// number characters, and long ones at the edges of what reads without the
// library (2^53, 19 digits, 22 places).
TEST(StrUtils, NumberTextsReadAsTheLibraryReadsThem) {
  // Builds the expected value with std::from_chars, which ignores the locale. It takes no leading
  // plus, so one is removed first, and a second sign after it is refused; otherwise "+-5" would
  // read as -5.
  const auto library = [](QStringView text, double def) {
    std::string b;
    for (const QChar c : text.trimmed())
      if (c != u' ' && c != u'\u00A0') b += c == u',' ? '.' : char(c.unicode());
    if (!b.empty() && b[0] == '+') {
      b.erase(0, 1);
      if (!b.empty() && (b[0] == '+' || b[0] == '-')) return def;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(b.data(), b.data() + b.size(), v);
    // The number must use up the whole text: for "1e" the library reads 1 and stops at the "e", so
    // the default is returned. The finite check is needed because from_chars accepts "inf" and
    // "nan".
    return b.empty() || ec != std::errc() || end != b.data() + b.size() || !std::isfinite(v) ? def : v;
  };
  // Comparing bytes tells -0.0 from 0.0, which == treats as equal.
  const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  std::vector<QString> texts = test::everyText(u"0159.,-+e \u00A0", 5);
  for (const char* t : {"9007199254740992", "9007199254740993", "-9007199254740992", "9007199254740991.5",
                        "1234567890123456789", "12345678901234567890", "0.0000000000000000000001",
                        "0.00000000000000000000001", "1.0000000000000000000000", "123456789.123456789",
                        "0.1", "0.3", "2.675", "-0.000", "000000000000000000001", "0000000000000000000001",
                        "4503599627370497.5", "1.7976931348623157e308", "1e400", "99999999999999999999.5",
                        "  12 345,67 ", "+.5", "-.5", "5.", "+5.", "-", "+", "."})
    texts.push_back(QString::fromLatin1(t));
  for (const QString& t : texts) {
    // None of the texts has this value, so a refusal cannot be mistaken for a number that was
    // read.
    const double def = -1.0e300;
    EXPECT_TRUE(same(StrToFloatDefDot(t, def), library(t, def))) << t.toStdString();
  }
}
