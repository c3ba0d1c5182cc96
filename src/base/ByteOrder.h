#pragma once
// Sorting by keys of bytes (Windows-1251 names and the like) as memcmp
// orders them, unsigned, without comparing whole keys at every step.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lmw {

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
    size_t c = 0;
    while (c < common && c < b.size() && a[c] == b[c]) ++c;
    common = c;
  }
  struct Item {
    uint64_t head;
    uint32_t at;
  };
  std::vector<Item> items(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string_view k = key(i);
    uint64_t head = 0;
    for (size_t j = 0; j < 8; ++j)
      head = head << 8 | (common + j < k.size() ? static_cast<unsigned char>(k[common + j]) : 0u);
    items[i] = Item{head, uint32_t(i)};
  }
  std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head;
    return key(a.at).substr(common) < key(b.at).substr(common);
  });
  std::vector<uint32_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = items[i].at;
  return out;
}

}  // namespace lmw
