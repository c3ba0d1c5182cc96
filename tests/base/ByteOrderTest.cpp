// The sort by 64-bit keys against the standard stable sort, on keys whose
// differing bits sit low, high, across digit borders or nowhere, with many
// equal keys whose items must keep their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"

namespace lmw::test {

namespace {

using Item = std::pair<uint64_t, uint32_t>;  // key, place

template <int Bits>
void expectSortedAsStable(std::vector<Item> v, const char* what) {
  std::vector<Item> want = v;
  std::stable_sort(want.begin(), want.end(), [](const Item& a, const Item& b) { return a.first < b.first; });
  SortByKeyBits<Bits>(v, [](const Item& x) { return x.first; });
  ASSERT_EQ(v.size(), want.size()) << what;
  for (size_t i = 0; i < v.size(); ++i) {
    ASSERT_EQ(v[i], want[i]) << what << " bits " << Bits << " at " << i;
  }
}

}  // namespace

TEST(SortByKeyBits, OrdersAsAStableSortWhereverTheKeysDiffer) {
  std::mt19937_64 rnd(20270101);
  const struct {
    const char* what;
    size_t n;
    uint64_t mask;  // the bits a key may have besides base
    uint64_t base;
  } cases[] = {
      {"none", 0, 0, 0},
      {"one", 1, ~0ull, 0},
      {"all alike", 500, 0, 0x1234567890abcdefull},
      {"the top bit only", 500, 1ull << 63, 0},
      {"the lowest bit only", 500, 1, 0xff00},
      {"three low bits: many equal", 3000, 7, 0},
      {"across the 11- and 13-bit borders", 3000, 0x7ffull << 8, 0},
      {"high bits apart", 3000, 0xf000000000000f00ull, 1ull << 40},
      {"every bit", 5000, ~0ull, 0},
      {"a few values over all bits", 5000, 0, 0},  // filled below
  };
  for (const auto& c : cases) {
    std::vector<Item> v(c.n);
    static const uint64_t few[] = {0, ~0ull, 1ull << 63, 12345, (1ull << 63) - 1};
    for (size_t i = 0; i < c.n; ++i) {
      const uint64_t k = c.n == 5000 && c.mask == 0 ? few[rnd() % 5] : c.base | (rnd() & c.mask);
      v[i] = {k, uint32_t(i)};
    }
    expectSortedAsStable<11>(v, c.what);
    expectSortedAsStable<13>(v, c.what);
    expectSortedAsStable<16>(v, c.what);
  }
}

}  // namespace lmw::test
