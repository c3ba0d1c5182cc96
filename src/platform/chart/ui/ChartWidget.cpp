/*
 * Turns a ChartModel into Qt Charts objects for the window, for images and for paper. buildChart
 * makes a new QChart from the whole model each time, and nothing is patched in place. The widget
 * listens to the model, gathers a burst of changes into one queued refresh and compares revisions
 * to skip a redraw already done. Clicks travel back from the Qt series through clickPoint to the
 * model's hint and then out as a signal. Images and print use a chart of their own in a separate
 * scene, so the one on screen is not touched.
 */
#include "platform/chart/ui/ChartWidget.h"

#include <QAbstractBarSeries>
#include <QActionGroup>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QContextMenuEvent>
#include <QCursor>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QToolButton>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include "platform/printer/Canvas.h"

namespace lmw::chart {

namespace {

using ClickFn = std::function<void(int, int)>;

// Drops the top byte and makes the colour opaque. kAutoColour would come out white here, so
// callers test isAuto first.
QColor colourOf(uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (rgb & 0xFFFFFFu))); }
bool isAuto(uint32_t rgb) { return rgb == kAutoColour; }

// Colours given to slices and series that bring none: neighbours differ
// plainly (the theme's shades of one hue do not, on a pie of twenty slices).
constexpr uint32_t kPalette[] = {0xFF0000, 0x008000, 0xFFFF00, 0x0000FF, 0x808080, 0xFF00FF, 0x008080, 0x000080,
                                 0x800000, 0x00FF00, 0x808000, 0x800080, 0xC0C0C0, 0x00FFFF, 0x000000};
// The double remainder keeps any index within the 15 colours: 16 gives 1 and -1 gives 14.
QColor paletteColour(int i) {
  constexpr int n = static_cast<int>(std::size(kPalette));
  return colourOf(kPalette[((i % n) + n) % n]);
}
// The palette goes by the model's series index, so a series keeps its colour when others are
// switched off.
QColor seriesColour(const Series& ser, int s) { return isAuto(ser.colour) ? paletteColour(s) : colourOf(ser.colour); }

QBrush barBrush(const QColor& c, bool gradient, bool horizontal) {
  if (!gradient) return QBrush(c);
  // Each bar shaded across its width from a light tint to its colour.
  QLinearGradient g(0, 0, horizontal ? 0 : 1, horizontal ? 1 : 0);
  // Coordinates from 0 to 1 are fractions of each bar's own rectangle, so bars of any length are
  // shaded alike.
  g.setCoordinateMode(QGradient::ObjectBoundingMode);
  g.setColorAt(0, c.lighter(170));
  g.setColorAt(1, c);
  return QBrush(g);
}

// Category names must differ on a Qt axis; names of goods cut to 25
// characters may not, so repeats get invisible zero-width marks.
QStringList uniqueCategories(const QStringList& labels) {
  // Three labels "Болт" come out bare, with one mark and with two: they look the same but compare
  // as different.
  QStringList out;
  std::map<QString, int> seen;
  for (const QString& l : labels) {
    const int n = seen[l]++;
    out << (n == 0 ? l : l + QString(n, QChar(0x200B)));
  }
  return out;
}

// The first value replaces the initial zeros, so values 5 to 9 give 5..9 and not 0..9. A caller
// that wants zero in the range must add it.
struct Range {
  double lo = 0, hi = 0;
  bool any = false;
  void add(double v) {
    lo = any ? std::min(lo, v) : v;
    hi = any ? std::max(hi, v) : v;
    any = true;
  }
};

// Works only after the series is in the chart, since the legend has no markers for it before. An
// empty label leaves the marker's text as it is.
void hideMarker(QLegend* legend, QAbstractSeries* s, bool visible, const QString& label = {}) {
  for (QLegendMarker* m : legend->markers(s)) {
    m->setVisible(visible);
    if (!label.isEmpty()) m->setLabel(label);
  }
}

