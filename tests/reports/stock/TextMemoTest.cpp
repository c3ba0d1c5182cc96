// The texts of numbers the turnover sheets share: each value gets the text
// made of it, whether it was made just now, found again after the table grew,
// or made past the memo's bound; whole numbers (which differ only in their
// top bits) and 0 against -0 are told apart. The grid's memo hands its texts
// to cells whose references it adds at its end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reports/stock/moves/TextMemo.h"

namespace lmw::reports {
namespace {

QString textOf(double v) { return QString::number(v, 'f', 2) + (std::signbit(v) ? QStringLiteral("-") : QString()); }

TEST(TextMemo, EveryValueReadsItsOwnTextAndEachIsMadeOnce) {
  TextMemo m;
  int made = 0;
  const auto get = [&](double v) {
    return m.get(v, [&](double x) {
      ++made;
      return textOf(x);
    });
  };
  std::vector<double> values = {0.0, -0.0, 0.125, -0.125, 1e300, -1e-300};
  for (int i = 1; i <= 3000; ++i) values.push_back(i);         // whole numbers
  for (int i = 1; i <= 3000; ++i)
    if (i % 100 != 0) values.push_back(i * 0.01);  // cents
  for (double v : values) EXPECT_EQ(get(v), textOf(v)) << v;
  EXPECT_EQ(made, int(values.size()));
  // Asked again after the table grew many times: found, none made anew.
  for (double v : values) EXPECT_EQ(get(v), textOf(v)) << v;
  EXPECT_EQ(made, int(values.size()));
  // Past the bound the texts are still right, only no longer kept.
  for (int i = 0; i < 4000; ++i) EXPECT_EQ(get(1e6 + i), textOf(1e6 + i)) << i;
  EXPECT_EQ(get(0.125), textOf(0.125));
}

// The grid's memo: each cell reads its value's text, made once, also after
// the table grew and past the bound; once the memo goes every cell owns its
// text as an ordinary copy would: the last cell of a text is its only owner,
// and changing one cell leaves the others as they were.
TEST(CellMemo, CellsHoldTheirTextsAsCopiesOnceTheMemoGoes) {
  std::vector<double> values;
  for (int i = 0; i < 3000; ++i) values.push_back(i * 0.5);
  for (int i = 0; i < 6000; ++i) values.push_back(1e6 + i);  // past the bound
  std::vector<QString> cells(values.size() * 3);
  int made = 0;
  {
    CellMemo m;
    for (size_t k = 0; k < cells.size(); ++k)
      m.put(cells[k], values[k % values.size()], [&](double x) {
        ++made;
        return textOf(x);
      });
  }
  for (size_t k = 0; k < cells.size(); ++k) ASSERT_EQ(cells[k], textOf(values[k % values.size()])) << k;
  EXPECT_LT(made, int(values.size() * 3));  // the kept ones were made once
  const size_t n = values.size();
  EXPECT_FALSE(cells[0].isDetached());  // shared by three cells
  cells[0].append(QLatin1Char('x'));
  EXPECT_EQ(cells[n], textOf(values[0]));
  cells[n].clear();
  EXPECT_TRUE(cells[2 * n].isDetached());  // its one owner now
  for (size_t k = 1; k < n; ++k) cells[k].clear(), cells[k + n].clear();
  for (size_t k = 1; k < n; ++k) EXPECT_TRUE(cells[k + 2 * n].isDetached()) << k;
}

}  // namespace
}  // namespace lmw::reports
