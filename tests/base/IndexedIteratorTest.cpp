// A list whose items are made when asked for walks like any random-access
// range: the algorithms that go by the iterator's kind compile and find.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "base/IndexedIterator.h"

namespace lmw {
namespace {

struct Squares {
  size_t n = 0;
  int operator[](size_t i) const { return int(i * i); }
  using const_iterator = IndexedIterator<Squares, int>;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, n}; }
};

static_assert(std::random_access_iterator<Squares::const_iterator>);

TEST(IndexedIterator, WalksEveryWayARandomAccessIteratorDoes) {
  const Squares sq{10};
  auto it = sq.begin();
  EXPECT_EQ(it[3], 9);
  EXPECT_EQ(*(2 + it), 4);
  EXPECT_EQ(*(sq.end() - 1), 81);
  EXPECT_EQ(sq.end() - sq.begin(), 10);
  EXPECT_LT(sq.begin(), sq.end());
  auto back = sq.end();
  back--;
  EXPECT_EQ(*back--, 81);
  EXPECT_EQ(*back, 64);
  it += 5;
  it -= 2;
  EXPECT_EQ(*it, 9);
  EXPECT_EQ(*std::lower_bound(sq.begin(), sq.end(), 50), 64);
  EXPECT_EQ(std::distance(sq.begin(), std::find(sq.begin(), sq.end(), 49)), 7);
  EXPECT_EQ(*std::prev(std::ranges::upper_bound(sq, 16)), 16);
}

}  // namespace
}  // namespace lmw
