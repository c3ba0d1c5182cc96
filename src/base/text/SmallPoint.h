#pragma once
// The point text of the numbers an exchange file is mostly made of (a
// quantity, a price, a sum: up to nine decimals, below 2^50 of their last
// unit), its rounding decided in double precision, most of them made in
// 32-bit steps. The same text
// NumPointInto and FmtNumPointInto give; the other values are left to them.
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

// The two digits of v (below 100) at p.
template <class C>
[[gnu::always_inline]] inline void PairAt(C* p, unsigned v) {
  if constexpr (sizeof(C) == 1) {
    std::memcpy(p, kPairs + v * 2, 2);
  } else {
    p[0] = C(kPairs[v * 2]);
    p[1] = C(kPairs[v * 2 + 1]);
  }
}

// The digits of k before p (one at least), two at a time; their start. C
// is char for bytes or char16_t for a text's units.
template <class C, class U>
[[gnu::always_inline]] inline C* Whole(C* p, U k) {
  while (k >= 100) {
    p -= 2;
    PairAt(p, unsigned(k % 100));
    k /= 100;
  }
  if (k >= 10) {
    p -= 2;
    PairAt(p, unsigned(k));
  } else {
    *--p = C('0' + k);
  }
  return p;
}

// The d decimals of k (taken off it) before p, two at a time with their
// leading zeros, no point; their start.
template <class C, class U>
[[gnu::always_inline]] inline C* DecimalsBefore(C* p, U& k, int d) {
  for (; d >= 2; d -= 2) {
    p -= 2;
    PairAt(p, unsigned(k % 100));
    k /= 100;
  }
  if (d == 1) {
    *--p = C('0' + k % 10);
    k /= 10;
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

// The digits of s steps of 10^-D before p, with their point: in 32-bit
// steps below 2^32 steps, else the decimals split off once.
template <int D>
[[gnu::always_inline]] inline char* Units(char* p, uint64_t s) {
  static constexpr uint32_t kTen[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  if (s <= UINT32_MAX) {
    auto k = static_cast<uint32_t>(s);
    if constexpr (D > 0) p = Decimals<D>(p, k);
    return Whole(p, k);
  }
  if constexpr (D > 0) {
    auto k = static_cast<uint32_t>(s % kTen[D]);
    p = Decimals<D>(p, k);
  }
  return Whole(p, s / kTen[D]);
}

// std::to_chars(out, out + 24, v) of a whole number, and its end: the
// digits made two at a time (in 32 bits where they fit), then one block of
// 24 bytes copied, so room for 24 bytes at out is needed whatever v's
// length. The library's own first counts the digits, a loop of its own.
[[gnu::always_inline]] inline char* WholeInto(char* out, int64_t v) {
  char t[48];
  char* const e = t + 24;
  const uint64_t u = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
  char* p = u <= UINT32_MAX ? Whole(e, static_cast<uint32_t>(u)) : Whole(e, u);
  if (v < 0) *--p = '-';
  std::memcpy(out, p, 24);  // within t: p is at least 3 bytes in
  return out + (e - p);
}

// "[-]whole[.decimals]" of X with D decimals, rounded half away from zero
// as RoundDigits rounds: its start in t (its end at t + kEnd, at most 18
// bytes), or nullptr unless D is 0..9, double precision decides the
// rounding and |X| is below 2^50 steps of 10^-D. Below 2^50 the steps are
// the units the extended path would take back through 10^-D and 10^D.
[[gnu::always_inline]] inline const char* Text(char (&t)[kRoom], int D, double X) {
  if (static_cast<unsigned>(D) > 9) return nullptr;
  int64_t steps = 0;
  if (!RoundDigitsSteps(D, X, steps) || steps >= (int64_t(1) << 50)) return nullptr;  // NaN too
  const auto s = static_cast<uint64_t>(steps);
  char* p = t + kEnd;
  // Each count of decimals its own unrolled steps.
  switch (D) {
    case 0: p = Units<0>(p, s); break;
    case 1: p = Units<1>(p, s); break;
    case 2: p = Units<2>(p, s); break;
    case 3: p = Units<3>(p, s); break;
    case 4: p = Units<4>(p, s); break;
    case 5: p = Units<5>(p, s); break;
    case 6: p = Units<6>(p, s); break;
    case 7: p = Units<7>(p, s); break;
    case 8: p = Units<8>(p, s); break;
    default: p = Units<9>(p, s); break;
  }
  if (std::signbit(X) && steps != 0) *--p = '-';  // no "-0.00"
  return p;
}

// FmtNumPointInto(out, W, D, X) once Text gave p (its start in t, len its
// length) or nullptr: a padded text, or the values Text leaves. Defined
// with the other number texts.
int IntoAfterText(char* out, int W, int D, double X, const char* p, int len);

// The text of FmtNumPointInto(out, W, D, X) and its length (-1 as there),
// for the writers whose room at out holds 160 bytes: most figures go in as
// a block or two of 16 bytes without a call, so some bytes after the text
// may be overwritten.
[[gnu::always_inline]] inline int Into(char* out, int W, int D, double X) {
  char t[kRoom];
  const char* const p = Text(t, D, X);
  const int len = p ? int(t + kEnd - p) : -1;
  if (p && len >= W) {
    std::memcpy(out, p, 16);
    if (len > 16) std::memcpy(out + 16, p + 16, 16);  // within t: p is at least 14 bytes in
    return len;
  }
  return IntoAfterText(out, W, D, X, p, len);
}

}  // namespace lmw::smallpoint
