#pragma once
// std::to_chars(first, last, v, std::chars_format::fixed, decimals), byte
// for byte, with the common case done by the machine's own rounding: the
// exchange files and report texts write millions of amounts, and the
// general exact conversion costs several times the rest of a line.
#include <charconv>
#include <cmath>

namespace lmw {

// The text when one product decides it: |v| * 10^d is within half a unit of
// its last place of the exact value, so unless it lies that close to a half
// of a whole number it rounds as the exact binary value does. Returns the
// end (at most 19 bytes written), or nullptr for the values left to the
// general conversion (near ties, beyond 2^52, more than 15 decimals, NaN,
// infinity).
inline char* FixedCharsFast(char* buf, double v, int d) {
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
  const int n = int(std::to_chars(dig, dig + sizeof dig, k).ptr - dig);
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

inline std::to_chars_result FixedChars(char* first, char* last, double v, int decimals) {
  if (last - first >= 19)
    if (char* p = FixedCharsFast(first, v, decimals)) return {p, std::errc()};
  return std::to_chars(first, last, v, std::chars_format::fixed, decimals);
}

}  // namespace lmw