// A line of the chart and a click on it: the model's point nearest in x
// among [first, last), its x taken less shift.
QLineSeries* newLine(const ChartModel& m, int s, int first, int last, double shift, const ClickFn& onClick) {
  const Series& ser = m.series(s);
  auto* ls = new QLineSeries;
  ls->setName(ser.title);
  QPen pen(seriesColour(ser, s));
  pen.setWidthF(ser.lineWidth);
  ls->setPen(pen);
  ls->setColor(pen.color());
  ls->setPointsVisible(ser.pointMarkers);
  // The shift turns model positions into positions on the page: with first = 20, a point at x = 25
  // is drawn at 5.
  for (int i = first; i < last; ++i) ls->append(m.point(s, i).x - shift, m.point(s, i).y);
  if (onClick)
    QObject::connect(ls, &QLineSeries::clicked, ls, [onClick, s, &m, first, last, shift](const QPointF& at) {
      // The click handler holds the model by reference and reads it at the time of the click, so
      // the model must outlive the chart. It gets a place on the line, not a point's index, hence
      // the search; on a tie the earlier point wins, and an empty range reports nothing.
      int best = -1;
      double gap = 0;
      for (int i = first; i < last; ++i) {
        const double d = std::fabs(m.point(s, i).x - shift - at.x());
        if (best < 0 || d < gap) {
          best = i;
          gap = d;
        }
      }
      if (best >= 0) onClick(s, best);
    });
  return ls;
}

// Whole numbers on an axis that spans more than a few units.
void valueLabels(QValueAxis* a, const Range& r) {
  if (r.hi - r.lo > 20) a->setLabelFormat(QStringLiteral("%.0f"));
}

// Takes all the points, whatever the page, because the slices make one whole. Slice i is point i
// of the model, which is what the click reports.
void addPie(QChart* c, const ChartModel& m, int s, const ClickFn& onClick) {
  const Series& ser = m.series(s);
  auto* pie = new QPieSeries;
  pie->setName(ser.title);
  pie->setPieSize(0.65);
  for (int i = 0; i < static_cast<int>(ser.points.size()); ++i) {
    const Point& p = ser.points[static_cast<size_t>(i)];
    // A pie draws a value by its size; the hint keeps the sign.
    auto* slice = pie->append(m.markText(s, i), std::fabs(p.y));
    slice->setLabelVisible(ser.marks != Marks::None);
    slice->setLabelPosition(QPieSlice::LabelOutside);
    // A slice without a colour takes the palette's by its own index, not the series' colour, which
    // would paint the whole pie alike.
    slice->setColor(isAuto(p.colour) ? paletteColour(i) : colourOf(p.colour));
    slice->setBorderColor(Qt::white);
    if (onClick) QObject::connect(slice, &QPieSlice::clicked, pie, [onClick, s, i] { onClick(s, i); });
  }
  c->addSeries(pie);
  // The legend names the slices; the marks on them show the shares.
  const QList<QLegendMarker*> markers = c->legend()->markers(pie);
  // Markers exist only once the series is in the chart, and they start with the slices' mark
  // texts. They are replaced here by the point labels.
  for (int i = 0; i < markers.size() && i < static_cast<int>(ser.points.size()); ++i) {
    markers[i]->setLabel(ser.points[static_cast<size_t>(i)].label);
    markers[i]->setVisible(ser.inLegend);
  }
}

