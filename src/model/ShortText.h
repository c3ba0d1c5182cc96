#pragma once
// Small helpers of the row classes: texts as they hold them in their
// short-string fields (the first N characters of the Windows-1251 form, so a
// character the code page lacks reads as "?", one for a pair of UTF-16
// surrogates), the zero test of ratios, named-list names and goods codes.
#include <QString>
#include <cmath>
#include <cstdint>

#include "store/NamedLists.h"

namespace lmw {

QString ShortText(const QString& s, int maxLen = 255);

// A divisor counts as zero at a magnitude of at most 1E-12.
inline bool IsZero12(double x) { return std::fabs(x) <= 1e-12; }
// A / B, or 0 when B counts as zero.
inline double Ratio12(double a, double b) { return IsZero12(b) ? 0.0 : a / b; }

// The name of entry code of a named list as stored; empty outside 1..200.
QString ListEntryName(const TGrupNameList& list, int32_t code);
// A goods number held as a real, cut towards zero; 0 beyond the 32-bit range.
int32_t TruncCode(double x);
// The current date-time of the injectable clock, and its date part.
double NowDateTime();
double TodayDate();

}  // namespace lmw
