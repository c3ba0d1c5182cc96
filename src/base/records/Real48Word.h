#pragma once
// The 6 bytes of a real as the low bytes of a word, for loops that write
// millions of them: the normal values the format holds, rounded or not, are
// made inline, the rest (too small, too large, not a number) by
// doubleToReal48, so the bytes are always the ones it makes.
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/records/Real48.h"

namespace lmw {

// Byte 0 of the 6 in the word's low byte; the two top bytes are 0.
[[gnu::always_inline]] inline uint64_t real48Word(double v) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  if ((bits << 1) == 0) return 0;  // +0 and -0
  const uint64_t e = (bits >> 52) & 0x7FF;
  // Exponents 1 .. 254 of the format (bias 129 against the double's 1023),
  // with room for a rounding that carries into the next one.
  if (e > 1023 - 129 && e < 1023 + 126) {
    const uint64_t m53 = (bits & ((uint64_t(1) << 52) - 1)) | uint64_t(1) << 52;
    const uint64_t drop = m53 & 0x1FFF;
    uint64_t m = m53 >> 13;
    // Halfway goes to the even neighbour, as doubleToReal48 rounds.
    m += uint64_t(drop > 0x1000 || (drop == 0x1000 && (m & 1)));
    const uint64_t carry = m >> 40;
    m >>= carry;
    const uint64_t mant = (m & ((uint64_t(1) << 39) - 1)) | (bits >> 63) << 39;
    return (e - (1023 - 129) + carry) | mant << 8;
  }
  unsigned char made[8] = {};
  doubleToReal48(v, made);
  uint64_t w = 0;
  std::memcpy(&w, made, 8);
  return w;
}

}  // namespace lmw