void addBarSeries(QChart* c, const ChartModel& m, const std::vector<int>& bars, bool horizontal, int first, int last,
                  QAbstractAxis* cats, QAbstractAxis* values, Range& r, const ClickFn& onClick) {
  // One bar series with colours of its own per point is drawn as stacked
  // sets of one colour each (a bar set has one colour).
  const bool perPoint = bars.size() == 1 && std::any_of(m.series(bars[0]).points.begin(),
                                                        m.series(bars[0]).points.end(),
                                                        [](const Point& p) { return !isAuto(p.colour); });
  // Stacked sets share one bar position, while plain sets stand side by side; the colour-per-point
  // drawing depends on the stacking.
  QAbstractBarSeries* qs = nullptr;
  if (perPoint)
    qs = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                    : static_cast<QAbstractBarSeries*>(new QStackedBarSeries);
  else
    qs = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                    : static_cast<QAbstractBarSeries*>(new QBarSeries);
  // Lets a click or a legend marker of a Qt set be traced back to its model series, which may own
  // several sets.
  std::vector<std::pair<QBarSet*, int>> sets;  // set, model series
  bool labelsOn = false;
  if (perPoint) {
    const int s = bars[0];
    const Series& ser = m.series(s);
    // The distinct colours of this page in order of appearance. A point without a colour counts
    // under the series' colour, which may itself be automatic and is resolved when the brush is
    // made.
    std::vector<uint32_t> colours;
    for (int i = first; i < last; ++i) {
      const uint32_t col = isAuto(ser.points[static_cast<size_t>(i)].colour) ? ser.colour
                                                                              : ser.points[static_cast<size_t>(i)].colour;
      if (std::find(colours.begin(), colours.end(), col) == colours.end()) colours.push_back(col);
    }
    for (uint32_t col : colours) {
      auto* set = new QBarSet(ser.title);
      for (int i = first; i < last; ++i) {
        const Point& p = ser.points[static_cast<size_t>(i)];
        const uint32_t pc = isAuto(p.colour) ? ser.colour : p.colour;
        // Each set needs a value for every category, so foreign points are zeros. Values 5 in red
        // and 7 in blue become the sets {5, 0} and {0, 7}, and the stack shows 5 and 7, each in
        // its colour.
        set->append(pc == col ? p.y : 0);
        r.add(p.y);
      }
      set->setBrush(barBrush(isAuto(col) ? paletteColour(s) : colourOf(col), ser.gradient, horizontal));
      qs->append(set);
      sets.emplace_back(set, s);
    }
    labelsOn = ser.marks != Marks::None;
  } else {
    for (int s : bars) {
      const Series& ser = m.series(s);
      auto* set = new QBarSet(ser.title);
      for (int i = first; i < last; ++i) {
        // A series shorter than the longest one is filled with zeros, which keeps the bars of all
        // series on the same categories.
        const double v = i < m.pointCount(s) ? m.point(s, i).y : 0;
        set->append(v);
        r.add(v);
      }
      set->setBrush(barBrush(seriesColour(ser, s), ser.gradient, horizontal));
      // Qt switches labels for the whole bar series, so one model series with marks turns them on
      // for all of them.
      labelsOn = labelsOn || ser.marks != Marks::None;
      qs->append(set);
      sets.emplace_back(set, s);
    }
  }
  qs->setLabelsVisible(labelsOn);
  // Qt counts bars from the start of the page; adding first gives the model's index. On a page
  // starting at 20, bar 3 is point 23.
  if (onClick)
    for (auto [set, s] : sets)
      QObject::connect(set, &QBarSet::clicked, qs, [onClick, s = s, first = first](int index) { onClick(s, first + index); });
  // The series has to be in the chart before axes are attached to it; the axes were added by the
  // caller.
  c->addSeries(qs);
  qs->attachAxis(cats);
  qs->attachAxis(values);
  // Markers: one per model series, however many sets draw it.
  std::vector<int> marked;
  const QList<QLegendMarker*> markers = c->legend()->markers(qs);
  // Several colour sets of one series would each show a marker with the same title, so only the
  // first stays visible.
  for (int k = 0; k < markers.size() && k < static_cast<int>(sets.size()); ++k) {
    const int s = sets[static_cast<size_t>(k)].second;
    const bool firstOfSeries = std::find(marked.begin(), marked.end(), s) == marked.end();
    marked.push_back(s);
    markers[k]->setVisible(firstOfSeries && m.series(s).inLegend);
  }
}

