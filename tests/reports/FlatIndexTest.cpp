// The reports' open-addressing index: keys that share their slots, growth
// past the first size and a key met again keep every value where it was put;
// its form keyed by reals meets keys as == does.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "reports/framework/FlatIndex.h"

using namespace lmw::reports;

namespace {

// Every key in one of four slots: each lookup walks past its neighbours.
struct FourSlots {
  size_t operator()(uint64_t k) const { return k % 4; }
};
// The same with a key never put marking the free slots.
struct FourSlotsFreeKey : FourSlots {
  static constexpr uint64_t kFree = ~uint64_t(0);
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
  fillAndCheck<FourSlotsFreeKey>(0, 300);
  fillAndCheck<SpreadHash>(4, 100000);      // a report's size from a small guess
  fillAndCheck<SpreadHash>(100000, 1000);   // a generous guess
}

// The import's goods-code table: reals compared by ==. Each step puts a code
// (or only looks, with no value) and says what looking it up then gives.
TEST(FlatIndexTest, RealKeysMeetAsEqualRealsDoAndTheFirstValueStays) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min();
  struct Step {
    double code;
    std::optional<double> put;  // the value given, or none: only looked up
    std::optional<double> found;
  };
  const Step steps[] = {
      {0.0, 10, 10},
      {-0.0, 11, 10},  // -0 is 0's key: 0's first value
      {-0.0, std::nullopt, 10},
      {tiny, 12, 12},  // the least real apart from zero
      {-tiny, std::nullopt, std::nullopt},
      {5, 13, 13},
      {5, 14, 13},  // the first of a code wins
      {-5, 15, 15},
      {nan, 16, std::nullopt},  // never kept
      {-nan, std::nullopt, std::nullopt},
      {1e300, 17, 17},
  };
  RealIndex<double> ix;
  // A second fill over the slots kept, its values 100 up: none of the
  // first fill's is left.
  for (int run = 0; run < 2; ++run) {
    ix.start(run == 0 ? 0 : 3);  // 0: grows from its least size
    for (const Step& s : steps) {
      SCOPED_TRACE(testing::Message() << "run " << run << ", code " << s.code);
      if (s.put) ix.tryEmplace(s.code, *s.put + 100 * run);
      const double* v = ix.find(s.code);
      ASSERT_EQ(v != nullptr, s.found.has_value());
      if (v) {
        EXPECT_EQ(*v, *s.found + 100 * run);
      }
    }
    EXPECT_EQ(ix.size(), 5u);  // 0, tiny, 5, -5, 1e300
  }
}
