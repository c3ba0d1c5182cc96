#pragma once
// Amounts and dates in words for printed documents ("Двадцать один руб.
// 05 коп.", "5 марта 2024 г."). Every word carries its own leading blank, so
// words join by plain concatenation.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

// Words of |N|. Below a billion the text begins with two blanks (a starting
// blank and the blank of the first word); 0 gives a single blank.
QString IntToWordsRu(int64_t N);
// Ukrainian words; hryvnias are counted in the feminine (21 is "двадцять
// одна", 1000000 "одна мільйон").
QString IntToWordsUa(int64_t N);
// Leading blanks removed, a first Russian lower-case letter made upper-case.
QString UpFirstLetter(const QString& S);

// Whole roubles in words, the currency names of the settings and the kopecks
// in two digits: "Двадцать один руб. 05 коп.". The sign is dropped; kopecks
// are rounded half away from zero and carried into the whole part (12.996 is
// 13 roubles 00 kopecks). Throws std::range_error for a whole part beyond a
// 64-bit integer.
QString SumToWords(double Sum);
QString SumToWordsRub(double Sum);  // "... рублей 05 копеек"
QString SumToWordsGrn(double Sum);  // Ukrainian words, "... грн. 05 коп."

// "5 марта 2024 г."; a two-digit year gets its century (81..99 -> 19..,
// 10..80 -> 20.., 0..9 -> 200.).
QString DMYToWords(int32_t Day, int32_t Month, int32_t Year);
QString DMYToWordsUa(int32_t Day, int32_t Month, int32_t Year);
QString DateToWords(TDateTime X);
// "d MMMM yyyy" in a locale given by name ("uk-UA"), by numeric identifier
// ("1058") or, when empty or unknown, in Russian.
QString DMYToWordsLocale(int32_t Day, int32_t Month, int32_t Year, const QString& Locale);
// The date Days days later, in words (payment due dates).
QString DMYPlusDaysToWords(int32_t Day, int32_t Month, int32_t Year, int32_t Days);

}  // namespace lmw
