/*
 * Turns amounts and dates into printed Russian or Ukrainian text. For an amount, splitSum
 * separates whole units from kopecks, intToWords cuts the whole part into groups of three digits,
 * and groupWords words each group from a Language table. UpFirstLetter comes last, since it strips
 * the blanks the joined words start with. Dates take their month from a table of twelve names or
 * from a QLocale. Nothing is kept between calls, and SumToWords reads the currency names from
 * globals() each time.
 */
#include "base/money/MoneyWords.h"

#include <QDate>
#include <QLocale>
#include <cmath>
#include <stdexcept>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/Rounding.h"

namespace lmw {

namespace {

struct Scale {
  const char* one;   // after 1
  const char* few;   // after 2..4
  const char* many;  // after 0, 5..9 and 10..19
};

struct Language {
  // Indexed by the digit itself; entry 0 is empty, so a zero digit adds nothing.
  const char* hundreds[10];
  // Entries 0 and 1 are empty, because 10..19 take a single word from teens.
  const char* tens[10];
  const char* unitsMasc[10];
  const char* unitsFem[10];
  const char* teens[10];
  // Thousands, millions, billions and further up.
  Scale scales[6];
};

const Language kRu = {
    {"", " сто", " двести", " триста", " четыреста", " пятьсот", " шестьсот", " семьсот", " восемьсот", " девятьсот"},
    {"", "", " двадцать", " тридцать", " сорок", " пятьдесят", " шестьдесят", " семьдесят", " восемьдесят",
     " девяносто"},
    {"", " один", " два", " три", " четыре", " пять", " шесть", " семь", " восемь", " девять"},
    {"", " одна", " две", " три", " четыре", " пять", " шесть", " семь", " восемь", " девять"},
    {" десять", " одиннадцать", " двенадцать", " тринадцать", " четырнадцать", " пятнадцать", " шестнадцать",
     " семнадцать", " восемнадцать", " девятнадцать"},
    {{" тысяча", " тысячи", " тысяч"},
     {" миллион", " миллиона", " миллионов"},
     {" миллиард", " миллиарда", " миллиардов"},
     {" триллион", " триллиона", " триллионов"},
     {" квадриллион", " квадриллиона", " квадриллионов"},
     {" квинтиллион", " квинтиллиона", " квинтиллионов"}},
};

// One units column (the printed forms have always read "одна мільйон" and
// "четыри"; kept as they are), and "мільйона" after 2..4.
const Language kUa = {
    {"", " сто", " двісті", " триста", " чотириста", " п'ятсот", " шістсот", " сімсот", " вісімсот", " дев'ятсот"},
    {"", "", " двадцять", " тридцять", " сорок", " п'ятдесят", " шістдесят", " сімдесят", " вісімдесят", " дев'яносто"},
    {"", " одна", " дві", " три", " четыри", " п'ять", " шість", " сім", " вісім", " дев'ять"},
    {"", " одна", " дві", " три", " четыри", " п'ять", " шість", " сім", " вісім", " дев'ять"},
    {" десять", " одинадцять", " дванадцять", " тринадцять", " чотирнадцять", " п'ятнадцять", " шістнадцять",
     " сімнадцять", " вісімнадцять", " дев'ятнадцять"},
    {{" тисяча", " тисячі", " тисяч"},
     {" мільйон", " мільйона", " мільйонів"},
     {" мільярд", " мільярди", " мільярдів"},
     {" трильйон", " трильйони", " трильйонів"},
     {" квадрильйон", " квадрильйони", " квадрильйонів"},
     {" квінтильйон", " квінтильйони", " квінтильйонів"}},
};

QString u8(const char* s) { return QString::fromUtf8(s); }

// Words of one group of three digits; group 0 is the units, 1 the thousands.
QString groupWords(const Language& L, unsigned v, int group) {
  // 215 gives h = 2, t = 1 and u = 5: the teens row supplies fifteen and the units rows are
  // skipped.
  const unsigned h = v / 100, t = v / 10 % 10, u = v % 10;
  QString s = u8(L.hundreds[h]);
  if (t > 1) s += u8(L.tens[t]);
  if (t == 1) {
    s += u8(L.teens[u]);
  } else if (group >= 3 && (u == 1 || u == 2)) {
    // Billions and above are counted in the masculine in both languages.
    s += u8(kRu.unitsMasc[u]);
  } else {
    s += u8(group == 1 ? L.unitsFem[u] : L.unitsMasc[u]);
  }
  // An empty group gets no scale word, so 1000000 does not mention thousands.
  if (group > 0 && v != 0) {
    const Scale& sc = L.scales[group - 1];
    // The test on t keeps 11..14 with the many form: 11000 ends in " тысяч" although its last
    // digit is 1, while 21000 ends in " тысяча".
    if (t != 1 && u == 1)
      s += u8(sc.one);
    else if (t != 1 && u >= 2 && u <= 4)
      s += u8(sc.few);
    else
      s += u8(sc.many);
  }
  return s;
}

QString intToWords(const Language& L, int64_t n) {
  // The magnitude as unsigned, so that the most negative value has words too.
  uint64_t a = n < 0 ? uint64_t(0) - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  // Seven groups hold 21 digits, enough for the largest magnitude, 2^63, which has 19.
  unsigned groups[7];
  for (unsigned& g : groups) {
    g = static_cast<unsigned>(a % 1000);
    a /= 1000;
  }
  // A billion and more replaces the starting blank.
  QString text;
  for (int g = 6; g >= 3; --g)
    if (groups[g] != 0) text += groupWords(L, groups[g], g);
  // With no group from the billions up, this blank precedes the one of the first word: 21 starts
  // with two blanks, 1000000000 with one.
  if (text.isEmpty()) text = QStringLiteral(" ");
  for (int g = 2; g >= 0; --g) text += groupWords(L, groups[g], g);
  return text;
}

// Whole units and two-digit kopecks of |Sum|, the kopecks carried.
void splitSum(double sum, int64_t& whole, int& kop) {
  // NaN and infinity have no defined conversion to an integer, so they are refused before the
  // casts below.
  if (!std::isfinite(sum)) throw std::range_error("SumToWords: the sum is no number");
  const double a = std::fabs(sum);
  // The limit lies just under 2^63 (about 9.223e18), so the whole part fits in int64_t.
  if (a >= 9.2e18) throw std::range_error("SumToWords: the sum is too large");
  // Below 9e13 the amount in kopecks stays under 2^53, where a double still holds every integer
  // exactly.
  if (a < 9e13) {
    const double cents = RoundDigitsDbl(2, RoundDigitsDbl(4, a)) * 100.0;
    // llround removes the binary error left by the product with 100. For 12.996 the count is 1300,
    // and the division yields 13 and 0, so the carry needs no step of its own.
    const auto c = static_cast<int64_t>(std::llround(cents));
    whole = c / 100;
    kop = static_cast<int>(c % 100);
    return;
  }
  // The whole part is cut off first and only the fraction multiplied, because near the upper limit
  // the full amount times 100 would not fit in int64_t.
  whole = static_cast<int64_t>(a);
  kop = static_cast<int>(std::llround((a - static_cast<double>(whole)) * 100.0));
  if (kop >= 100) {
    ++whole;
    kop -= 100;
  }
}

QString moneyWordsTwoDigits(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

const char* const kMonthsRu[12] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                   "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
const char* const kMonthsUa[12] = {"січня", "лютого", "березня", "квітня", "травня",    "червня",
                                   "липня", "серпня", "вересня", "жовтня", "листопаду", "грудня"};

// A month outside 1..12 gives a blank instead of a read past the table, so both tables must keep
// twelve names.
QString monthName(const char* const* names, int32_t month) {
  return month >= 1 && month <= 12 ? u8(names[month - 1]) : QStringLiteral(" ");
}

// Prints the numbers as given without building a date, so day 31 of month 2 comes out unchanged.
QString dmyToWords(const char* const* names, int32_t day, int32_t month, int32_t year) {
  QString prefix;
  // The prefix is joined as text: 5 needs "200" to read 2005, 24 needs "20" to read 2024.
  if (year < 100)
    prefix = year > 80 ? QStringLiteral("19") : (year >= 10 ? QStringLiteral("20") : QStringLiteral("200"));
  return QString::number(day) + QLatin1Char(' ') + monthName(names, month) + QLatin1Char(' ') + prefix +
         QString::number(year) + QStringLiteral(" г.");
}

// Locale identifiers the workstations of this program use.
QLocale localeOfId(int id) {
  struct IdName {
    int id;
    const char* name;
  };
  static const IdName table[] = {
      {1049, "ru_RU"}, {1058, "uk_UA"}, {1059, "be_BY"}, {1087, "kk_KZ"}, {1033, "en_US"}, {2057, "en_GB"},
      {1031, "de_DE"}, {1036, "fr_FR"}, {1045, "pl_PL"}, {1061, "et_EE"}, {1062, "lv_LV"}, {1063, "lt_LT"},
      {1067, "hy_AM"}, {1068, "az_AZ"}, {1079, "ka_GE"}, {1088, "ky_KG"}, {1091, "uz_UZ"}, {1092, "tt_RU"},
      {1064, "tg_TJ"}, {1090, "tk_TM"}, {2073, "ro_MD"}, {1048, "ro_RO"}, {1029, "cs_CZ"}, {1038, "hu_HU"},
  };
  for (const auto& e : table)
    if (e.id == id) return QLocale(QLatin1String(e.name));
  // An identifier outside the table gets the same default as an empty locale name.
  return DateLocale();
}

}  // namespace

QString IntToWordsRu(int64_t N) { return intToWords(kRu, N); }
QString IntToWordsUa(int64_t N) { return intToWords(kUa, N); }

QString UpFirstLetter(const QString& S) {
  int i = 0;
  while (i < S.size() && S[i] == QLatin1Char(' ')) ++i;
  // A text of blanks only becomes empty here, hence the test before its first character is read.
  QString s = S.mid(i);
  // а..я only, as the Windows-1251 codes 224..255 run; ё and Latin letters stay.
  if (!s.isEmpty() && s[0].unicode() >= 0x0430 && s[0].unicode() <= 0x044F) s[0] = QChar(s[0].unicode() - 0x20);
  return s;
}

QString SumToWords(double Sum) {
  int64_t whole;
  int kop;
  splitSum(Sum, whole, kop);
  const Globals& g = globals();
  return UpFirstLetter(IntToWordsRu(whole) + QLatin1Char(' ') + g.StRub + QLatin1Char(' ') + moneyWordsTwoDigits(kop) +
                       QLatin1Char(' ') + g.StKop);
}

QString SumToWordsRub(double Sum) {
  int64_t whole;
  int kop;
  splitSum(Sum, whole, kop);
  // Zero has no word, so 0.05 starts at the currency: "Рублей 05 копеек".
  return UpFirstLetter(IntToWordsRu(whole) + QStringLiteral(" рублей ") + moneyWordsTwoDigits(kop) + QStringLiteral(" копеек"));
}

QString SumToWordsGrn(double Sum) {
  int64_t whole;
  int kop;
  splitSum(Sum, whole, kop);
  // The Ukrainian number words all begin with letters in а..я, so UpFirstLetter capitalises them
  // too.
  return UpFirstLetter(IntToWordsUa(whole) + QStringLiteral(" грн. ") + moneyWordsTwoDigits(kop) + QStringLiteral(" коп."));
}

QString DMYToWords(int32_t Day, int32_t Month, int32_t Year) { return dmyToWords(kMonthsRu, Day, Month, Year); }
QString DMYToWordsUa(int32_t Day, int32_t Month, int32_t Year) { return dmyToWords(kMonthsUa, Day, Month, Year); }

QString DateToWords(TDateTime X) {
  // The range test runs first, so NaN, infinity and huge values never reach toQDate; they print as
  // EmptyDate, like any invalid date.
  QDate d = std::isfinite(X) && std::fabs(X) < 3e6 ? toQDate(X) : QDate();
  if (!d.isValid()) d = toQDate(EmptyDate);
  return QString::number(d.day()) + QLatin1Char(' ') + monthName(kMonthsRu, d.month()) + QLatin1Char(' ') +
         QString::number(d.year()) + QStringLiteral(" г.");
}

QString DMYToWordsLocale(int32_t Day, int32_t Month, int32_t Year, const QString& Locale) {
  const QDate d = toQDate(EncodeDateSafe(Day, Month, Year));
  QLocale loc = DateLocale();
  bool numeric = false;
  const int id = Locale.trimmed().toInt(&numeric);
  // A numeric text is taken as an identifier only; if the table lacks it, it is not tried as a
  // name.
  if (numeric) {
    loc = localeOfId(id);
  } else if (!Locale.trimmed().isEmpty()) {
    const QLocale named(Locale.trimmed());
    // QLocale turns a name it does not know into the C locale, so this test keeps the default for
    // such names.
    if (named.language() != QLocale::C) loc = named;
  }
  return loc.toString(d, QStringLiteral("d MMMM yyyy"));
}

QString DMYPlusDaysToWords(int32_t Day, int32_t Month, int32_t Year, int32_t Days) {
  // The days are added to the date value, not to the day number, so months carry over: 30 January
  // 2024 plus 5 is 4 February.
  const QDate d = toQDate(EncodeDateSafe(Day, Month, Year) + Days);
  return DMYToWords(d.day(), d.month(), d.year());
}

}  // namespace lmw
