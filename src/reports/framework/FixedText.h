#pragma once
// "%*d" and "%*.*f" of one number without the printf engine: the report
// texts and grids write several for each of tens of thousands of rows. The
// digits are the shortest correctly rounded ones printf gives; a value that
// is no finite number goes through printf itself.
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>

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

// The text to_chars gives v in fixed notation with d decimals, when one
// product decides it: |v| * 10^d is within half a unit of its last place of
// the exact value, so unless it lies that close to a half of a whole number
// it rounds as the exact binary value does. Returns the end, or nullptr for
// the values left to to_chars (ties, beyond 2^52, NaN, infinity).
inline char* fixedCharsFast(char* buf, double v, int d) {
  static constexpr double kPow[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (d < 0 || d > 15) return nullptr;
  const double y = std::fabs(v) * kPow[d];
  if (!(y < 4503599627370496.0)) return nullptr;
  auto k = static_cast<unsigned long long>(y);
  const double frac = y - static_cast<double>(k);  // exact below 2^52
  if (std::fabs(frac - 0.5) <= y * 0x1p-50) return nullptr;
  if (frac > 0.5) ++k;
  char dig[24];
  int n = int(std::to_chars(dig, dig + sizeof dig, k).ptr - dig);
  char* p = buf;
  if (std::signbit(v)) *p++ = '-';
  if (d == 0) {
    for (int i = 0; i < n; ++i) *p++ = dig[i];
    return p;
  }
  if (n <= d) {  // "0." and the decimals' leading zeros
    *p++ = '0';
    *p++ = '.';
    for (int i = n; i < d; ++i) *p++ = '0';
    for (int i = 0; i < n; ++i) *p++ = dig[i];
    return p;
  }
  for (int i = 0; i < n - d; ++i) *p++ = dig[i];
  *p++ = '.';
  for (int i = n - d; i < n; ++i) *p++ = dig[i];
  return p;
}

// to_chars of v in fixed notation with d decimals, by the fast path where
// it decides.
inline std::to_chars_result fixedChars(char* buf, char* end, double v, int d) {
  if (char* p = fixedCharsFast(buf, v, d)) return {p, std::errc()};
  return std::isfinite(v) ? std::to_chars(buf, end, v, std::chars_format::fixed, d)
                          : std::to_chars_result{buf, std::errc::value_too_large};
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

// printf("%*d", width, v) appended to a text being built.
inline void appendInt(QString& s, long long v, int width) {
  char buf[32];
  const int n = int(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
  if (n < width) s.resize(s.size() + (width - n), QLatin1Char(' '));
  s.append(QLatin1StringView(buf, n));
}

}  // namespace lmw::reports
