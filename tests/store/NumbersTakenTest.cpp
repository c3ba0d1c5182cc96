// The numbers a journal's load has listed: each taken once, the small ones
// a store gives and the far ones alike, forgotten by clear() without giving
// up the memory, so that a reload asks the heap for nothing to list them.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "store/index/NumbersTaken.h"
#include "support/HeapCount.h"

namespace lmw::test {
namespace {

TEST(NumbersTaken, EachNumberIsTakenOnceAndClearForgetsThem) {
  // Word edges of the bits, the last number with a bit and the first
  // without one, the far ends.
  const int32_t numbers[] = {0, 1, 63, 64, 65, (1 << 22) - 1, 1 << 22, (1 << 22) + 64,
                             std::numeric_limits<int32_t>::max(), -1, std::numeric_limits<int32_t>::min()};
  NumbersTaken t;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (int32_t n : numbers) EXPECT_TRUE(t.take(n)) << n;
    for (int32_t n : numbers) EXPECT_FALSE(t.take(n)) << n;
    // Their neighbours stay free.
    for (int32_t n : {2, 62, 66, (1 << 22) - 2, (1 << 22) + 1}) {
      EXPECT_TRUE(t.take(n)) << n;
      EXPECT_FALSE(t.take(n)) << n;
    }
    t.clear();
  }
}

TEST(NumbersTaken, ASecondListOfTheSameNumbersAsksTheHeapForNothing) {
  NumbersTaken t;
  for (int32_t n = 1; n <= 100000; ++n) t.take(n);
  t.clear();
  const long blocks = heap::blocksOf([&] {
    for (int32_t n = 1; n <= 100000; ++n) ASSERT_TRUE(t.take(n));
  });
  EXPECT_EQ(blocks, 0);
}

}  // namespace
}  // namespace lmw::test
