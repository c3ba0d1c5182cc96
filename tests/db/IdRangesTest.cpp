// The IDs of a run's documents cut into ranges for a statement each: no
// range spans more than twice the IDs it holds, none holds more than asked,
// and every ID is in exactly one.
#include <gtest/gtest.h>

#include "db/docs/IdRanges.h"

using namespace lmw;

TEST(IdRanges, NeighboursShareARangeAndStraysGoAlone) {
  using R = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    const char* what;
    std::vector<int32_t> ids;
    size_t most;
    R ranges;
  };
  const Case cases[] = {
      {"none", {}, SIZE_MAX, {}},
      {"one", {7}, SIZE_MAX, {{7, 7}}},
      {"neighbours", {1, 2, 3, 4}, SIZE_MAX, {{1, 4}}},
      {"a gap within twice the count", {1, 3}, SIZE_MAX, {{1, 3}}},
      {"a span of twice the count", {1, 4}, SIZE_MAX, {{1, 4}}},
      {"a span past it", {1, 5}, SIZE_MAX, {{1, 1}, {5, 5}}},
      {"unsorted with repeats", {5, 3, 3, 4, 5}, SIZE_MAX, {{3, 5}}},
      {"a stray far off", {10, 11, 12, 1000000, 13}, SIZE_MAX, {{10, 13}, {1000000, 1000000}}},
      {"at most two a range", {1, 2, 3, 4, 5}, 2, {{1, 2}, {3, 4}, {5, 5}}},
      {"every other", {2, 4, 6, 8, 10}, SIZE_MAX, {{2, 10}}},
      {"the ends of the int range", {INT32_MIN, INT32_MAX}, SIZE_MAX, {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}}},
  };
  for (const Case& c : cases) EXPECT_EQ(idRanges(c.ids, c.most), c.ranges) << c.what;
}
