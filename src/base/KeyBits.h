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
inline uint64_t leadingBytesKey(const unsigned char* p, size_t n, size_t from = 0) {
  unsigned char b[8] = {};
  if (n > from) std::memcpy(b, p + from, n - from < 8 ? n - from : 8);
  uint64_t h;
  std::memcpy(&h, b, sizeof h);
  if constexpr (std::endian::native == std::endian::little) h = __builtin_bswap64(h);
  return h;
}

}  // namespace lmw
