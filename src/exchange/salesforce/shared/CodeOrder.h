#pragma once
// Goods codes of the sales-force exports: the codes a walk has met, and
// codes put in the order of their decimal texts, as the lists keyed by those
// texts keep them.
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"

namespace lmw::sfa {

// The codes met, by number: a bit each for the usual codes, a set for the
// others (most cards repeat a code already taken).
class CodesMet {
 public:
  bool insert(qint64 code) {
    if (code >= 0 && code < kBits) {
      if (size_t(code) >= bits_.size()) bits_.resize(std::max(size_t(code) + 1, bits_.size() * 2), false);
      if (bits_[size_t(code)]) return false;
      bits_[size_t(code)] = true;
      return true;
    }
    return others_.insert(code).second;
  }

 private:
  static constexpr qint64 kBits = qint64(1) << 26;
  std::vector<bool> bits_;
  std::unordered_set<qint64> others_;
};

// A code's place in the order of its decimal text ("-5" before "0", "1001"
// before "10010" before "1002"): the lists keyed by the code are written in
// the order they had when keyed by its text.
struct CodeTextKey {
  // The sign (negative first), the digits of the magnitude padded on the
  // right to 19, then the length, in one number compared at once.
  unsigned __int128 k;
  explicit CodeTextKey(qint64 c) {
    const uint64_t m = c < 0 ? 0 - uint64_t(c) : uint64_t(c);
    int length = 1;
    for (uint64_t x = m; x >= 10; x /= 10) ++length;
    static constexpr auto kPowers = [] {
      std::array<uint64_t, 20> p{};
      p[0] = 1;
      for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
      return p;
    }();
    const uint64_t digits = length < 19 ? m * kPowers[size_t(19 - length)] : m;
    k = (static_cast<unsigned __int128>(c >= 0) << 100) | (static_cast<unsigned __int128>(digits) << 8) |
        static_cast<unsigned>(length);
  }
  auto operator<=>(const CodeTextKey&) const = default;
};

namespace detail {

// Sorts numbers by their bits from `from` up (no two equal there): two
// stable sorts, the lower 64 of those bits and then the rest (`from` below
// 64), each over the digits in which the numbers differ at all: codes of a
// store differ in a few tens of bits.
inline void sortByCodeBits(std::vector<unsigned __int128>& k, int from) {
  SortByKeyBits(k, [from](const unsigned __int128& x) { return uint64_t(x >> from); });
  SortByKeyBits(k, [from](const unsigned __int128& x) { return uint64_t(x >> (from + 64)); });
}

}  // namespace detail

// The places 0..n-1 of n different codes, codeOf(i) the code at i, in the
// order of the codes' texts.
template <class CodeOf>
std::vector<uint32_t> codeTextOrder(size_t n, CodeOf codeOf) {
  std::vector<uint32_t> order(n);
  // Codes of up to ten digits (a store's): the digits padded on the right
  // to ten places, the length, then the place, in one 63-bit number.
  constexpr qint64 kTen = 10000000000LL;
  bool small = n < (size_t(1) << 24);
  for (size_t i = 0; i < n && small; ++i) small = codeOf(i) >= 0 && codeOf(i) < kTen;
  if (small) {
    static constexpr auto kPowers = [] {
      std::array<uint64_t, 11> p{};
      p[0] = 1;
      for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
      return p;
    }();
    std::vector<uint64_t> k(n);
    for (size_t i = 0; i < n; ++i) {
      const uint64_t c = uint64_t(codeOf(i));
      int length = 1;
      for (uint64_t x = c; x >= 10; x /= 10) ++length;
      k[i] = (c * kPowers[size_t(10 - length)]) << 28 | uint64_t(length) << 24 | i;
    }
    SortByKeyBits(k, [](uint64_t x) { return x; });
    for (size_t j = 0; j < n; ++j) order[j] = uint32_t(k[j] & ((1u << 24) - 1));
    return order;
  }
  // The key uses the bits below 101: the place goes in below it.
  if (n < (size_t(1) << 27)) {
    std::vector<unsigned __int128> k(n);
    for (size_t i = 0; i < n; ++i) k[i] = CodeTextKey(codeOf(i)).k << 27 | i;
    detail::sortByCodeBits(k, 27);
    for (size_t j = 0; j < n; ++j) order[j] = uint32_t(k[j] & ((1u << 27) - 1));
    return order;
  }
  std::vector<std::pair<CodeTextKey, uint32_t>> k;
  k.reserve(n);
  for (size_t i = 0; i < n; ++i) k.push_back({CodeTextKey(codeOf(i)), uint32_t(i)});
  std::sort(k.begin(), k.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t j = 0; j < n; ++j) order[j] = k[j].second;
  return order;
}

}  // namespace lmw::sfa
