// A real's bits as a hash key: one key where the reals compare equal, two
// where they differ, however little.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/KeyBits.h"

using lmw::realKeyBits;

TEST(KeyBitsTest, RealsShareAKeyExactlyWhereTheyCompareEqual) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  const struct {
    double a, b;
  } pairs[] = {
      {0.0, -0.0},    {0.0, tiny}, {-0.0, -tiny}, {tiny, -tiny}, {1, -1}, {1, std::nextafter(1.0, 2.0)},
      {1e9, 1e9 + 1}, {-4, -4},    {12.5, 12.5},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(testing::Message() << p.a << " and " << p.b);
    EXPECT_EQ(realKeyBits(p.a) == realKeyBits(p.b), p.a == p.b);
  }
}

// A text's leading bytes as one number: bytes from + 0 .. + 7 big-endian,
// zeros past the text, for every length and start; the text laid against a
// page no one may read, so a read past its end stops the test.
TEST(KeyBitsTest, LeadingBytesAreReadUpToTheTextsEndAndNoFurther) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  void* const m = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(m, MAP_FAILED);
  auto* const base = static_cast<unsigned char*>(m);
  ASSERT_EQ(mprotect(base + page, page, PROT_NONE), 0);
  for (size_t n = 0; n <= 12; ++n) {
    unsigned char* const text = base + page - n;
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<unsigned char>(0xF1 - 13 * i);  // high and low bytes
    for (size_t from = 0; from <= n + 2; ++from) {
      uint64_t want = 0;
      for (size_t i = 0; i < 8; ++i) want = want << 8 | (from + i < n ? text[from + i] : 0);
      EXPECT_EQ(lmw::leadingBytesKey(text, n, from), want) << n << ' ' << from;
    }
  }
  munmap(m, 2 * page);
}
