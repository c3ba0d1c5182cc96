#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/sys/LargeBlocks.h"

using namespace lmw;

namespace {

// Whether every page of [p, p + n) is mapped in this process: mincore
// answers ENOMEM for a range with a page outside any mapping.
bool mapped(const void* p, size_t n) {
  const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
  const uintptr_t from = reinterpret_cast<uintptr_t>(p) & ~(page - 1);
  const size_t len = size_t(reinterpret_cast<uintptr_t>(p) + n - from);
  std::vector<unsigned char> v((len + page - 1) / page);
  return ::mincore(reinterpret_cast<void*>(from), len, v.data()) == 0 || errno != ENOMEM;
}

TEST(LargeBlocks, ALargeBlockStartsOnAHugePageHoldsItsBytesAndIsGivenBackWhole) {
  const size_t n = (size_t(40) << 20) + 12345;  // over the heap's own mapping size, not a whole number of pages
  const void* at = nullptr;
  {
    sys::LargeBlock b(n);
    ASSERT_NE(b.data(), nullptr);
    EXPECT_EQ(b.size(), n);
    at = b.data();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(at) % (uintptr_t(2) << 20), 0u);
    unsigned char* p = static_cast<unsigned char*>(b.data());
    for (size_t i = 0; i < n; i += 4093) p[i] = uint8_t(i);
    p[n - 1] = 0xA5;
    for (size_t i = 0; i < n; i += 4093) ASSERT_EQ(p[i], uint8_t(i)) << i;
    EXPECT_EQ(p[n - 1], 0xA5);
    EXPECT_TRUE(mapped(at, n));
    // Moved, the block is the new owner's; the old one holds nothing.
    sys::LargeBlock c(std::move(b));
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(c.data(), at);
    sys::LargeBlock d;
    d = std::move(c);
    EXPECT_EQ(d.data(), at);
    EXPECT_EQ(static_cast<unsigned char*>(d.data())[n - 1], 0xA5);
  }
  EXPECT_FALSE(mapped(at, size_t(2) << 20));
  EXPECT_FALSE(mapped(static_cast<const char*>(at) + n - 1, 1));
}

TEST(LargeBlocks, ASmallOrEmptyBlockComesFromTheHeap) {
  sys::LargeBlock empty(0);
  EXPECT_EQ(empty.data(), nullptr);
  sys::LargeBlock small(1000);
  ASSERT_NE(small.data(), nullptr);
  std::memset(small.data(), 7, 1000);
  EXPECT_EQ(static_cast<unsigned char*>(small.data())[999], 7);
  sys::LargeBlock swapped;
  swapped.swap(small);
  EXPECT_EQ(small.data(), nullptr);
  EXPECT_EQ(swapped.size(), 1000u);
}

TEST(LargeBlocks, ASpareServesTheNextRunThatFitsItAndKeepsTheLargerBlock) {
  // Each ask after a block of 1 MB was given back: whether the spare (the
  // same bytes) comes back or a new block is made.
  struct Ask {
    size_t bytes;
    bool spare;
  };
  constexpr size_t kMb = size_t(1) << 20;
  for (const Ask& a : {Ask{kMb, true}, Ask{kMb / 2, true}, Ask{kMb / 2 - 1, false}, Ask{kMb + 1, false},
                       Ask{0, false}}) {
    sys::SpareBlock spare;
    sys::LargeBlock first = spare.take(kMb);
    void* const at = first.data();
    spare.give(std::move(first));
    const sys::LargeBlock next = spare.take(a.bytes);
    EXPECT_EQ(next.data() == at, a.spare) << a.bytes;
    EXPECT_EQ(spare.made(), a.spare ? 1 : 2) << a.bytes;
  }
  // Of two blocks given back, the larger stays; the spare let go is gone.
  sys::SpareBlock spare;
  sys::LargeBlock small = spare.take(kMb), large = spare.take(4 * kMb);
  void* const largeAt = large.data();
  spare.give(std::move(large));
  spare.give(std::move(small));
  EXPECT_EQ(spare.take(3 * kMb).data(), largeAt);
  spare.give(spare.take(3 * kMb));
  spare.drop();
  const long long made = spare.made();
  (void)spare.take(3 * kMb);
  EXPECT_EQ(spare.made(), made + 1);
}

}  // namespace
