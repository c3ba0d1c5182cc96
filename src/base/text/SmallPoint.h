#pragma once
// The point text of the numbers an exchange file is mostly made of (a
// quantity, a price, a sum: a few decimals, not ten digits in all), made in
// 32-bit steps with its rounding decided in double precision. The same text
// NumPointInto gives; the other values are left to it.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/Rounding.h"

namespace lmw::smallpoint {

inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The text is made right-aligned before t + kEnd; a block of 16 bytes from
// its start stays within kRoom.
inline constexpr int kEnd = 32;
inline constexpr int kRoom = kEnd + 16;

// The digits of k before p (one at least), two at a time; their start.
template <class U>
[[gnu::always_inline]] inline char* Whole(char* p, U k) {
  while (k >= 100) {
    p -= 2;
    std::memcpy(p, kPairs + (k % 100) * 2, 2);
    k /= 100;
  }
  if (k >= 10) {
    p -= 2;
    std::memcpy(p, kPairs + k * 2, 2);
  } else {
    *--p = char('0' + k);
  }
  return p;
}

// The D decimals of k (taken off it) before p, with their point.
template <int D>
[[gnu::always_inline]] inline char* Decimals(char* p, uint32_t& k) {
  if constexpr (D >= 2) {
    p -= 2;
    std::memcpy(p, kPairs + (k % 100) * 2, 2);
    k /= 100;
    return Decimals<D - 2>(p, k);
  } else if constexpr (D == 1) {
    *--p = char('0' + k % 10);
    k /= 10;
    *--p = '.';
    return p;
  } else {
    *--p = '.';
    return p;
  }
}

// "[-]whole[.decimals]" of X with D decimals, rounded half away from zero
// as RoundDigits rounds: its start in t (its end at t + kEnd, at most 12
// bytes), or nullptr unless D is 0..6 and |X| * 10^D is below 2^32 and
// double precision decides the rounding.
[[gnu::always_inline]] inline const char* Text(char (&t)[kRoom], int D, double X) {
  static constexpr double kPow[7] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  if (static_cast<unsigned>(D) > 6) return nullptr;
  const double a = X < 0 ? -X : X;
  if (!(a * kPow[D] < 4294967295.0)) return nullptr;  // NaN too
  int64_t steps = 0;
  if (!RoundDigitsSteps(D, a, steps)) return nullptr;
  auto k = static_cast<uint32_t>(steps);
  char* p = t + kEnd;
  // Each count of decimals its own unrolled steps.
  switch (D) {
    case 1: p = Decimals<1>(p, k); break;
    case 2: p = Decimals<2>(p, k); break;
    case 3: p = Decimals<3>(p, k); break;
    case 4: p = Decimals<4>(p, k); break;
    case 5: p = Decimals<5>(p, k); break;
    case 6: p = Decimals<6>(p, k); break;
    default: break;
  }
  p = Whole(p, k);
  if (std::signbit(X) && steps != 0) *--p = '-';  // no "-0.00"
  return p;
}

// The text of FmtNumPoint(W, D, X) into out as one block of 16 bytes (out
// has room for them), and its length; -1, with out's bytes undefined, for
// the values Text leaves and for a text narrower than W.
[[gnu::always_inline]] inline int Into16(char* out, int W, int D, double X) {
  char t[kRoom];
  const char* const p = Text(t, D, X);
  if (!p) return -1;
  const int len = int(t + kEnd - p);
  if (len < W) return -1;
  std::memcpy(out, p, 16);
  return len;
}

}  // namespace lmw::smallpoint
