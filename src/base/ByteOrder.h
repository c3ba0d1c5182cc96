#pragma once
// Sorting by keys of bytes (Windows-1251 names and the like) as memcmp
// orders them, unsigned, without comparing whole keys at every step; and by
// keys packed into 64-bit numbers.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "base/KeyBits.h"

namespace lmw {

// v (fewer than 2^32 items) ordered by key(x), a 64-bit number, those of
// equal keys in their own order: counted out by digits of Bits bits from the
// lowest, passing over the digits in which all keys are alike, so keys that
// differ in a few bits take a pass or two instead of a comparison sort.
template <int Bits = 11, class E, class KeyOf>
void SortByKeyBits(std::vector<E>& v, KeyOf key) {
  static_assert(Bits > 0 && Bits <= 16);
  if (v.size() < 2) return;
  uint64_t any = 0, every = ~uint64_t(0);
  for (const E& x : v) {
    const uint64_t k = key(x);
    any |= k;
    every &= k;
  }
  const uint64_t differ = any ^ every;
  if (differ == 0) return;
  constexpr uint64_t kMask = (uint64_t(1) << Bits) - 1;
  std::vector<E> to(v.size());
  std::vector<uint32_t> at(size_t(kMask) + 1);
  for (int shift = std::countr_zero(differ); shift < 64; shift += Bits) {
    if (((differ >> shift) & kMask) == 0) continue;
    std::fill(at.begin(), at.end(), 0);
    for (const E& x : v) ++at[size_t((uint64_t(key(x)) >> shift) & kMask)];
    uint32_t sum = 0;
    for (uint32_t& c : at) sum += std::exchange(c, sum);
    for (const E& x : v) to[at[size_t((uint64_t(key(x)) >> shift) & kMask)]++] = x;
    v.swap(to);
  }
}

// The numbers 0..n-1 ordered by key(i) (a std::string_view) as unsigned
// bytes, those of equal keys in their own order. The bytes every key begins
// with decide nothing; the eight after them, read as one number (zeros past
// a key's end), order the keys wherever they differ, and equal numbers (a
// zero byte may pad or be the key's own) compare the keys from there.
template <class KeyOf>
std::vector<uint32_t> OrderByBytes(size_t n, KeyOf key) {
  size_t common = n ? key(0).size() : 0;
  for (size_t i = 1; i < n && common; ++i) {
    const std::string_view a = key(0), b = key(i);
    const size_t most = std::min(common, b.size());
    // Eight bytes at a time where both keys hold as many (even past the
    // common part, which the count is then cut to): the first that differs
    // is the lowest set byte of the words' difference as they lie in memory.
    size_t c = 0;
    while (c < most) {
      if (a.size() - c < 8 || b.size() - c < 8) {
        while (c < most && a[c] == b[c]) ++c;
        break;
      }
      uint64_t x, y;
      std::memcpy(&x, a.data() + c, 8);
      std::memcpy(&y, b.data() + c, 8);
      if (x != y) {
        const uint64_t d = x ^ y;
        c += size_t(std::endian::native == std::endian::little ? std::countr_zero(d) : std::countl_zero(d)) / 8;
        break;
      }
      c += 8;
    }
    common = std::min(c, most);
  }
  struct Item {
    uint64_t head;
    uint32_t at;
  };
  std::vector<Item> items(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string_view k = key(i);
    items[i] = Item{leadingBytesKey(reinterpret_cast<const unsigned char*>(k.data()), k.size(), common), uint32_t(i)};
  }
  // Counted out by the numbers, which keeps equal ones in their order; then
  // each run of equal numbers ordered by the rest of its keys.
  SortByKeyBits(items, [](const Item& x) { return x.head; });
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && items[j].head == items[i].head) ++j;
    if (j - i > 1)
      std::stable_sort(items.begin() + std::ptrdiff_t(i), items.begin() + std::ptrdiff_t(j),
                       [&](const Item& a, const Item& b) { return key(a.at).substr(common) < key(b.at).substr(common); });
    i = j;
  }
  std::vector<uint32_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = items[i].at;
  return out;
}

}  // namespace lmw
