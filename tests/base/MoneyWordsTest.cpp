/*
 * Pins the exact texts that turn integers, money sums and dates into Russian and Ukrainian words,
 * down to leading blanks and final points. Most tests walk a table of inputs and expected texts,
 * so a new case is one more row. The integer words come out with leading blanks, and the sums show
 * them trimmed, capitalised and joined to currency names. Those names come partly from the shared
 * globals, which the sums test changes midway, so its order of checks matters.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/Globals.h"
#include "base/money/MoneyWords.h"

using namespace lmw;

namespace {
QString moneyWordsU(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TEST(MoneyWords, RussianNumberWords) {
  const struct {
    // The sign is dropped: 21 and -21 read alike. The width matters: results below a milliard
    // start with two blanks, larger ones with one, and zero is a lone blank. The minimum int64_t
    // has no positive counterpart, so its magnitude can't come from plain negation.
    int64_t n;
    const char* want;
  } cases[] = {
      {0, " "},
      {21, "  двадцать один"},
      {-21, "  двадцать один"},
      {111, "  сто одиннадцать"},
      {1000, "  одна тысяча"},
      {2000, "  две тысячи"},
      {11000, "  одиннадцать тысяч"},
      {21000, "  двадцать одна тысяча"},
      {2000000, "  два миллиона"},
      {1001000, "  один миллион одна тысяча"},
      {15000000, "  пятнадцать миллионов"},
      {1000000000, " один миллиард"},
      {2147483647, " два миллиарда сто сорок семь миллионов четыреста восемьдесят три тысячи шестьсот сорок семь"},
      {-2147483648LL, " два миллиарда сто сорок семь миллионов четыреста восемьдесят три тысячи шестьсот сорок восемь"},
      {5000000000LL, " пять миллиардов"},
      {21000000000000LL, " двадцать один триллион"},
      {std::numeric_limits<int64_t>::min(),
       " девять квинтиллионов двести двадцать три квадриллиона триста семьдесят два триллиона тридцать шесть "
       "миллиардов восемьсот пятьдесят четыре миллиона семьсот семьдесят пять тысяч восемьсот восемь"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToWordsRu(c.n), moneyWordsU(c.want)) << c.n;
}

TEST(MoneyWords, UkrainianNumberWordsAsThePrintedFormsHaveThem) {
  // One units column, "четыри" and "мільйона" after 2..4 are what the forms
  // have always printed.
  const struct {
    // Units, thousands and millions take feminine "одна" and "дві", while milliards take masculine
    // "один" and "два".
    int64_t n;
    const char* want;
  } cases[] = {
      {0, " "},
      {21, "  двадцять одна"},
      {1000000, "  одна мільйон"},
      {2000000, "  дві мільйона"},
      {5000000, "  п'ять мільйонів"},
      {4004, "  четыри тисячі четыри"},
      {11000, "  одинадцять тисяч"},
      {1999, "  одна тисяча дев'ятсот дев'яносто дев'ять"},
      {1000000000, " один мільярд"},
      {2000000000, " два мільярди"},
      {3000000000LL, " три мільярди"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToWordsUa(c.n), moneyWordsU(c.want)) << c.n;
}

TEST(MoneyWords, UpFirstLetter) {
  const struct {
    // Leading blanks go first, then a Cyrillic letter is raised. Latin "abc" stays as it is, and
    // so does "ё", which lies at U+0451, outside the run а..я (U+0430 to U+044F).
    const char* in;
    const char* want;
  } cases[] = {
      {"  двадцать", "Двадцать"},
      {"   ", ""},
      {"", ""},
      {" abc", "abc"},
      {" ёж", "ёж"},
      {"я", "Я"},
      {"Уже", "Уже"},
      {" а б", "А б"},
  };
  for (const auto& c : cases) EXPECT_EQ(UpFirstLetter(moneyWordsU(c.in)), moneyWordsU(c.want)) << c.in;
}

TEST(MoneyWords, SumsInWordsCarryKopecks) {
  ScopedGlobals g;
  const struct {
    // Rounding to kopecks must come before the split: 12.996 becomes 1300 kopecks, hence 13 and
    // 00. With no whole part there are no number words, so the currency name gets the capital.
    double sum;
    const char* want;
  } cases[] = {
      {21.05, "Двадцать один руб. 05 коп."},
      {0, "Руб. 00 коп."},
      {0.07, "Руб. 07 коп."},
      {12.3, "Двенадцать руб. 30 коп."},
      {-12.3, "Двенадцать руб. 30 коп."},
      {12.996, "Тринадцать руб. 00 коп."},  // never "100 коп."
      {0.999, "Один руб. 00 коп."},
      {0.125, "Руб. 13 коп."},  // halves away from zero, as the figures print
      {1000000.1, "Один миллион руб. 10 коп."},
      {5000000000.5, "Пять миллиардов руб. 50 коп."},  // beyond 32 bits
      {1e15, "Один квадриллион руб. 00 коп."},
  };
  for (const auto& c : cases) EXPECT_EQ(SumToWords(c.sum), moneyWordsU(c.want)) << c.sum;
  // 1e19 exceeds the int64_t maximum of about 9.22e18.
  EXPECT_THROW(SumToWords(1e19), std::range_error);
  EXPECT_THROW(SumToWords(NAN), std::range_error);

  // Must follow the table above, whose texts expect the default "руб." and "коп.".
  globals().StRub = moneyWordsU("грн.");
  globals().StKop = moneyWordsU("коп");
  EXPECT_EQ(SumToWords(2.5), moneyWordsU("Два грн. 50 коп"));
  // The Rub and Grn forms carry their own names: "рублей" appears although StRub now holds "грн.",
  // and "коп." keeps its point.
  EXPECT_EQ(SumToWordsRub(21.05), moneyWordsU("Двадцать один рублей 05 копеек"));
  EXPECT_EQ(SumToWordsRub(12.996), moneyWordsU("Тринадцать рублей 00 копеек"));
  EXPECT_EQ(SumToWordsGrn(21.05), moneyWordsU("Двадцять одна грн. 05 коп."));
  EXPECT_EQ(SumToWordsGrn(0.4), moneyWordsU("Грн. 40 коп."));
}

TEST(MoneyWords, DatesInWords) {
  const struct {
    // Two-digit years split between 80 (2080) and 85 (1985). Month 13 leaves the name blank, but
    // adding days needs a real date: 31 February falls back to 1 January 2000, plus one day. The
    // added 0.5 is a time of day and doesn't show.
    QString got;
    const char* want;
  } cases[] = {
      {DMYToWords(5, 3, 24), "5 марта 2024 г."},
      {DMYToWords(5, 3, 85), "5 марта 1985 г."},
      {DMYToWords(5, 3, 80), "5 марта 2080 г."},
      {DMYToWords(5, 3, 7), "5 марта 2007 г."},
      {DMYToWords(5, 3, 2024), "5 марта 2024 г."},
      {DMYToWords(1, 13, 24), "1   2024 г."},
      {DMYToWords(31, 12, 99), "31 декабря 1999 г."},
      {DMYToWordsUa(5, 11, 24), "5 листопаду 2024 г."},
      {DMYToWordsUa(1, 2, 24), "1 лютого 2024 г."},
      {DateToWords(fromQDate(QDate(2024, 3, 5)) + 0.5), "5 марта 2024 г."},
      {DMYPlusDaysToWords(25, 2, 24, 10), "6 марта 2024 г."},
      {DMYPlusDaysToWords(31, 2, 24, 1), "2 января 2000 г."},  // no date: the empty date
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, moneyWordsU(c.want));
}

TEST(MoneyWords, DatesInWordsOfALocale) {
  const QString ru = DMYToWordsLocale(5, 3, 24, QStringLiteral("ru-RU"));
  EXPECT_EQ(ru, QStringLiteral("5 ") + QLocale(QStringLiteral("ru_RU")).monthName(3) + QStringLiteral(" 2024"));
  // The line above takes its month name from QLocale too, so this checks that it really is
  // Russian.
  EXPECT_TRUE(ru.contains(moneyWordsU("мар"))) << ru.toStdString();
  // Decimal Windows language identifiers work as well: 1058 is Ukrainian, 1033 US English.
  EXPECT_EQ(DMYToWordsLocale(5, 3, 24, QStringLiteral("1058")), DMYToWordsLocale(5, 3, 24, QStringLiteral("uk_UA")));
  EXPECT_EQ(DMYToWordsLocale(5, 3, 24, QStringLiteral("en-US")), QStringLiteral("5 March 2024"));
  EXPECT_EQ(DMYToWordsLocale(5, 3, 24, QStringLiteral("1033")), QStringLiteral("5 March 2024"));
  // No locale, or one not known: Russian, whatever the system's is.
  EXPECT_EQ(DMYToWordsLocale(5, 3, 24, QString()), ru);
  EXPECT_EQ(DMYToWordsLocale(5, 3, 24, QStringLiteral("9999")), ru);
  EXPECT_EQ(DMYToWordsLocale(31, 2, 24, QStringLiteral("en-US")), QStringLiteral("1 January 2000"));
}
