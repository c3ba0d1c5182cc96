// A count added to from many threads at once adds up exactly, each
// thread's adds kept apart from the others'.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/SpreadCount.h"

namespace lmw {
namespace {

TEST(SpreadCount, AddsFromThreadsAtOnceSumExactly) {
  // More counts than a thread keeps cells for: the last ones share a cell.
  std::vector<SpreadCount> counts(10);
  constexpr int kThreads = 8, kAdds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kAdds; ++i)
        for (size_t c = 0; c < counts.size(); ++c) counts[c].add(long(c) + (i % 2) * t);
    });
  for (std::thread& t : threads) t.join();
  for (size_t c = 0; c < counts.size(); ++c) {
    long long want = 0;
    for (int t = 0; t < kThreads; ++t) want += (long long)c * kAdds + (long long)t * (kAdds / 2);
    EXPECT_EQ(counts[c].sum(), want) << c;
  }
}

}  // namespace
}  // namespace lmw
