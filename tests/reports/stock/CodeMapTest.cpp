// The code map of the turnover sheets: small codes in the array, negative
// and very large ones in the hash table, each reading back what was set and
// the empty value where nothing was.
#include <gtest/gtest.h>

#include <limits>

#include "reports/stock/moves/CodeMap.h"

namespace lmw::reports {
namespace {

TEST(CodeMap, EveryCodeReadsBackItsOwnValueOnBothSidesOfTheArray) {
  CodeMap<int> m(-1);
  const int32_t codes[] = {0, 1, 7, 4096, (1 << 19) - 1, 1 << 19, 2000000000, -1, -250,
                           std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  for (int32_t c : codes) EXPECT_EQ(m.get(c), -1) << c;
  int v = 0;
  for (int32_t c : codes) m.slot(c) = v++;
  v = 0;
  for (int32_t c : codes) EXPECT_EQ(m.get(c), v++) << c;
  EXPECT_EQ(m.get(8), -1);  // inside the grown array, never set
  EXPECT_EQ(m.get((1 << 19) + 1), -1);
  m.erase(7);
  m.erase(-250);
  EXPECT_EQ(m.get(7), -1);
  EXPECT_EQ(m.get(-250), -1);
  EXPECT_EQ(m.get(4096), 3);
  m.clear();
  for (int32_t c : codes) EXPECT_EQ(m.get(c), -1) << c;
}

}  // namespace
}  // namespace lmw::reports