// The bars of one orientation and the lines drawn over them (or lines alone
// whose points bear labels), on one category axis of the page's points.
void addBars(QChart* c, const ChartModel& m, const std::vector<int>& bars, const std::vector<int>& lines,
             bool horizontal, const ClickFn& onClick) {
  // At least one of the two lists must be filled, since front() is called on the chosen one. Bars
  // name the categories when there are any.
  const std::vector<int>& named = bars.empty() ? lines : bars;
  int longest = named.front();
  for (int s : named)
    if (m.pointCount(s) > m.pointCount(longest)) longest = s;
  // The longest series sets the page's range, so none of the others is cut short.
  const auto [first, last] = m.pageRange(longest);
  QStringList labels;
  for (int i = first; i < last; ++i) {
    QString l;
    // The first series with a text at this position names the category; failing that, it is
    // numbered from 1.
    for (int s : named)
      if (i < m.pointCount(s) && !m.point(s, i).label.isEmpty()) {
        l = m.point(s, i).label;
        break;
      }
    labels << (l.isEmpty() ? QString::number(i + 1) : l);
  }
  auto* cats = new QBarCategoryAxis;
  cats->append(uniqueCategories(labels));
  cats->setLabelsAngle(-m.labelAngle());
  auto* values = new QValueAxis;
  c->addAxis(cats, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
  c->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
  Range r;
  if (!bars.empty()) {
    r.add(0);  // bars stand on zero
    addBarSeries(c, m, bars, horizontal, first, last, cats, values, r, onClick);
  }

  // Lines over vertical bars stand at the bars' positions (x is the bar's
  // index); the plot clips what lies off the page.
  if (!horizontal)
    for (int s : lines) {
      const Series& ser = m.series(s);
      // Only points on this page may stretch the value axis, so a peak on another page does not
      // flatten the bars here.
      for (const Point& p : ser.points)
        if (p.x >= first && p.x <= last - 1) r.add(p.y);
      // The line is given whole, not just the page's part, so a segment whose ends lie on other
      // pages still crosses this one. Position 0 on the category axis is the first bar of the
      // page, hence the shift by first.
      QLineSeries* ls = newLine(m, s, 0, static_cast<int>(ser.points.size()), first, onClick);
      c->addSeries(ls);
      ls->attachAxis(cats);
      ls->attachAxis(values);
      hideMarker(c->legend(), ls, ser.inLegend);
    }
  // An axis needs some height: if all values are zero, the range becomes 0..1.
  if (r.lo == r.hi) r.hi = r.lo + 1;
  values->setRange(r.lo, r.hi);
  // Widens the range just set to round tick values, so it must follow setRange.
  values->applyNiceNumbers();
  valueLabels(values, r);
}

// Used for lines without labels: x is a true number on a value axis, and each line is paged by its
// own point count, not by the longest one.
void addLines(QChart* c, const ChartModel& m, const std::vector<int>& lines, const ClickFn& onClick) {
  auto* xs = new QValueAxis;
  auto* ys = new QValueAxis;
  c->addAxis(xs, Qt::AlignBottom);
  c->addAxis(ys, Qt::AlignLeft);
  xs->setLabelsAngle(-m.labelAngle());
  Range rx, ry;
  bool whole = true;
  for (int s : lines) {
    const Series& ser = m.series(s);
    const auto [first, last] = m.pageRange(s);
    for (int i = first; i < last; ++i) {
      const Point& p = ser.points[static_cast<size_t>(i)];
      rx.add(p.x);
      ry.add(p.y);
      // One fractional x is enough to keep decimals on the whole x axis.
      whole = whole && p.x == std::floor(p.x);
    }
    QLineSeries* ls = newLine(m, s, first, last, 0, onClick);
    c->addSeries(ls);
    ls->attachAxis(xs);
    ls->attachAxis(ys);
    hideMarker(c->legend(), ls, ser.inLegend);
  }
  if (rx.lo == rx.hi) rx.hi = rx.lo + 1;
  if (ry.lo == ry.hi) ry.hi = ry.lo + 1;
  xs->setRange(rx.lo, rx.hi);
  if (whole) xs->setLabelFormat(QStringLiteral("%.0f"));
  ys->setRange(ry.lo, ry.hi);
  ys->applyNiceNumbers();
  valueLabels(ys, ry);
}

}  // namespace

// The chart comes back without a parent, so the caller must hand it to a view or a scene. Without
// onClick no click is connected, as suits images and print.
QChart* buildChart(const ChartModel& m, const ClickFn& onClick) {
  auto* c = new QChart;
  c->setAnimationOptions(QChart::NoAnimation);
  QStringList title;
  // Qt shows a chart title as rich text, so a "<" in a name would be taken for markup. Each line
  // is escaped before the joining, which keeps the <br> itself working.
  for (const QString& l : m.titleLines()) title << l.toHtmlEscaped();
  c->setTitle(title.join(QStringLiteral("<br>")));
  c->legend()->setVisible(m.legendVisible());
  c->legend()->setAlignment(m.legendPlace() == LegendPlace::Bottom ? Qt::AlignBottom : Qt::AlignRight);

  // Bars and lines are only gathered in the loop, because the choice of axes depends on which
  // kinds are active. Pies need no axes and are added at once.
  std::vector<int> vbars, hbars, lines;
  for (int s = 0; s < m.seriesCount(); ++s) {
    const Series& ser = m.series(s);
    if (!ser.active) continue;
    switch (ser.kind) {
      case SeriesKind::Pie:
        addPie(c, m, s, onClick);
        break;
      case SeriesKind::Bars:
        vbars.push_back(s);
        break;
      case SeriesKind::HorizontalBars:
        hbars.push_back(s);
        break;
      case SeriesKind::Lines:
        lines.push_back(s);
        break;
    }
  }
  // One set of axes per chart: vertical bars with their lines, else
  // horizontal bars, else the lines alone (on their labels where they have
  // them).
  if (!vbars.empty())
    addBars(c, m, vbars, lines, false, onClick);
  else if (!hbars.empty())
    addBars(c, m, hbars, {}, true, onClick);
  else if (std::any_of(lines.begin(), lines.end(), [&m](int s) {
             return std::any_of(m.series(s).points.begin(), m.series(s).points.end(),
                                [](const Point& p) { return !p.label.isEmpty(); });
           }))
    addBars(c, m, {}, lines, false, onClick);
  else if (!lines.empty())
    addLines(c, m, lines, onClick);
  return c;
}

