#pragma once
// std::to_chars(first, last, v, std::chars_format::fixed, decimals), byte
// for byte, with the common case done by the machine's own rounding: the
// exchange files and report texts write millions of amounts, and the
// general exact conversion costs several times the rest of a line.
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/text/ShortCopy.h"
#include "base/text/SmallPoint.h"

namespace lmw {

namespace fixedchars {
// The digits of steps with d decimals and their point before e; their start.
template <class U>
[[gnu::always_inline]] inline char* StepsBefore(char* e, U steps, int d) {
  char* p = e;
  int k = d;
  for (; k >= 2; k -= 2) {
    p -= 2;
    std::memcpy(p, smallpoint::kPairs + (steps % 100) * 2, 2);
    steps /= 100;
  }
  if (k == 1) {
    *--p = char('0' + steps % 10);
    steps /= 10;
  }
  if (d > 0) *--p = '.';
  return smallpoint::Whole(p, steps);
}
}  // namespace fixedchars

// The text of steps units of 10^-d (d decimals, 0 to 40, at least one digit
// before the point), '-' first when neg: what the fixed notation writes for
// that many steps. Made right to left two digits at a time (in 32 bits for
// most counts), then copied to buf in its length. Returns the end.
inline char* FixedStepsChars(char* buf, unsigned long long steps, int d, bool neg) {
  char t[64];  // 20 digits, 40 decimals' zeros, a point and a sign at most
  char* const e = t + sizeof t;
  char* p = steps <= 0xFFFFFFFFull ? fixedchars::StepsBefore(e, static_cast<unsigned>(steps), d)
                                   : fixedchars::StepsBefore(e, steps, d);
  if (neg) *--p = '-';
  const size_t n = size_t(e - p);
  CopyShortBytes(buf, p, n);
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
