// The chart model without a display: the structure charts' "Прочие" slice
// and bars, the bounds of the pages, least-squares trends and their lines,
// the hints of clicked points and the pie's percent marks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/NumberText.h"
#include "platform/chart/ChartModel.h"

using namespace lmw::chart;

namespace {

std::vector<StructureRow> rowsOf(const std::vector<double>& values) {
  std::vector<StructureRow> rows;
  for (size_t i = 0; i < values.size(); ++i)
    rows.push_back({values[i], QStringLiteral("Товар номер %1 с длинным наименованием").arg(i + 1)});
  return rows;
}

std::vector<double> countdown(int n) {  // n, n-1, ... 1: sorted as the windows sort
  std::vector<double> v;
  for (int i = n; i >= 1; --i) v.push_back(i);
  return v;
}

struct StructureCase {
  const char* what;
  std::vector<double> values;
  OthersRule rule;
  int slices;           // points of the pie
  bool others;          // the last slice (and the first bar) is "Прочие"
  double othersValue;
  int perPage;
};

}  // namespace

TEST(ChartModelStructure, OthersSliceBarsAndPointsPerPage) {
  std::vector<double> stock = countdown(25);
  for (int i = 20; i < 25; ++i) stock[static_cast<size_t>(i)] = i % 2 ? 0 : -1;  // the tail sums below zero
  std::vector<double> negativeTail = countdown(12);
  negativeTail[10] = -30;  // the rest of a markup measure may be negative
  const StructureCase cases[] = {
      {"ten rows, ten asked: no others", countdown(10), {10}, 10, false, 0, 10},
      {"twelve rows, ten asked: rows 11 and 12", countdown(12), {10}, 11, true, 2 + 1, 11},
      {"five rows, twenty asked", countdown(5), {20}, 5, false, 0, 20},
      {"thirty rows, twenty asked", countdown(30), {20}, 21, true, 10 * 11 / 2.0, 21},
      {"zero asked: every row", countdown(25), {0}, 25, false, 0, 25},
      {"negative rest still shown", negativeTail, {10}, 11, true, -30 + 1, 11},
      {"stock: positive rest", countdown(25), {20, true}, 21, true, 15, 21},
      {"stock: rest not above zero", stock, {20, true}, 20, false, 0, 21},
      {"no rows", {}, {20}, 0, false, 0, 20},
  };
  for (const StructureCase& c : cases) {
    SCOPED_TRACE(c.what);
    ChartModel m;
    const int pie = m.addSeries(SeriesKind::Pie, QStringLiteral("Валовая выручка"));
    const int bars = m.addSeries(SeriesKind::HorizontalBars, QStringLiteral("Валовая выручка"), kGreen);
    m.addPoint(pie, 99, QStringLiteral("от прошлого раза"));  // a second fill starts afresh
    const auto rows = rowsOf(c.values);
    fillStructure(m, pie, bars, rows, c.rule);
    ASSERT_EQ(m.pointCount(pie), c.slices);
    EXPECT_EQ(m.pointsPerPage(), c.perPage);
    EXPECT_EQ(m.pageCount(), 1);  // every point fits the page the fill asks for
    EXPECT_EQ(m.page(), 1);
    if (c.slices == 0) continue;
    EXPECT_EQ(m.point(pie, 0).label, QStringLiteral("Товар номер "));  // 12 characters
    EXPECT_EQ(m.point(pie, 0).y, c.values[0]);
    const Point& last = m.point(pie, c.slices - 1);
    EXPECT_EQ(last.label == kOthersLabel, c.others);
    if (c.others) {
      EXPECT_DOUBLE_EQ(last.y, c.othersValue);
    }
    // The bars: "Прочие" first, then the named rows from the last to the
    // first, so the first row is the last bar (drawn at the top).
    ASSERT_EQ(m.pointCount(bars), c.slices);
    EXPECT_EQ(m.point(bars, 0).label == kOthersLabel, c.others);
    const int named = c.others ? c.slices - 1 : c.slices;
    EXPECT_EQ(m.point(bars, c.slices - 1).label, rows[0].name.left(25));
    EXPECT_EQ(m.point(bars, c.slices - 1).y, c.values[0]);
    EXPECT_EQ(m.point(bars, c.others ? 1 : 0).label, rows[static_cast<size_t>(named - 1)].name.left(25));
  }
}

TEST(ChartModelStructure, RowsOnChartFromTheWindowsField) {
  EXPECT_EQ(rowsOnChart(QStringLiteral("10"), 25), 10);
  EXPECT_EQ(rowsOnChart(QStringLiteral(" 7 "), 25), 7);
  EXPECT_EQ(rowsOnChart(QStringLiteral("десять"), 25), 20);
  EXPECT_EQ(rowsOnChart(QString(), 25, 10), 10);
  EXPECT_EQ(rowsOnChart(QStringLiteral("0"), 25), 25);
  EXPECT_EQ(rowsOnChart(QStringLiteral("-3"), 25), 25);
}

