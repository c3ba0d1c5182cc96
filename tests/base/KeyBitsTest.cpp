// A real's bits as a hash key: one key where the reals compare equal, two
// where they differ, however little.
#include <gtest/gtest.h>

#include <cmath>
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
