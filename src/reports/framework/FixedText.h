#pragma once
// "%*d" and "%*.*f" of one number without the printf engine: the report
// texts and grids write several for each of tens of thousands of rows. The
// digits are the shortest correctly rounded ones printf gives; a value that
// is no finite number goes through printf itself.
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/text/FixedChars.h"
#include "base/text/SmallPoint.h"

namespace lmw::reports {

inline QString padAscii(const char* buf, int n, int width, char lead) {
  const int pad = std::max(width - n, 0);
  const int total = pad + n + (lead ? 1 : 0);
  QString out(total, Qt::Uninitialized);
  QChar* p = out.data();
  int k = 0;
  if (lead) p[k++] = QLatin1Char(lead);
  for (int i = 0; i < pad; ++i) p[k++] = QLatin1Char(' ');
  for (int i = 0; i < n; ++i) p[k++] = QLatin1Char(buf[i]);
  return out;
}

// printf("%*d", width, v), after the lead character when one is given.
inline QString intText(long long v, int width, char lead = 0) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return padAscii(buf, int(r.ptr - buf), width, lead);
}

// to_chars of v in fixed notation with d decimals (the shared fast path);
// a value that is no finite number is left to printf.
inline std::to_chars_result fixedChars(char* buf, char* end, double v, int d) {
  return std::isfinite(v) ? FixedChars(buf, end, v, d) : std::to_chars_result{buf, std::errc::value_too_large};
}

// printf("%*.*f", width, decimals, v), after the lead character when given.
inline QString fixedText(double v, int width, int decimals, char lead = 0) {
  char buf[400];
  const auto r = fixedChars(buf, buf + sizeof buf, v, decimals);
  if (r.ec != std::errc()) {
    const QString s = QString::asprintf("%*.*f", width, decimals, v);
    return lead ? QLatin1Char(lead) + s : s;
  }
  return padAscii(buf, int(r.ptr - buf), width, lead);
}

// The same appended to a text being built, without a text of its own.
inline void appendFixed(QString& s, double v, int width, int decimals) {
  char buf[400];
  const auto r = fixedChars(buf, buf + sizeof buf, v, decimals);
  if (r.ec != std::errc()) {
    s += QString::asprintf("%*.*f", width, decimals, v);
    return;
  }
  const int n = int(r.ptr - buf);
  const int pad = std::max(width - n, 0);
  const qsizetype at = s.size();
  s.resize(at + pad + n);
  QChar* p = s.data() + at;
  for (int i = 0; i < pad; ++i) p[i] = QLatin1Char(' ');
  for (int i = 0; i < n; ++i) p[pad + i] = QLatin1Char(buf[i]);
}

// The same written at out, which has room for width + 400 units (a finite
// double's "%f" is at most 309 digits and 4 more, besides the decimals):
// for a line built in place of units before it is made a text. Returns the
// end of what was written.
inline char16_t* fixedUnits(char16_t* out, double v, int width, int decimals) {
  // The common case made right-aligned in a block of blanks, two digits at
  // a time, and copied out in one fixed move: a print writes hundreds of
  // thousands of them, and a unit at a time cost most of a line.
  if (unsigned long long k; width <= 32 && FixedStepsOf(v, decimals, k)) {
    // Units 16..80 blank; the text ends at unit 48, so that a copy of 32
    // units from its start (at 16 at the least) stays within the block.
    static constexpr char16_t kBlanks[64] = {
        u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ',
        u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ',
        u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ',
        u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' '};
    char16_t t[80];
    std::memcpy(t + 16, kBlanks, sizeof kBlanks);
    char16_t* const e = t + 48;
    char16_t* p = smallpoint::DecimalsBefore(e, k, decimals);
    if (decimals > 0) *--p = u'.';
    p = smallpoint::Whole(p, k);  // at most 16 digits: k is below 2^52
    if (std::signbit(v)) *--p = u'-';
    const int n = std::max(int(e - p), width);
    std::memcpy(out, e - n, 32 * sizeof(char16_t));
    return out + n;
  }
  char buf[400];
  const auto r = fixedChars(buf, buf + sizeof buf, v, decimals);
  if (r.ec != std::errc()) {
    const QString t = QString::asprintf("%*.*f", width, decimals, v);
    return std::copy_n(reinterpret_cast<const char16_t*>(t.utf16()), t.size(), out);
  }
  const int n = int(r.ptr - buf);
  for (int i = n; i < width; ++i) *out++ = u' ';
  for (int i = 0; i < n; ++i) *out++ = char16_t(buf[i]);
  return out;
}

// printf("%*d", width, v) written at out (room for width + 20 units).
inline char16_t* intUnits(char16_t* out, long long v, int width) {
  char buf[32];
  const int n = int(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
  for (int i = n; i < width; ++i) *out++ = u' ';
  for (int i = 0; i < n; ++i) *out++ = char16_t(buf[i]);
  return out;
}

// printf("%*d", width, v) appended to a text being built.
inline void appendInt(QString& s, long long v, int width) {
  char buf[32];
  const int n = int(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
  if (n < width) s.resize(s.size() + (width - n), QLatin1Char(' '));
  s.append(QLatin1StringView(buf, n));
}

}  // namespace lmw::reports