TEST(ChartModelPages, BoundsOfThePages) {
  ChartModel m;
  const int bars = m.addSeries(SeriesKind::Bars, QStringLiteral("Продажа"));
  const int pie = m.addSeries(SeriesKind::Pie, QStringLiteral("Доли"));
  for (int i = 0; i < 25; ++i) m.addPoint(bars, i, QString::number(i + 1));
  for (int i = 0; i < 40; ++i) m.addPoint(pie, 1);

  // No points per page: one page of everything.
  EXPECT_EQ(m.pageCount(), 1);
  EXPECT_EQ(m.pageRange(bars), std::make_pair(0, 25));
  EXPECT_FALSE(m.nextPage());

  m.setPointsPerPage(10);
  EXPECT_EQ(m.pageCount(), 3);  // the pie's 40 slices do not page
  EXPECT_EQ(m.page(), 1);
  EXPECT_FALSE(m.previousPage());
  EXPECT_EQ(m.page(), 1);
  EXPECT_EQ(m.pageRange(bars), std::make_pair(0, 10));
  EXPECT_TRUE(m.nextPage());
  EXPECT_EQ(m.pageRange(bars), std::make_pair(10, 20));
  EXPECT_TRUE(m.nextPage());
  EXPECT_EQ(m.pageRange(bars), std::make_pair(20, 25));  // the last page holds the rest
  EXPECT_FALSE(m.nextPage());
  EXPECT_EQ(m.page(), 3);
  EXPECT_EQ(m.pageRange(pie), std::make_pair(0, 40));  // a pie shows its whole

  m.setPage(99);
  EXPECT_EQ(m.page(), 3);
  m.setPage(0);
  EXPECT_EQ(m.page(), 1);
  m.showLastPage();
  EXPECT_EQ(m.page(), 3);
  // Fewer pages than the page shown: the page follows.
  m.setPointsPerPage(25);
  EXPECT_EQ(m.page(), 1);
  m.setPointsPerPage(5);
  m.showLastPage();
  m.clear(bars);
  EXPECT_EQ(m.page(), 1);

  // An inactive series pages as well: the bars keep their pages while the
  // pie is shown in their place.
  for (int i = 0; i < 12; ++i) m.addPoint(bars, i);
  m.setActive(bars, false);
  EXPECT_EQ(m.pageCount(), 3);
}

TEST(ChartModelPages, EmptySeriesHaveOnePage) {
  ChartModel m;
  EXPECT_EQ(m.pageCount(), 1);
  const int lines = m.addSeries(SeriesKind::Lines, QStringLiteral("План"), kRed);
  m.setPointsPerPage(5);
  EXPECT_EQ(m.pageCount(), 1);
  EXPECT_FALSE(m.nextPage());
  EXPECT_FALSE(m.previousPage());
  EXPECT_EQ(m.pageRange(lines), std::make_pair(0, 0));
  EXPECT_THROW(m.point(lines, 0), std::out_of_range);
  EXPECT_THROW(m.addPoint(7, 1), std::out_of_range);
}

