#pragma once
// Rounding of money, prices and quantities. Every rounding to a number of
// decimals goes through these procedures, so that a price computed in an
// editor, a report and an export comes out to the same kopeck. Values are the
// store's 6-byte reals: each result is stored through that format before it
// is returned.
#include <bit>
#include <cstdint>

namespace lmw {

namespace rounding {
// StoreReal48 for the values beyond the format's range (NaN and infinity
// too): throws std::range_error.
[[noreturn]] void StoreReal48OutOfRange(double x);
}  // namespace rounding

// The value as the 6-byte format holds it (the nearest value, the even
// neighbour on a tie, as doubleToReal48 writes it). Throws std::range_error
// beyond the format's range, NaN included. Inline: the reports store every
// sum they add through it.
inline double StoreReal48(double x) {
  // The bits of x rounded to the 40 significant bits of the 6-byte format
  // (the even neighbour on a tie, as doubleToReal48 rounds), as
  // real48ToDouble would give back what doubleToReal48 writes: a carry out
  // of the mantissa moves the exponent up by itself. Zero of either sign
  // and magnitudes below the smallest give +0.
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const uint64_t sign = bits & (uint64_t(1) << 63);
  uint64_t mag = bits & ~(uint64_t(1) << 63);
  // NaN and infinity carry past the top exponent (or into the sign bit),
  // which the range test below catches.
  mag = (mag + 0xFFF + ((mag >> 13) & 1)) & ~uint64_t(0x1FFF);
  const uint64_t e = mag >> 52;  // the double's biased exponent
  if (e <= 1023 - 129) return 0.0;
  if (e > 1023 + 126) rounding::StoreReal48OutOfRange(x);
  return std::bit_cast<double>(sign | mag);
}

// X rounded to N decimals (-37..37; a negative N rounds to tens, hundreds …),
// halves away from zero, tolerant of a value a hair below a half in binary
// (1.005 gives 1.01). Throws std::out_of_range for another N and
// std::range_error when the scaled value does not fit a 64-bit integer.
double RoundDigits(int32_t N, double X);
inline double RoundDig(int32_t N, double X) { return RoundDigits(N, X); }
// The whole number of steps |X| takes when rounded to N decimals, where
// double precision decides it (0 <= N <= 22; not near a tie, below 2^52):
// RoundDigits(N, X) is then that many 10^-N, with X's sign. false for the
// values left to the extended path (NaN included).
inline bool RoundDigitsSteps(int32_t N, double X, int64_t& steps) {
  static constexpr double kPow[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (N < 0 || N > 22) return false;
  // A hair over a half; the whole number is certain unless y lies within a
  // few units of its last place of a whole number (all errors of the double
  // and the extended sums are far below that distance).
  const double y = (X < 0 ? -X : X) * kPow[N] + 0.50000001;
  if (!(y < 4503599627370496.0)) return false;
  const auto k = static_cast<int64_t>(y);
  const double frac = y - static_cast<double>(k);  // exact below 2^52
  const double margin = y * 0x1p-49;
  if (!(frac > margin && frac < 1 - margin)) return false;
  steps = k;
  return true;
}
inline double Round2(double X) { return RoundDigits(2, X); }
// The same rounding kept in double precision, for values that are not stored
// in the 6-byte format (sums in words, texts of doubles).
double RoundDigitsDbl(int32_t N, double X);

// Upward roundings; N is clamped to -6..6. A negative X is cut towards zero.
double RoundUp03(int32_t N, double X);    // up when the remainder is >= 0.3 of the last unit
double RoundUp001(int32_t N, double X);   // up when the remainder is >= 0.01 of the last unit
double RoundUpDig(int32_t N, double X);   // up whenever a remainder is left
double RoundUpHalf(int32_t N, double X);  // up to the next half or whole unit

// Price rounding of the editors and goods cards: at most two decimals, the
// economy options choose an upward rounding.
double RoundCen(int32_t N, double Price);

}  // namespace lmw
