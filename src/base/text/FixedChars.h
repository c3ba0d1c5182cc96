#pragma once
// std::to_chars(first, last, v, std::chars_format::fixed, decimals), byte
// for byte, with the common case done by the machine's own rounding: the
// exchange files and report texts write millions of amounts, and the
// general exact conversion costs several times the rest of a line.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lmw {

// The text of steps units of 10^-d (d decimals, 0 to 40, at least one digit
// before the point), '-' first when neg: what the fixed notation writes for
// that many steps. Returns the end.
[[gnu::always_inline]] inline char* FixedStepsChars(char* buf, unsigned long long steps, int d, bool neg) {
  // The text is put together from its end (decimals two digits at a time
  // from a table, the point, the whole part, the sign) and copied out at
  // once: a number costs a few stores, not a loop a digit and two copies.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char text[64];  // 40 decimals, the point, 20 digits and the sign at most
  char* const end = text + sizeof text;
  char* s = end;
  auto pair = [&](unsigned r) {
    s -= 2;
    std::memcpy(s, kPairs + 2 * r, 2);
  };
  if (d > 0) {
    int left = d;
    for (; left >= 2; left -= 2, steps /= 100) pair(unsigned(steps % 100));
    if (left) *--s = char('0' + steps % 10), steps /= 10;
    *--s = '.';
  }
  for (; steps >= 100; steps /= 100) pair(unsigned(steps % 100));
  if (steps >= 10)
    pair(unsigned(steps));
  else
    *--s = char('0' + steps);
  if (neg) *--s = '-';
  const size_t n = size_t(end - s);
  // Two overlapping words where it fits them: exactly n bytes written.
  if (n >= 8 && n <= 16) {
    uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, end - 8, 8);
    std::memcpy(buf, &a, 8);
    std::memcpy(buf + n - 8, &b, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, end - 4, 4);
    std::memcpy(buf, &a, 4);
    std::memcpy(buf + n - 4, &b, 4);
  } else {
    std::memcpy(buf, s, n);
  }
  return buf + n;
}

// The text when one product decides it: |v| * 10^d is within half a unit of
// its last place of the exact value, so unless it lies that close to a half
// of a whole number it rounds as the exact binary value does. Returns the
// end (at most 19 bytes written), or nullptr for the values left to the
// general conversion (near ties, beyond 2^52, more than 15 decimals, NaN,
// infinity).
// The steps of 10^-d that the fixed notation of |v| writes, when one
// product decides them (as above); false for the values left to the
// general conversion.
inline bool FixedStepsOf(double v, int d, unsigned long long& steps) {
  static constexpr double kPow[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (d < 0 || d > 15) return false;
  const double y = std::fabs(v) * kPow[d];
  if (!(y < 4503599627370496.0)) return false;
  auto k = static_cast<unsigned long long>(y);
  const double frac = y - static_cast<double>(k);  // exact below 2^52
  if (std::fabs(frac - 0.5) <= y * 0x1p-50) return false;
  if (frac > 0.5) ++k;
  steps = k;
  return true;
}

inline char* FixedCharsFast(char* buf, double v, int d) {
  unsigned long long k;
  return FixedStepsOf(v, d, k) ? FixedStepsChars(buf, k, d, std::signbit(v)) : nullptr;
}

inline std::to_chars_result FixedChars(char* first, char* last, double v, int decimals) {
  if (last - first >= 19)
    if (char* p = FixedCharsFast(first, v, decimals)) return {p, std::errc()};
  return std::to_chars(first, last, v, std::chars_format::fixed, decimals);
}

}  // namespace lmw
