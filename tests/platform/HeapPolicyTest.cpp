#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/sys/HeapPolicy.h"

using namespace lmw;

namespace {

long minorFaults() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// A run's block: taken, every page written (through volatile, so that the
// block cannot be left out), freed.
void runWithBlock(size_t n) {
  auto* p = static_cast<volatile char*>(std::malloc(n));
  ASSERT_NE(p, nullptr);
  for (size_t i = 0; i < n; i += 4096) p[i] = char(i);
  std::free(const_cast<char*>(p));
}

}  // namespace

TEST(HeapPolicy, ASecondRunTakesTheFirstRunsFreedBlockWithoutFreshPages) {
  sys::KeepFreedMemoryForReuse();
  // Of each size: a block the library alone would map afresh at the first
  // run and take fresh heap pages for at the second.
  for (size_t n : {size_t(3) << 20, size_t(20) << 20, sys::kHeapMappedFrom - (size_t(1) << 20)}) {
    runWithBlock(n);
    const long before = minorFaults();
    runWithBlock(n);
    EXPECT_LT(minorFaults() - before, 32) << n;
  }
}

TEST(HeapPolicy, GivingBackReturnsTheFreePagesAndLeavesTheBlocksInUse) {
  sys::KeepFreedMemoryForReuse();
  constexpr size_t kBlock = 4096, kCount = 12000;  // about 48 MB in small blocks
  std::vector<char*> blocks;
  blocks.reserve(kCount);
  for (size_t i = 0; i < kCount; ++i) {
    auto* p = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(p, nullptr);
    for (size_t j = 0; j < kBlock; j += 512) p[j] = char(i + j);
    blocks.push_back(p);
  }
  // One block in the middle stays in use, with its bytes.
  char* kept = blocks[kCount / 2];
  for (size_t i = 0; i < kCount; ++i)
    if (blocks[i] != kept) std::free(blocks[i]);
  const size_t before = sys::ResidentBytes();
  EXPECT_TRUE(sys::GiveBackFreedMemory());
  EXPECT_GT(before, sys::ResidentBytes() + (size_t(32) << 20));
  for (size_t j = 0; j < kBlock; j += 512) EXPECT_EQ(kept[j], char(kCount / 2 + j)) << j;
  std::free(kept);
}

TEST(HeapPolicy, AGiveBackOnGrowthWaitsUntilTheProcessHasGrownByThatMuch) {
  sys::KeepFreedMemoryForReuse();
  sys::GiveBackFreedMemory();
  constexpr size_t kGrowth = size_t(16) << 20;
  // A few megabytes freed: under the growth asked for, kept.
  std::vector<char*> blocks;
  for (int i = 0; i < 1000; ++i) {
    blocks.push_back(static_cast<char*>(std::malloc(4096)));
    blocks.back()[0] = char(i);
  }
  for (char* p : blocks) std::free(p);
  EXPECT_FALSE(sys::GiveBackFreedMemory(kGrowth));
  // Forty more: given back.
  blocks.clear();
  for (int i = 0; i < 10000; ++i) {
    blocks.push_back(static_cast<char*>(std::malloc(4096)));
    for (int j = 0; j < 4096; j += 512) blocks.back()[j] = char(i);
  }
  for (char* p : blocks) std::free(p);
  const size_t before = sys::ResidentBytes();
  EXPECT_TRUE(sys::GiveBackFreedMemory(kGrowth));
  EXPECT_GT(before, sys::ResidentBytes() + (size_t(24) << 20));
}
