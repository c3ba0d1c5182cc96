#pragma once
// The chart of an analysis window as data: series of points with labels and
// colours, the title and legend, the page of points shown, the hint of the
// last clicked point, trend lines and the "Прочие" slice of the structure
// charts. Reports fill it and tests read it without a display; the window
// layer (ui/ChartWidget) draws and prints it.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace lmw::chart {

enum class SeriesKind { Pie, HorizontalBars, Bars, Lines };

// Colours are 0xRRGGBB, as the printer layer takes them. kAutoColour leaves
// the colour to the chart's palette (a series' own colour, a pie's slices).
constexpr uint32_t kAutoColour = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x008000;
constexpr uint32_t kBlue = 0x0000FF;

// What a series writes beside its points: nothing, the value, or (pie) the
// point's share of the whole in percent.
enum class Marks { None, Value, Percent };
enum class LegendPlace { Right, Bottom };

inline const QString kOthersLabel = QStringLiteral("Прочие");

struct Point {
  double x = 0;
  double y = 0;
  QString label;
  // A bar's or a slice's own colour; kAutoColour: the series' colour (or a
  // slice's of the palette). Lines draw in their series' colour.
  uint32_t colour = kAutoColour;
};

struct Series {
  SeriesKind kind = SeriesKind::Bars;
  QString title;
  uint32_t colour = kAutoColour;
  bool active = true;    // drawn; an inactive series keeps its points
  bool inLegend = true;
  Marks marks = Marks::None;
  bool gradient = false;      // bars shaded from their colour to white
  double lineWidth = 1;       // lines, in pixels of the screen
  bool pointMarkers = false;  // lines: a square at every point
  std::vector<Point> points;
};

// A straight line y = slope·x + intercept fitted by least squares; the
// analyses call the slope a and the intercept b.
struct Trend {
  double slope = 0;
  double intercept = 0;
  double at(double x) const { return slope * x + intercept; }
};
// Fits ys[i] at x = firstX + i. Fewer than two values give 0 and 0.
Trend leastSquares(const std::vector<double>& ys, double firstX = 0);

class ChartModel {
 public:
  ChartModel() = default;
  // A window that shows the chart hears of its end: the report core that
  // owns the model may go before the window's chart widget does.
  ~ChartModel() {
    if (onDestroyed_) onDestroyed_();
  }
  ChartModel(const ChartModel&) = delete;
  ChartModel& operator=(const ChartModel&) = delete;

  // Series, by the index addSeries returns (0, 1, ... in the order added).
  int addSeries(SeriesKind kind, const QString& title, uint32_t colour = kAutoColour);
  int seriesCount() const { return static_cast<int>(series_.size()); }
  // Throws std::out_of_range for an index that is no series.
  const Series& series(int s) const;
  // For the settings of a series (marks, gradient, legend...); call
  // changed() after editing points through it.
  Series& series(int s);
  void setActive(int s, bool active);
  void clear(int s);   // the series' points; the page goes back to 1
  void clearPoints();  // every series' points

  // A point at the next x (0, 1, 2, ... of its series); returns its index.
  int addPoint(int s, double value, const QString& label = {}, uint32_t colour = kAutoColour);
  int addXY(int s, double x, double y, const QString& label = {}, uint32_t colour = kAutoColour);
  int pointCount(int s) const { return static_cast<int>(series(s).points.size()); }
  const Point& point(int s, int i) const;

  // Chart settings. A title of several lines is given with "\n".
  void setTitle(const QString& title);
  const QString& title() const { return title_; }
  QStringList titleLines() const;
  void setLegendVisible(bool on);
  bool legendVisible() const { return legend_; }
  void setLegendPlace(LegendPlace p);
  LegendPlace legendPlace() const { return legendPlace_; }
  // Angle of the category labels in degrees (90: turned upright).
  void setLabelAngle(int degrees);
  int labelAngle() const { return labelAngle_; }
  void setZoomAllowed(bool on);
  bool zoomAllowed() const { return zoom_; }
  // Whether the chart draws axes: it does while an active series is not a pie.
  bool hasAxes() const;

