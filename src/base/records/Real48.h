#pragma once
// The 6-byte real of the record files: byte 0 is the exponent with bias 129
// (0 means the value zero), bytes 1..5 hold 39 bits of mantissa little-endian
// with the hidden leading one, and the top bit of byte 5 is the sign.
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace lmw {

double real48ToDouble(const unsigned char* p);
// The same value without a branch, for loops that sum millions of them: a
// zero exponent masks the bits to +0.0, which adds nothing to a sum.
inline double real48ToDoubleFlat(const unsigned char* p) {
  static_assert(std::endian::native == std::endian::little);
  // Two loads put together in registers: a 6-byte copy into one 8-byte
  // word would go through memory and stall the load that follows it.
  uint32_t lo;
  uint16_t hi;
  std::memcpy(&lo, p, 4);
  std::memcpy(&hi, p + 4, 2);
  const uint64_t w = uint64_t(lo) | uint64_t(hi) << 32;  // little-endian: byte 0 is the exponent
  const uint64_t exp = w & 0xFF;
  const uint64_t mant = w >> 8;  // 40 bits, the sign on top
  const uint64_t bits = (mant >> 39) << 63 | (exp + (1023 - 129)) << 52 | (mant & ((uint64_t(1) << 39) - 1)) << 13;
  const uint64_t keep = uint64_t(0) - uint64_t(exp != 0);
  const uint64_t out = bits & keep;
  double v;
  std::memcpy(&v, &out, 8);
  return v;
}
// Rounds to the nearest 6-byte value (ties away from zero). Magnitudes too
// small for the format become zero; too large ones, NaN and infinity throw
// std::range_error: a record is never written with a value it cannot hold.
void doubleToReal48(double v, unsigned char* p);

}  // namespace lmw
