#pragma once
// Keys of the program's own hash tables and sorts as 64-bit words: a real's
// bits, a spread of a word's bits over the whole word, and the leading bytes
// of a text.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lmw {

// The bits of a real as a key: -0 and 0 compare equal, so they are one key
// (their bits differ in the sign alone). A NaN keeps its bits; a table whose
// keys stand for reals compared by == keeps NaNs out itself.
inline uint64_t realKeyBits(double v) { return std::bit_cast<uint64_t>(v + 0.0); }

// splitmix64: integer keys and the bits of reals differ in few bits.
inline uint64_t spreadBits(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Bytes from + 0 .. + 7 of the n bytes at p, zero past them, read as one
// big-endian number: two texts whose such numbers differ order as them,
// byte by byte unsigned, so a sort compares most texts as two numbers.
// Fewer than eight bytes are read as two overlapping loads (their common
// bytes fall on the same places), not copied into a zeroed word first: a
// word read back from stores of other sizes waits for them to drain.
inline uint64_t leadingBytesKey(const unsigned char* p, size_t n, size_t from = 0) {
  if (n <= from) return 0;
  const unsigned char* s = p + from;
  const size_t r = n - from;
  const auto big = [](auto v) {
    if constexpr (std::endian::native == std::endian::little) {
      if constexpr (sizeof v == 8) return uint64_t(__builtin_bswap64(v));
      if constexpr (sizeof v == 4) return uint64_t(__builtin_bswap32(v));
      if constexpr (sizeof v == 2) return uint64_t(__builtin_bswap16(v));
    } else {
      return uint64_t(v);
    }
  };
  if (r >= 8) {
    uint64_t h;
    std::memcpy(&h, s, 8);
    return big(h);
  }
  if (r >= 4) {
    uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + r - 4, 4);
    return big(a) << 32 | big(b) << (64 - 8 * r);
  }
  if (r >= 2) {
    uint16_t a, b;
    std::memcpy(&a, s, 2);
    std::memcpy(&b, s + r - 2, 2);
    return big(a) << 48 | big(b) << (64 - 8 * r);
  }
  return uint64_t(s[0]) << 56;
}

}  // namespace lmw
