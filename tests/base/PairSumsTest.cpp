#include "base/PairSums.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace lmw {
namespace {

// Rows of every count a step of either width leaves over, each figure added
// in turn to sums that round differently: the bits a row-by-row loop makes,
// nothing written past the last row, both widths and the one the processor
// is given.
TEST(PairSums, EachRowTakesTheSameAdditionsAsARowByRowLoop) {
  using Add = void (*)(double*, size_t, double, double);
  const std::vector<std::pair<const char*, Add>> ways{
      {"chosen", &addToPairs}, {"narrow", &addToPairsNarrow}, {"wide", &addToPairsWide}};
  const std::vector<std::pair<double, double>> figures{{0.1, 1e16}, {-3.7, 0.3}, {1e-9, -1e16}, {2.5, 7.77}};
  for (const auto& [name, add] : ways) {
    if (std::strcmp(name, "wide") == 0 && !pairsAddWide()) continue;
    for (size_t rows = 0; rows <= 19; ++rows) {
      SCOPED_TRACE(testing::Message() << name << ", " << rows << " rows");
      std::vector<double> got(2 * rows + 4, 0.125), want = got;
      for (const auto& [first, second] : figures) {
        add(got.data() + 1, rows, first, second);
        for (size_t k = 0; k < rows; ++k) {
          want[1 + 2 * k] += first;
          want[2 + 2 * k] += second;
        }
      }
      EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(double)), 0);
    }
  }
}

// Several pairs taken at once by each row: the bits the same pairs added
// one call each make, for every count of rows and of pairs, nothing
// written past the last row, in both widths and the one chosen.
TEST(PairSums, PairsTakenAtOnceGiveTheBitsOfOneCallEach) {
  using Add = void (*)(double*, size_t, const double*, size_t);
  const std::vector<std::pair<const char*, Add>> ways{
      {"chosen", &addPairsToPairs}, {"narrow", &addPairsToPairsNarrow}, {"wide", &addPairsToPairsWide}};
  const std::vector<double> figures{0.1, 1e16, -3.7, 0.3, 1e-9, -1e16, 2.5, 7.77, 1e16, -0.1};
  for (const auto& [name, add] : ways) {
    if (std::strcmp(name, "wide") == 0 && !pairsAddWide()) continue;
    for (size_t rows = 0; rows <= 11; ++rows)
      for (size_t n = 0; n <= figures.size() / 2; ++n) {
        SCOPED_TRACE(testing::Message() << name << ", " << rows << " rows, " << n << " pairs");
        std::vector<double> got(2 * rows + 4, 0.125), want = got;
        add(got.data() + 1, rows, figures.data(), n);
        for (size_t j = 0; j < n; ++j) addToPairsNarrow(want.data() + 1, rows, figures[2 * j], figures[2 * j + 1]);
        EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(double)), 0);
      }
  }
}

}  // namespace
}  // namespace lmw
