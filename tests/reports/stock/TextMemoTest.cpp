// The texts of numbers the turnover sheets share: each value gets the text
// made of it, whether it was made just now, found again after the table grew,
// or made past the memo's bound; whole numbers (which differ only in their
// top bits) and 0 against -0 are told apart.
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

}  // namespace
}  // namespace lmw::reports