namespace {

// The chart laid out at a size in a scene of its own, for images and pages.
struct Staged {
  // The scene owns the chart once it is added and deletes it at the end, so the pointer is not
  // deleted separately.
  QGraphicsScene scene;
  QChart* chart;
  Staged(const ChartModel& m, const QSizeF& size) : chart(buildChart(m)) {
    scene.addItem(chart);
    // The size must be set before the layout requests are sent, or the chart would be arranged for
    // another size.
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    // The chart lays itself out on posted requests; take them now, and
    // nothing else the program has posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
};

}  // namespace

QImage renderChart(const ChartModel& model, const QSize& size) {
  Staged st(model, size);
  QImage img(size, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, and the scene paints no full background of its own.
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  st.scene.render(&p, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
  return img;
}

// The settings are written into the shared current printer before beginDoc and stay there
// afterwards. The page size is read after it, when the orientation is in force.
bool printChart(const ChartModel& model, printer::Orientation o) {
  printer::Printer& pr = printer::currentPrinter();
  pr.settings.orientation = o;
  const QStringList title = model.titleLines();
  pr.settings.title = title.isEmpty() ? QStringLiteral("Диаграмма") : title.join(QLatin1Char(' '));
  if (!pr.beginDoc()) return false;
  const QSizeF page = pr.pageSize();
  // Laid out at the screen's 96 pixels per inch of the sheet, so the texts
  // keep their size on paper as on the screen, then drawn over the page.
  const QSizeF logical(page.width() / pr.ppiX() * 96, page.height() / pr.ppiY() * 96);
  printer::Canvas& canvas = pr.canvas();
  if (QPainter* p = canvas.painter()) {
    // A page 4800 units wide at 600 per inch is 8 inches, so the chart is laid out 768 wide and
    // stretched back to 4800 by the render.
    Staged st(model, logical);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    st.scene.render(p, QRectF(QPointF(0, 0), page), QRectF(QPointF(0, 0), logical));
    p->restore();
  } else {
    // A canvas without a QPainter gets the chart as a picture, fitted to the whole page.
    canvas.drawImage(QRectF(QPointF(0, 0), page), renderChart(model, logical.toSize() * 2));
  }
  return pr.endDoc();
}

// Without a model the widget makes and owns one; a model passed in stays the caller's. A model has
// room for one listener of each kind, so it serves one widget at a time.
ChartWidget::ChartWidget(ChartModel* model, QWidget* parent) : QChartView(parent) {
  if (!model) {
    own_ = std::make_unique<ChartModel>();
    model = own_.get();
  }
  model_ = model;
  model_->setOnChanged([this] { scheduleRefresh(); });
  // The model may end first; the null pointer then tells refresh and the destructor to leave it
  // alone.
  model_->setOnDestroyed([this] { model_ = nullptr; });
  setRenderHint(QPainter::Antialiasing);

  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  up_->setToolTip(QStringLiteral("Следующая страница"));
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  down_->setToolTip(QStringLiteral("Предыдущая страница"));
  // With buttonsPage_ off, the button only sends its signal and the window decides what to do.
  // With it on, the page has already turned when the signal goes out.
  connect(up_, &QToolButton::clicked, this, [this] {
    if (buttonsPage_) nextPage();
    emit upPressed();
  });
  connect(down_, &QToolButton::clicked, this, [this] {
    if (buttonsPage_) previousPage();
    emit downPressed();
  });
  up_->hide();
  down_->hide();

  menu_ = new QMenu(this);
  printH_ = menu_->addAction(QStringLiteral("Вывести на печать горизонтально"));
  printV_ = menu_->addAction(QStringLiteral("Вывести на печать вертикально"));
  connect(printH_, &QAction::triggered, this, [this] { print(printer::Orientation::Landscape); });
  connect(printV_, &QAction::triggered, this, [this] { print(printer::Orientation::Portrait); });
  refresh();
}

// Takes the callbacks back, since they hold this widget and a model passed in may live on. For an
// owned model it happens before own_ destroys it.
ChartWidget::~ChartWidget() {
  if (!model_) return;
  model_->setOnChanged({});
  model_->setOnDestroyed({});
}

// Filling a chart with 20 points reports 20 changes but queues one redraw, which runs when control
// returns to the event loop. The queued call is tied to this widget and is dropped if the widget
// goes first.
void ChartWidget::scheduleRefresh() {
  if (pending_) return;
  pending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the redraw, so that a change made during it can queue another. The
        // revision test skips the work when a direct refresh() has already drawn this state.
        pending_ = false;
        if (model_ && drawn_ != model_->revision()) refresh();
      },
      Qt::QueuedConnection);
}

void ChartWidget::refresh() {
  if (!model_) return;  // the window is closing
  // setChart gives the former chart back to the caller, so it has to be remembered and deleted
  // here.
  QChart* old = chart();
  setChart(buildChart(*model_, [this](int s, int i) { clickPoint(s, i); }));
  // The old chart may be the one whose point was just clicked: let its
  // signal return first.
  if (old) old->deleteLater();
  setRubberBand(model_->zoomAllowed() ? QChartView::RectangleRubberBand : QChartView::NoRubberBand);
  setToolTip(model_->hint());
  drawn_ = model_->revision();
  // The switch may also be made on the model itself, so the menu's check marks are taken from it
  // at each redraw.
  if (pie_) {
    pie_->setChecked(model_->series(pieSeries_).active);
    bars_->setChecked(!model_->series(pieSeries_).active);
  }
}

void ChartWidget::setPagingButtonsVisible(bool on) {
  up_->setVisible(on);
  down_->setVisible(on);
  placeButtons();
}

void ChartWidget::nextPage() {
  // Zoom goes back even when there is no further page. A turned page is drawn at once, and the
  // redraw queued by the model's change then finds its revision already drawn.
  chart()->zoomReset();
  if (model_->nextPage()) refresh();
}

void ChartWidget::previousPage() {
  chart()->zoomReset();
  if (model_->previousPage()) refresh();
}

void ChartWidget::setPieBarSwitch(int pie, int bars) {
  // A wrong index throws here, before the widget's own fields or menu have changed.
  model_->series(pie);
  model_->series(bars);  // both must exist
  pieSeries_ = pie;
  barSeries_ = bars;
  // The menu items are added once. A later call only changes the two indexes, which the actions
  // read when they are chosen.
  if (!pie_) {
    menu_->addSeparator();
    // An action group is exclusive by default, so checking one item clears the other.
    auto* group = new QActionGroup(this);
    pie_ = menu_->addAction(QStringLiteral("Круговая диаграмма"));
    bars_ = menu_->addAction(QStringLiteral("Гистограмма"));
    for (QAction* a : {pie_, bars_}) {
      a->setCheckable(true);
      group->addAction(a);
    }
    connect(pie_, &QAction::triggered, this, [this] {
      model_->showPie(pieSeries_, barSeries_, true);
      refresh();
    });
    connect(bars_, &QAction::triggered, this, [this] {
      model_->showPie(pieSeries_, barSeries_, false);
      refresh();
    });
  }
  // setChecked does not send triggered, so matching the marks to the model does not switch the
  // chart again.
  pie_->setChecked(model_->series(pie).active);
  bars_->setChecked(!model_->series(pie).active);
}

bool ChartWidget::print(printer::Orientation o) { return printChart(*model_, o); }

// The model makes the hint first, so the tooltip and the slots of the signal already see the new
// text. A hint raises no revision, hence the tooltip is set here and not left to refresh().
void ChartWidget::clickPoint(int series, int index) {
  model_->pointClicked(series, index);
  setToolTip(model_->hint());
  if (isVisible()) QToolTip::showText(QCursor::pos(), model_->hint(), this);
  emit pointClicked(series, index);
}

void ChartWidget::resizeEvent(QResizeEvent* e) {
  QChartView::resizeEvent(e);
  placeButtons();
}

// The buttons are in no layout and are placed by hand in the lower right corner. In a 400 by 300
// widget with buttons of 20 by 20, the upper one is at (376, 254) and the lower at (376, 276),
// which leaves 4 pixels below.
void ChartWidget::placeButtons() {
  const QSize b = up_->sizeHint();
  const int x = width() - b.width() - 4;
  const int y = height() - 2 * b.height() - 6;
  up_->setGeometry(x, y, b.width(), b.height());
  down_->setGeometry(x, y + b.height() + 2, b.width(), b.height());
  // Keeps both above the view's own viewport, which would otherwise cover them.
  up_->raise();
  down_->raise();
}

void ChartWidget::contextMenuEvent(QContextMenuEvent* e) { menu_->exec(e->globalPos()); }

}  // namespace lmw::chart