  // Pages: pointsPerPage points of every series but a pie (whose slices make
  // one whole) per page, 0 for all points on one page. Pages count from 1;
  // there is always at least one, also with no points.
  void setPointsPerPage(int n);
  int pointsPerPage() const { return perPage_; }
  int pageCount() const;
  int page() const { return page_; }
  void setPage(int p);  // kept within 1 .. pageCount
  bool nextPage();      // false on the last page
  bool previousPage();  // false on page 1
  void showLastPage() { setPage(pageCount()); }
  // The indexes [first, last) of the series' points on the current page.
  std::pair<int, int> pageRange(int s) const;

  // A pie's point's share of the sum of the series' values in percent; a
  // pie draws negative values as their size, so sizes are summed.
  double percentOf(int s, int i) const;
  // The text beside a point by the series' marks ("25 %", "1 234,50").
  QString markText(int s, int i) const;

  // Hints: a click on a point sets the chart's hint. By default it is the
  // point's value as "%4.2n" writes it; a window gives its own text.
  using HintText = std::function<QString(const ChartModel&, int s, int i)>;
  void setHintText(HintText f) { hintText_ = std::move(f); }
  void pointClicked(int s, int i);
  void setHint(const QString& h);
  const QString& hint() const { return hint_; }
  QString valueHint(int s, int i) const;

  // The pie or the bars of a structure chart: one series active, the other
  // not; the legend shows with the pie only.
  void showPie(int pie, int bars, bool asPie);

  // The trend of a series' values, its points taken at x = firstX, firstX+1...
  Trend trendOf(int s, double firstX = 0) const;
  // Draws a trend into a line series over count bar positions: the points
  // (0, b) and (count - 1, a·(count - 1) + b), as the analyses place them.
  void addTrendLine(int lineSeries, const Trend& t, int count);

  // A number that changes with every change of the chart; the window
  // redraws when it differs from the one it drew. onChanged is told too.
  uint64_t revision() const { return revision_; }
  void setOnChanged(std::function<void()> f) { onChanged_ = std::move(f); }
  void setOnDestroyed(std::function<void()> f) { onDestroyed_ = std::move(f); }
  void changed();

 private:
  template <class T>
  void assign(T& field, const T& value) {
    field = value;
    changed();
  }

  std::vector<Series> series_;
  QString title_;
  bool legend_ = true;
  LegendPlace legendPlace_ = LegendPlace::Right;
  int labelAngle_ = 0;
  bool zoom_ = false;
  int perPage_ = 0;
  int page_ = 1;
  QString hint_;
  HintText hintText_;
  uint64_t revision_ = 0;
  std::function<void()> onChanged_;
  std::function<void()> onDestroyed_;
};

// The rows of a structure chart (value and name) in the window's order, and
// how many of them the chart names; the rest are summed into "Прочие".
struct StructureRow {
  double value = 0;
  QString name;
};
struct OthersRule {
  int shown = 20;  // rows named on the chart; 0 or less: every row
  // "Прочие" only when the rest is above zero (the stock structure); else
  // whenever rows are left over, whatever their sum.
  bool onlyPositiveRest = false;
  int pieLabel = 12;  // characters of a name kept as a slice's label
  int barLabel = 25;  // ... as a bar's label
};
// Clears the pie (and the bars, when bars >= 0) and fills it: the first
// rule.shown rows as slices, then "Прочие"; the bars get "Прочие" first, then
// the named rows from the last to the first, so the leading row is drawn at
// the top. Points per page are the named rows (and "Прочие"), and the last
// page is shown. Returns the number of named rows.
int fillStructure(ChartModel& m, int pie, int bars, const std::vector<StructureRow>& rows, const OthersRule& rule);
// The rows named on a structure chart from the window's field: whenUnreadable
// for a text that is no number, every row for 0 or less.
int rowsOnChart(const QString& text, int rowCount, int whenUnreadable = 20);

}  // namespace lmw::chart
