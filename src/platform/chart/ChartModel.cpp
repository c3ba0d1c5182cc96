/*
 * Holds a chart as plain data and does its arithmetic: pages, shares, mark texts, trends and the
 * folding of leftover rows into one slice. Edits of what is drawn end in changed(), which raises
 * the revision and calls the listener. Access to a series goes through series(), which checks the
 * index and throws. The page is clamped when it or the page size is set, while adding points
 * leaves it where it is.
 */
#include "platform/chart/ChartModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"

namespace lmw::chart {

// Slope is covariance over variance, both from running means. For ys 2, 4, 6 at x 1, 2, 3 the
// means are 2 and 4, the slope 1.333 / 0.667 = 2 and the intercept 4 - 2 * 2 = 0.
Trend leastSquares(const std::vector<double>& ys, double firstX) {
  const auto n = static_cast<double>(ys.size());
  // One point has zero variance and none has no mean, so both leave before a division.
  if (ys.size() < 2) return {};
  double mx = 0, my = 0, mxy = 0, mxx = 0;
  for (size_t i = 0; i < ys.size(); ++i) {
    const double x = firstX + static_cast<double>(i);
    mx += x / n;
    my += ys[i] / n;
    mxy += x * ys[i] / n;
    mxx += x * x / n;
  }
  // Two or more distinct x make the variance positive.
  Trend t;
  t.slope = (mxy - mx * my) / (mxx - mx * mx);
  t.intercept = my - t.slope * mx;
  return t;
}

int ChartModel::addSeries(SeriesKind kind, const QString& title, uint32_t colour) {
  Series s;
  s.kind = kind;
  s.title = title;
  s.colour = colour;
  // A pie starts with percent marks; the caller can change them through series().
  if (kind == SeriesKind::Pie) s.marks = Marks::Percent;
  series_.push_back(std::move(s));
  changed();
  return seriesCount() - 1;
}

const Series& ChartModel::series(int s) const {
  if (s < 0 || s >= seriesCount()) throw std::out_of_range("chart series " + std::to_string(s));
  return series_[static_cast<size_t>(s)];
}

// The reference lasts only until the next addSeries, which may move the vector's elements.
Series& ChartModel::series(int s) {
  if (s < 0 || s >= seriesCount()) throw std::out_of_range("chart series " + std::to_string(s));
  return series_[static_cast<size_t>(s)];
}

void ChartModel::setActive(int s, bool active) {
  series(s).active = active;
  changed();
}

// The page is shared by the whole chart, so emptying one series sends the others back to page 1 as
// well.
void ChartModel::clear(int s) {
  series(s).points.clear();
  page_ = 1;
  changed();
}

void ChartModel::clearPoints() {
  for (Series& s : series_) s.points.clear();
  page_ = 1;
  changed();
}

// The x is the number of points already there, even if earlier ones were given other x values
// through addXY.
int ChartModel::addPoint(int s, double value, const QString& label, uint32_t colour) {
  Series& ser = series(s);
  return addXY(s, static_cast<double>(ser.points.size()), value, label, colour);
}

int ChartModel::addXY(int s, double x, double y, const QString& label, uint32_t colour) {
  Series& ser = series(s);
  ser.points.push_back(Point{x, y, label, colour});
  changed();
  return static_cast<int>(ser.points.size()) - 1;
}

const Point& ChartModel::point(int s, int i) const {
  const Series& ser = series(s);
  if (i < 0 || i >= static_cast<int>(ser.points.size()))
    throw std::out_of_range("chart point " + std::to_string(i));
  return ser.points[static_cast<size_t>(i)];
}

void ChartModel::setTitle(const QString& title) { assign(title_, title); }

QStringList ChartModel::titleLines() const {
  if (title_.isEmpty()) return {};
  QString t = title_;
  // Pairs go first; otherwise a "\r\n" would become two breaks and leave an empty line between.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t.split(QLatin1Char('\n'));
}

void ChartModel::setLegendVisible(bool on) { assign(legend_, on); }
void ChartModel::setLegendPlace(LegendPlace p) { assign(legendPlace_, p); }
void ChartModel::setLabelAngle(int degrees) { assign(labelAngle_, degrees); }
void ChartModel::setZoomAllowed(bool on) { assign(zoom_, on); }

bool ChartModel::hasAxes() const {
  return std::any_of(series_.begin(), series_.end(),
                     [](const Series& s) { return s.active && s.kind != SeriesKind::Pie; });
}

void ChartModel::setPointsPerPage(int n) {
  perPage_ = std::max(0, n);
  // The new page size must be in place first, since pageCount() reads it.
  page_ = std::clamp(page_, 1, pageCount());
  changed();
}

int ChartModel::pageCount() const {
  if (perPage_ <= 0) return 1;
  // Every series that pages counts, active or not, so the pages stay as they
  // are when the bars and the pie change places.
  size_t most = 0;
  for (const Series& s : series_)
    if (s.kind != SeriesKind::Pie) most = std::max(most, s.points.size());
  const auto per = static_cast<size_t>(perPage_);
  // Division rounded up: 45 points at 20 per page give 64 / 20 = 3 pages, and no points give 0,
  // lifted to 1.
  return std::max(1, static_cast<int>((most + per - 1) / per));
}

void ChartModel::setPage(int p) {
  page_ = std::clamp(p, 1, pageCount());
  changed();
}

bool ChartModel::nextPage() {
  if (page_ >= pageCount()) return false;
  setPage(page_ + 1);
  return true;
}

bool ChartModel::previousPage() {
  if (page_ <= 1) return false;
  setPage(page_ - 1);
  return true;
}

std::pair<int, int> ChartModel::pageRange(int s) const {
  const Series& ser = series(s);
  const int count = static_cast<int>(ser.points.size());
  if (perPage_ <= 0 || ser.kind == SeriesKind::Pie) return {0, count};
  // With 20 per page, page 3 of 45 points is [40, 45); a series of only 10 points gets the empty
  // range [10, 10).
  const int first = std::min(count, (page_ - 1) * perPage_);
  return {first, std::min(count, first + perPage_)};
}

// Values 30 and -10 sum to 40 by size, so their shares are 75 and 25. An all-zero series gives 0
// instead of dividing by zero.
double ChartModel::percentOf(int s, int i) const {
  const Series& ser = series(s);
  double sum = 0;
  for (const Point& p : ser.points) sum += std::fabs(p.y);
  if (sum == 0) return 0;
  return std::fabs(point(s, i).y) * 100 / sum;
}

QString ChartModel::markText(int s, int i) const {
  switch (series(s).marks) {
    case Marks::None:
      return {};
    case Marks::Value:
      return FmtNumN(1, 2, point(s, i).y);
    case Marks::Percent: {
      // Up to two decimals, as the marks of the analyses show a share.
      QString t = QString::number(percentOf(s, i), 'f', 2);
      while (t.endsWith(QLatin1Char('0'))) t.chop(1);
      // "25.00" has become "25." by now and loses its point; "12.50" is already "12.5". In
      // "100.00" the point stops the loop before the zeros of 100.
      if (t.endsWith(QLatin1Char('.'))) t.chop(1);
      // QString::number writes a point in any locale, and the trimming looks for it, so the
      // separator is swapped last.
      t.replace(QLatin1Char('.'), DefaultFormatSettings().DecimalSeparator);
      return t + QStringLiteral(" %");
    }
  }
  return {};
}

// Indexes out of range are ignored here, where point() would throw.
void ChartModel::pointClicked(int s, int i) {
  if (s < 0 || s >= seriesCount() || i < 0 || i >= pointCount(s)) return;
  setHint(hintText_ ? hintText_(*this, s, i) : valueHint(s, i));
}

// The hint is not drawn on the chart: no new revision, so a click does not
// rebuild the drawing it came from.
void ChartModel::setHint(const QString& h) { hint_ = h; }

QString ChartModel::valueHint(int s, int i) const { return FmtNumN(4, 2, point(s, i).y); }

// Sets the fields directly, so the switch counts as one change, not three.
void ChartModel::showPie(int pie, int bars, bool asPie) {
  series(pie).active = asPie;
  series(bars).active = !asPie;
  legend_ = asPie;
  changed();
}

// Only the y values are used; the points' stored x plays no part.
Trend ChartModel::trendOf(int s, double firstX) const {
  std::vector<double> ys;
  for (const Point& p : series(s).points) ys.push_back(p.y);
  return leastSquares(ys, firstX);
}

void ChartModel::addTrendLine(int lineSeries, const Trend& t, int count) {
  // A count of 0 or 1 puts both ends at x = 0.
  const double last = std::max(0, count - 1);
  addXY(lineSeries, 0, t.intercept);
  addXY(lineSeries, last, t.at(last));
}

// The revision rises first, so the listener already reads the new number.
void ChartModel::changed() {
  ++revision_;
  if (onChanged_) onChanged_();
}

// For 25 rows with 20 shown, rows 0 to 19 are named, the last five are summed and a page holds 21
// points. With 10 rows and 20 shown, all are named and the page size stays 20.
int fillStructure(ChartModel& m, int pie, int bars, const std::vector<StructureRow>& rows, const OthersRule& rule) {
  const int count = static_cast<int>(rows.size());
  const int named = rule.shown <= 0 ? count : std::min(rule.shown, count);
  m.clear(pie);
  if (bars >= 0) m.clear(bars);
  double rest = 0;
  for (int i = named; i < count; ++i) rest += rows[static_cast<size_t>(i)].value;
  const bool others = named < count && (!rule.onlyPositiveRest || rest > 0);
  // Room for "Прочие" on the page; else the number asked for.
  m.setPointsPerPage(named < count ? named + 1 : (rule.shown <= 0 ? count : rule.shown));
  for (int i = 0; i < named; ++i) {
    const StructureRow& r = rows[static_cast<size_t>(i)];
    m.addPoint(pie, r.value, r.name.left(rule.pieLabel));
  }
  if (others) m.addPoint(pie, rest, kOthersLabel);
  if (bars >= 0) {
    if (others) m.addPoint(bars, rest, kOthersLabel);
    for (int i = named - 1; i >= 0; --i) {
      const StructureRow& r = rows[static_cast<size_t>(i)];
      m.addPoint(bars, r.value, r.name.left(rule.barLabel));
    }
  }
  // Comes after the filling and the page size, as both decide which page is last.
  m.showLastPage();
  return named;
}

int rowsOnChart(const QString& text, int rowCount, int whenUnreadable) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (!ok) return whenUnreadable;
  // The number is not capped at rowCount; fillStructure does that.
  return n < 1 ? rowCount : n;
}

}  // namespace lmw::chart