TEST(ChartModelTrend, LeastSquaresAgainstHandComputedValues) {
  struct Case {
    const char* what;
    std::vector<double> ys;
    double firstX, slope, intercept;
  } cases[] = {
      // x 0..4: means x 2, y 4, xy 9.2, xx 6: a = 1.2 / 2, b = 4 - 0.6 * 2.
      {"rising from x 0", {2, 4, 5, 4, 5}, 0, 0.6, 2.8},
      // x 1..5: means x 3, xy 13.2, xx 11: a = 1.2 / 2, b = 4 - 0.6 * 3.
      {"rising from x 1", {2, 4, 5, 4, 5}, 1, 0.6, 2.2},
      {"falling", {5, 3, 1}, 0, -2, 5},
      {"flat", {7, 7, 7, 7}, 0, 0, 7},
      {"one value", {42}, 0, 0, 0},
      {"none", {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Trend t = leastSquares(c.ys, c.firstX);
    EXPECT_NEAR(t.slope, c.slope, 1e-12);
    EXPECT_NEAR(t.intercept, c.intercept, 1e-12);
  }
}

TEST(ChartModelTrend, TrendOfASeriesDrawnOverItsBars) {
  ChartModel m;
  const int bars = m.addSeries(SeriesKind::Bars, QStringLiteral("Продажа"), kRed);
  const int line = m.addSeries(SeriesKind::Lines, QStringLiteral("Рост продаж"), kGreen);
  for (double v : {2.0, 4.0, 5.0, 4.0, 5.0}) m.addPoint(bars, v);
  // Intervals counted from 1, the line drawn from bar 0: one step below the
  // fit of the first interval.
  const Trend t = m.trendOf(bars, 1);
  m.addTrendLine(line, t, m.pointCount(bars));
  ASSERT_EQ(m.pointCount(line), 2);
  EXPECT_EQ(m.point(line, 0).x, 0);
  EXPECT_NEAR(m.point(line, 0).y, 2.2, 1e-12);
  EXPECT_EQ(m.point(line, 1).x, 4);
  EXPECT_NEAR(m.point(line, 1).y, 0.6 * 4 + 2.2, 1e-12);

  // One interval: both points at (0, 0).
  ChartModel one;
  const int b1 = one.addSeries(SeriesKind::Bars, QStringLiteral("Доход с продаж"));
  const int l1 = one.addSeries(SeriesKind::Lines, QStringLiteral("Доход"));
  one.addPoint(b1, 500);
  one.addTrendLine(l1, one.trendOf(b1), 1);
  ASSERT_EQ(one.pointCount(l1), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(one.point(l1, i).x, 0);
    EXPECT_EQ(one.point(l1, i).y, 0);
  }
}

TEST(ChartModelHints, ClickedPointSetsTheHint) {
  ChartModel m;
  const int pie = m.addSeries(SeriesKind::Pie, QStringLiteral("Валовая выручка"));
  m.addPoint(pie, 1234.5, QStringLiteral("Сахар"));
  m.addPoint(pie, -7, QStringLiteral("Соль"));
  const uint64_t before = m.revision();
  m.pointClicked(pie, 0);
  // "%4.2n": two decimals, thousands grouped.
  EXPECT_EQ(m.hint(), lmw::FmtNumN(4, 2, 1234.5));
  EXPECT_TRUE(m.hint().endsWith(QStringLiteral("50")));
  EXPECT_EQ(m.hint().size(), 8);  // "1 234.50": grouped
  m.pointClicked(pie, 1);
  EXPECT_TRUE(m.hint().startsWith(QLatin1Char('-')));  // the hint keeps the sign a slice drops
  // The hint is not drawn: a click changes no revision, so the chart is not
  // rebuilt under the click.
  EXPECT_EQ(m.revision(), before);
  // A click beside the points leaves the hint.
  m.pointClicked(pie, 5);
  m.pointClicked(9, 0);
  EXPECT_TRUE(m.hint().startsWith(QLatin1Char('-')));

  // A window's own text: the plan-fact charts name the day and the series.
  const int plan = m.addSeries(SeriesKind::Lines, QStringLiteral("План"), kRed);
  m.addXY(plan, 1, 120);
  m.addXY(plan, 2, 130);
  m.setHintText([](const ChartModel& cm, int s, int i) {
    return QStringLiteral("День %1\n%2 - %3").arg(i + 1).arg(cm.series(s).title).arg(cm.point(s, i).y);
  });
  m.pointClicked(plan, 1);
  EXPECT_EQ(m.hint(), QStringLiteral("День 2\nПлан - 130"));
}

TEST(ChartModelMarks, PieMarksShowTheShareOfTheWhole) {
  ChartModel m;
  const int pie = m.addSeries(SeriesKind::Pie, QStringLiteral("Доли"));
  EXPECT_EQ(m.series(pie).marks, Marks::Percent);
  for (double v : {1.0, 1.0, 2.0}) m.addPoint(pie, v);
  EXPECT_EQ(m.markText(pie, 0), QStringLiteral("25 %"));
  EXPECT_EQ(m.markText(pie, 2), QStringLiteral("50 %"));
  m.clear(pie);
  m.addPoint(pie, 1);
  m.addPoint(pie, 2);
  const QString third = m.markText(pie, 0);
  EXPECT_EQ(third.left(2), QStringLiteral("33"));
  EXPECT_EQ(third.mid(3), QStringLiteral("33 %"));
  // A negative slice counts by its size.
  m.clear(pie);
  m.addPoint(pie, -1);
  m.addPoint(pie, 3);
  EXPECT_DOUBLE_EQ(m.percentOf(pie, 0), 25);
  EXPECT_DOUBLE_EQ(m.percentOf(pie, 1), 75);
  // All zero: no share, no division by zero.
  m.clear(pie);
  m.addPoint(pie, 0);
  EXPECT_EQ(m.percentOf(pie, 0), 0);
  m.series(pie).marks = Marks::None;
  EXPECT_TRUE(m.markText(pie, 0).isEmpty());
}

TEST(ChartModelSwitch, PieOrBarsAndTheLegend) {
  ChartModel m;
  const int pie = m.addSeries(SeriesKind::Pie, QStringLiteral("Валовая выручка"));
  const int bars = m.addSeries(SeriesKind::HorizontalBars, QStringLiteral("Валовая выручка"));
  m.setActive(bars, false);
  EXPECT_FALSE(m.hasAxes());
  m.showPie(pie, bars, false);
  EXPECT_FALSE(m.series(pie).active);
  EXPECT_TRUE(m.series(bars).active);
  EXPECT_FALSE(m.legendVisible());
  EXPECT_TRUE(m.hasAxes());
  m.showPie(pie, bars, true);
  EXPECT_TRUE(m.series(pie).active);
  EXPECT_FALSE(m.series(bars).active);
  EXPECT_TRUE(m.legendVisible());

  m.setTitle(QStringLiteral("Сахар\r\nКоэф.ассиметрии ост.=0.50 прод.=1.20\n        Эксцесс ост.=2.00 прод.=3.00"));
  ASSERT_EQ(m.titleLines().size(), 3);
  EXPECT_EQ(m.titleLines()[1], QStringLiteral("Коэф.ассиметрии ост.=0.50 прод.=1.20"));
}
