#pragma once
// The 6-byte real of the record files: byte 0 is the exponent with bias 129
// (0 means the value zero), bytes 1..5 hold 39 bits of mantissa little-endian
// with the hidden leading one, and the top bit of byte 5 is the sign.
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace lmw {

// The value of the 6 bytes at p. Defined here, inline and constexpr: the
// print forms and reports decode one for each figure of each line, and a
// call costs as much as the decoding. A zero exponent gives +0.0, whatever
// the other bits, with no branch: loops summing millions of them add it.
[[gnu::always_inline]] constexpr double real48ToDouble(const unsigned char* p) {
  static_assert(std::endian::native == std::endian::little);
  uint64_t w = 0;  // little-endian: byte 0 is the exponent
  if (std::is_constant_evaluated()) {
    for (int i = 5; i >= 0; --i) w = w << 8 | p[i];
  } else {
    // Two loads put together in registers: a 6-byte copy into one 8-byte
    // word would go through memory and stall the load that follows it.
    uint32_t lo;
    uint16_t hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + 4, 2);
    w = uint64_t(lo) | uint64_t(hi) << 32;
  }
  const uint64_t exp = w & 0xFF;
  const uint64_t mant = w >> 8;  // 40 bits, the sign on top
  // 1.mantissa * 2^(exp-129) is always a normal double: its bits are put
  // together directly (exponent bias 1023, 39 mantissa bits on top of 52).
  const uint64_t bits = (mant >> 39) << 63 | (exp + (1023 - 129)) << 52 | (mant & ((uint64_t(1) << 39) - 1)) << 13;
  const uint64_t keep = uint64_t(0) - uint64_t(exp != 0);
  return std::bit_cast<double>(bits & keep);
}
// Rounds to the nearest 6-byte value (a value halfway to the even one).
// Magnitudes too small for the format become zero; too large ones, NaN and
// infinity throw std::range_error: a record is never written with a value it cannot hold.
void doubleToReal48(double v, unsigned char* p);

}  // namespace lmw
