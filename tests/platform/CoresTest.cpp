// The cores work is split by: the process's affinity and its cgroup's
// quota, not the machine's count.
#include <gtest/gtest.h>

#include <sched.h>

#include <thread>

#include "platform/sys/Cores.h"

namespace lmw::sys {
namespace {

TEST(Cores, AQuotaGivesItsCoresRoundedUp) {
  const struct {
    const char* text;
    int cores;
  } cases[] = {
      {"max 100000\n", 0},    {"200000 100000\n", 2}, {"150000 100000", 2}, {"50000 100000\n", 1},
      {"1600000 100000\n", 16}, {"", 0},              {"garbage", 0},       {"100000 0", 0},
      {"-1 100000", 0},         {"100000 100000 1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(coresOfQuota(QByteArray(c.text)), c.cores) << c.text;
}

// Work is split in as many parts as its size asks for, never none and never
// more than the cores: a family that split by its size alone ran four parts
// on a process given one core.
TEST(Cores, PartsAreAsManyAsTheSizeAsksWithinTheCores) {
  const struct {
    long long wanted;
    int cores, parts;
  } cases[] = {
      {0, 8, 1}, {-3, 8, 1}, {1, 8, 1}, {3, 8, 3}, {4, 4, 4}, {4, 1, 1}, {4, 2, 2}, {7, 3, 3},
      {1LL << 40, 16, 16}, {5, 0, 1}, {5, -2, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(partsWithin(c.wanted, c.cores), c.parts) << c.wanted << " on " << c.cores;
  EXPECT_EQ(partsOnCores(1LL << 40), usableCores());
  EXPECT_EQ(partsOnCores(1), 1);
}

// A thread allowed one core counts one, whatever the machine has.
TEST(Cores, AThreadHeldToOneCoreCountsOne) {
  int seen = 0, all = 0, parts = 0;
  std::thread t([&] {
    all = usableCoresNow();
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &set)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    seen = usableCoresNow();
    parts = partsWithin(4, usableCoresNow());
  });
  t.join();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(parts, 1);
  EXPECT_GE(all, 1);
  EXPECT_LE(usableCores(), int(std::max(1u, std::thread::hardware_concurrency())));
}

}  // namespace
}  // namespace lmw::sys
