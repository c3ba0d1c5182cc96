#pragma once
// std::to_chars(first, last, v, std::chars_format::fixed, decimals), byte
// for byte, with the common case done by the machine's own rounding: the
// exchange files and report texts write millions of amounts, and the
// general exact conversion costs several times the rest of a line. A value
// whose scaled fraction lies near one half (where one rounding of the
// scaling could tip the result), a large value, or more than eight decimals
// goes through the general conversion.
#include <charconv>
#include <cmath>
#include <cstdint>

namespace lmw {

inline std::to_chars_result FixedChars(char* first, char* last, double v, int decimals) {
  static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  if (decimals >= 0 && decimals <= 8 && std::isfinite(v)) {
    // |v| * 10^decimals is rounded once (the power is exact), off by at most
    // 1.2e-7 below 1e9: a fraction farther than 1e-6 from one half rounds
    // as the exact value does.
    const double a = std::fabs(v) * kScale[decimals];
    if (a < 1e9) {
      const double whole = std::floor(a);
      const double frac = a - whole;
      if (std::fabs(frac - 0.5) > 1e-6) {
        uint64_t n = uint64_t(whole) + (frac > 0.5 ? 1 : 0);
        char digits[24];
        int len = 0;
        do {
          digits[len++] = char('0' + n % 10);
          n /= 10;
        } while (n);
        while (len < decimals + 1) digits[len++] = '0';
        const int total = (std::signbit(v) ? 1 : 0) + len + (decimals > 0 ? 1 : 0);
        if (last - first < total) return {last, std::errc::value_too_large};
        char* p = first;
        if (std::signbit(v)) *p++ = '-';
        for (int i = len - 1; i >= 0; --i) {
          *p++ = digits[i];
          if (i == decimals && decimals > 0) *p++ = '.';
        }
        return {p, std::errc()};
      }
    }
  }
  return std::to_chars(first, last, v, std::chars_format::fixed, decimals);
}

}  // namespace lmw
