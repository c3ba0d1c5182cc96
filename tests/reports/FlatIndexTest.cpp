// The reports' open-addressing index: keys that share their slots, growth
// past the first size and a key met again keep every value where it was put.
#include <gtest/gtest.h>

#include <cstdint>

#include "reports/framework/FlatIndex.h"

using namespace lmw::reports;

namespace {

// Every key in one of four slots: each lookup walks past its neighbours.
struct FourSlots {
  size_t operator()(uint64_t k) const { return k % 4; }
};

template <class H>
void fillAndCheck(size_t expected, int keys) {
  FlatIndex<uint64_t, int, H> ix(expected);
  for (int i = 0; i < keys; ++i) {
    auto [v, fresh] = ix.emplace(uint64_t(i) * 7, i);
    ASSERT_TRUE(fresh) << i;
    ASSERT_EQ(*v, i);
  }
  EXPECT_EQ(ix.size(), size_t(keys));
  for (int i = 0; i < keys; ++i) {
    // Met again: the first value stays, and the slot can be written.
    auto [v, fresh] = ix.emplace(uint64_t(i) * 7, -1);
    ASSERT_FALSE(fresh) << i;
    ASSERT_EQ(*v, i);
    *v = i + 1;
  }
  for (int i = 0; i < keys; ++i) {
    const int* v = ix.find(uint64_t(i) * 7);
    ASSERT_TRUE(v) << i;
    EXPECT_EQ(*v, i + 1);
    EXPECT_FALSE(ix.find(uint64_t(i) * 7 + 1)) << i;
  }
  ix.clear();
  EXPECT_EQ(ix.size(), 0u);
  EXPECT_FALSE(ix.find(0));
}

}  // namespace

TEST(FlatIndexTest, KeepsEveryKeyThroughCollisionsAndGrowth) {
  fillAndCheck<FourSlots>(0, 300);          // grows many times from its least size
  fillAndCheck<SpreadHash>(4, 100000);      // a report's size from a small guess
  fillAndCheck<SpreadHash>(100000, 1000);   // a generous guess
}
