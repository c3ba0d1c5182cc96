#pragma once
// A hash of a key's bytes for the program's own in-memory tables, eight
// bytes a step: the keys are short texts looked up by the hundred thousand,
// where the library's byte hash costs a call and a loop a byte.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lmw {

// The seed tells keys apart beyond their bytes (their length, a client's
// code): equal bytes and seed give equal hashes, within one run only.
inline uint64_t HashBytes(const void* key, size_t n, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(key);
  uint64_t h = seed * 0x9E3779B97F4A7C15ull;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (n > 0) {
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
  }
  return h ^ (h >> 29);
}

}  // namespace lmw
