// The chart window on Qt Charts, offscreen: a picture of each series kind
// (kept in LMW_CHART_SHOTS when it is set), the page of points it draws and
// the paging buttons, clicks on points, the pie or bar switch, and printing
// through the PDF printer in both orientations.
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QJsonObject>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QToolButton>
#include <set>

#include "base/NumberText.h"
#include "platform/chart/ChartModel.h"
#include "platform/chart/ui/ChartWidget.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"

using namespace lmw;
using namespace lmw::chart;

namespace {

QString shotsFolder(const QTemporaryDir& tmp) {
  const QString env = qEnvironmentVariable("LMW_CHART_SHOTS");
  if (env.isEmpty()) return tmp.path();
  QDir().mkpath(env);
  return env;
}

// Counts pixels close to a colour.
int pixelsNear(const QImage& img, QColor c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor p = img.pixelColor(x, y);
      if (std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40 && std::abs(p.blue() - c.blue()) < 40)
        ++n;
    }
  return n;
}

int distinctColours(const QImage& img) {
  std::set<QRgb> seen;
  for (int y = 0; y < img.height(); y += 2)
    for (int x = 0; x < img.width(); x += 2) seen.insert(img.pixel(x, y) & 0xF0F0F0);
  return static_cast<int>(seen.size());
}

void fillSalesStructure(ChartModel& m, int& pie, int& bars, int rows) {
  m.setTitle(QStringLiteral("Структура продаж"));
  pie = m.addSeries(SeriesKind::Pie, QStringLiteral("Валовая выручка"));
  bars = m.addSeries(SeriesKind::HorizontalBars, QStringLiteral("Валовая выручка"), kGreen);
  m.setActive(bars, false);
  std::vector<StructureRow> r;
  const char* names[] = {"Сахар-песок", "Мука пшеничная в/с", "Масло подсолнечное", "Гречка ядрица",
                         "Рис круглозерный", "Соль поваренная", "Чай черный байховый", "Кофе растворимый"};
  for (int i = 0; i < rows; ++i)
    r.push_back({1000.0 * (rows - i), QString::fromUtf8(names[i % 8]) + (i >= 8 ? QString::number(i) : QString())});
  fillStructure(m, pie, bars, r, OthersRule{6});
}

QBarCategoryAxis* categoryAxis(QChart* c) {
  for (QAbstractAxis* a : c->axes())
    if (auto* cat = qobject_cast<QBarCategoryAxis*>(a)) return cat;
  return nullptr;
}

}  // namespace

TEST(ChartWidgetShots, EachSeriesKindDrawsAPicture) {
  QTemporaryDir tmp;
  const QString folder = shotsFolder(tmp);
  const QSize size(640, 420);

  // Pie with percent marks and "Прочие".
  ChartModel pieChart;
  int pie = 0, hbars = 0;
  fillSalesStructure(pieChart, pie, hbars, 9);
  const QImage pieShot = renderChart(pieChart, size);

  // The same rows as horizontal bars, the first row at the top.
  ChartModel barChart;
  fillSalesStructure(barChart, pie, hbars, 9);
  barChart.showPie(pie, hbars, false);
  const QImage hbarShot = renderChart(barChart, size);

  // Gradient bars coloured by their rise or fall, with the trend line.
  ChartModel dyn;
  dyn.setTitle(QStringLiteral("Сахар-песок"));
  dyn.setLegendVisible(false);
  const int sale = dyn.addSeries(SeriesKind::Bars, QStringLiteral("Продажа"), kRed);
  dyn.series(sale).gradient = true;
  const int rise = dyn.addSeries(SeriesKind::Lines, QStringLiteral("Рост продаж"), kGreen);
  dyn.series(rise).lineWidth = 3;
  const double values[] = {120, 150, 140, 180, 210, 190, 230, 260};
  for (int n = 0; n < 8; ++n)
    dyn.addPoint(sale, values[n], QString::number(n + 1), n >= 1 && values[n - 1] > values[n] ? kRed : kGreen);
  dyn.addTrendLine(rise, dyn.trendOf(sale, 1), 8);
  const QImage barShot = renderChart(dyn, size);

  // Lines over days with square points, labels turned upright.
  ChartModel plan;
  plan.setTitle(QStringLiteral("Продажи (на данный момент)\nплан выполнен на 87,5%"));
  plan.setLegendPlace(LegendPlace::Bottom);
  plan.setLabelAngle(90);
  const int p = plan.addSeries(SeriesKind::Lines, QStringLiteral("План"), kRed);
  const int f = plan.addSeries(SeriesKind::Lines, QStringLiteral("Факт"), kBlue);
  for (int s : {p, f}) {
    plan.series(s).lineWidth = 3;
    plan.series(s).pointMarkers = true;
  }
  for (int d = 1; d <= 20; ++d) {
    plan.addXY(p, d, 1000.0 * d);
    plan.addXY(f, d, 900.0 * d + (d % 3) * 700);
  }
  const QImage lineShot = renderChart(plan, size);

  struct Shot {
    const char* file;
    const QImage& img;
  } shots[] = {{"pie.png", pieShot}, {"hbars.png", hbarShot}, {"bars-trend.png", barShot}, {"lines.png", lineShot}};
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.file);
    ASSERT_EQ(s.img.size(), size);
    EXPECT_GT(distinctColours(s.img), 8);  // not one colour: drawn
    EXPECT_TRUE(s.img.save(folder + QLatin1Char('/') + QString::fromLatin1(s.file)));
  }
  // Colours of the model reach the picture: green horizontal bars, red and
  // green dynamics bars, a red and a blue line.
  EXPECT_GT(pixelsNear(hbarShot, QColor(0, 128, 0)), 2000);
  EXPECT_GT(pixelsNear(barShot, QColor(255, 0, 0)), 200);
  EXPECT_GT(pixelsNear(barShot, QColor(0, 128, 0)), 200);
  EXPECT_GT(pixelsNear(lineShot, QColor(255, 0, 0)), 200);
  EXPECT_GT(pixelsNear(lineShot, QColor(0, 0, 255)), 200);
  // Neighbouring slices differ plainly.
  for (QColor c : {QColor(255, 0, 0), QColor(0, 128, 0), QColor(255, 255, 0), QColor(0, 0, 255)})
    EXPECT_GT(pixelsNear(pieShot, c), 1000) << c.name().toStdString();
}

TEST(ChartWidgetView, DrawsThePageAndPagesWithTheButtons) {
  ChartWidget w;
  ChartModel& m = w.model();
  const int bars = m.addSeries(SeriesKind::HorizontalBars, QStringLiteral("Валовая выручка"));
  for (int i = 0; i < 25; ++i) m.addPoint(bars, 10 + i, QStringLiteral("Товар %1").arg(i + 1));
  m.setPointsPerPage(10);
  w.refresh();
  w.setPagingButtonsVisible(true);
  w.resize(500, 400);
  w.show();

  auto labels = [&] { return categoryAxis(w.chart())->categories(); };
  ASSERT_EQ(labels().size(), 10);
  EXPECT_EQ(labels().front(), QStringLiteral("Товар 1"));
  // The up arrow shows the next page, the down arrow the previous one.
  w.upButton()->click();
  EXPECT_EQ(m.page(), 2);
  EXPECT_EQ(labels().front(), QStringLiteral("Товар 11"));
  w.upButton()->click();
  w.upButton()->click();  // no page beyond the last
  EXPECT_EQ(m.page(), 3);
  EXPECT_EQ(labels().size(), 5);
  EXPECT_EQ(labels().back(), QStringLiteral("Товар 25"));
  w.downButton()->click();
  EXPECT_EQ(m.page(), 2);

  // A click on a bar of the page names the model's point.
  auto* series = qobject_cast<QHorizontalBarSeries*>(w.chart()->series().front());
  ASSERT_NE(series, nullptr);
  int clickedSeries = -1, clickedIndex = -1;
  QObject::connect(&w, &ChartWidget::pointClicked, [&](int s, int i) {
    clickedSeries = s;
    clickedIndex = i;
  });
  emit series->barSets().front()->clicked(3);
  EXPECT_EQ(clickedSeries, bars);
  EXPECT_EQ(clickedIndex, 13);
  EXPECT_EQ(m.hint(), FmtNumN(4, 2, 23));
  EXPECT_EQ(w.toolTip(), m.hint());

  // Buttons handed to the window (moving its grid's row) leave the page.
  int ups = 0;
  QObject::connect(&w, &ChartWidget::upPressed, [&] { ++ups; });
  w.setButtonsPage(false);
  w.upButton()->click();
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(m.page(), 2);

  // A change of the model is drawn once the event loop runs.
  m.clear(bars);
  for (int i = 0; i < 3; ++i) m.addPoint(bars, i, QStringLiteral("Новый %1").arg(i));
  QCoreApplication::processEvents();
  EXPECT_EQ(labels().size(), 3);
  EXPECT_EQ(labels().front(), QStringLiteral("Новый 0"));
}

TEST(ChartWidgetView, RepeatedLabelsAndColouredBars) {
  ChartWidget w;
  ChartModel& m = w.model();
  const int bars = m.addSeries(SeriesKind::Bars, QStringLiteral("Продажа"), kRed);
  // Goods names cut to the same first characters still make one bar each.
  m.addPoint(bars, 5, QStringLiteral("Сахар"), kGreen);
  m.addPoint(bars, 4, QStringLiteral("Сахар"), kRed);
  m.addPoint(bars, 6, QStringLiteral("Сахар"), kGreen);
  w.refresh();
  EXPECT_EQ(categoryAxis(w.chart())->count(), 3);
  // Bars of two colours: one set per colour, each bar in one of them.
  auto* stacked = qobject_cast<QStackedBarSeries*>(w.chart()->series().front());
  ASSERT_NE(stacked, nullptr);
  ASSERT_EQ(stacked->count(), 2);
  const QBarSet* green = stacked->barSets()[0];
  const QBarSet* red = stacked->barSets()[1];
  EXPECT_EQ(green->at(0), 5);
  EXPECT_EQ(green->at(1), 0);
  EXPECT_EQ(red->at(1), 4);
  // One legend entry for the series.
  int shown = 0;
  for (QLegendMarker* mk : w.chart()->legend()->markers()) shown += mk->isVisible();
  EXPECT_EQ(shown, 1);
  emit stacked->barSets()[1]->clicked(1);
  EXPECT_EQ(m.hint(), FmtNumN(4, 2, 4));
}

TEST(ChartWidgetView, PieOrBarsFromTheMenuAndSliceHints) {
  ChartWidget w;
  int pie = 0, bars = 0;
  fillSalesStructure(w.model(), pie, bars, 9);
  w.setPieBarSwitch(pie, bars);
  w.refresh();
  ASSERT_NE(w.pieAction(), nullptr);
  EXPECT_TRUE(w.pieAction()->isChecked());
  auto* ps = qobject_cast<QPieSeries*>(w.chart()->series().front());
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->count(), 7);  // six rows and "Прочие"
  // The legend names the slices, the slices show their shares.
  const QList<QLegendMarker*> markers = w.chart()->legend()->markers(ps);
  EXPECT_EQ(markers.back()->label(), kOthersLabel);
  EXPECT_TRUE(ps->slices().front()->label().endsWith(QStringLiteral(" %")));
  emit ps->slices().back()->clicked();
  EXPECT_EQ(w.model().hint(), FmtNumN(4, 2, 3000 + 2000 + 1000));

  w.barsAction()->trigger();
  EXPECT_FALSE(w.chart()->legend()->isVisible());
  auto* hb = qobject_cast<QHorizontalBarSeries*>(w.chart()->series().front());
  ASSERT_NE(hb, nullptr);
  const QStringList cats = categoryAxis(w.chart())->categories();
  EXPECT_EQ(cats.front(), kOthersLabel);
  EXPECT_EQ(cats.back(), QStringLiteral("Сахар-песок"));  // the first row at the top
  w.pieAction()->trigger();
  EXPECT_TRUE(w.chart()->legend()->isVisible());
  EXPECT_NE(qobject_cast<QPieSeries*>(w.chart()->series().front()), nullptr);
}

TEST(ChartWidgetPrint, PrintsOnePageInEitherOrientation) {
  QTemporaryDir pdf;
  printer::Printer& pr = printer::currentPrinter();
  pr.setPdfFolder(pdf.path());
  pr.refresh();
  ASSERT_TRUE(pr.setPrinterName(QStringLiteral("PDF")));
  ChartWidget w;
  int pie = 0, bars = 0;
  fillSalesStructure(w.model(), pie, bars, 9);
  w.resize(600, 400);
  ASSERT_TRUE(w.print(printer::Orientation::Landscape));
  w.printPortraitAction()->trigger();
  const auto jobs = printer::readPdfJournal(pdf.path());
  pr.setPdfFolder({});
  pr.refresh();
  ASSERT_EQ(jobs.size(), 2u);
  const QString shots = qEnvironmentVariable("LMW_CHART_SHOTS");
  for (size_t i = 0; i < jobs.size() && !shots.isEmpty(); ++i) {
    const QString copy = shots + QStringLiteral("/print-%1.pdf").arg(i);
    QFile::remove(copy);
    QFile::copy(jobs[i].value(QStringLiteral("file")).toString(), copy);
  }
  EXPECT_EQ(jobs[0].value(QStringLiteral("orientation")).toString(), QStringLiteral("landscape"));
  EXPECT_EQ(jobs[1].value(QStringLiteral("orientation")).toString(), QStringLiteral("portrait"));
  for (const QJsonObject& job : jobs) {
    EXPECT_TRUE(job.value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(job.value(QStringLiteral("pages")).toInt(), 1);
    EXPECT_EQ(job.value(QStringLiteral("title")).toString(), QStringLiteral("Структура продаж"));
    // The page holds the chart as text a reader finds: title and legend.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {job.value(QStringLiteral("file")).toString(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Структура продаж"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Прочие"))) << text.toStdString();
  }
}

TEST(ChartWidgetView, BarsWithTrendLinesAndTheLinesViewOfTheSameSums) {
  // Two bar series side by side, their two trend lines out of the legend,
  // and the same sums as lines for the other view.
  ChartWidget w;
  ChartModel& m = w.model();
  m.setTitle(QStringLiteral("Динамика продаж"));
  m.setLegendPlace(LegendPlace::Bottom);
  const int income = m.addSeries(SeriesKind::Bars, QStringLiteral("Доход с продаж"), kRed);
  const int profit = m.addSeries(SeriesKind::Bars, QStringLiteral("Валовая прибыль"), kGreen);
  const int incomeTrend = m.addSeries(SeriesKind::Lines, QStringLiteral("Доход"), kRed);
  const int profitTrend = m.addSeries(SeriesKind::Lines, QStringLiteral("Прибыль"), kGreen);
  const int incomeLine = m.addSeries(SeriesKind::Lines, QStringLiteral("Доход с продаж"), kRed);
  const int profitLine = m.addSeries(SeriesKind::Lines, QStringLiteral("Валовая прибыль"), kGreen);
  m.series(incomeTrend).inLegend = false;
  m.series(profitTrend).inLegend = false;
  m.setActive(incomeLine, false);
  m.setActive(profitLine, false);
  const char* months[] = {"январь 24", "февраль 24", "март 24", "апрель 24", "май 24"};
  const double sumR[] = {1000, 1300, 1250, 1600, 1800}, sumZ[] = {800, 1000, 1000, 1250, 1380};
  for (int k = 0; k < 5; ++k) {
    const QString label = QString::fromUtf8(months[k]);
    m.addPoint(income, sumR[k], label);
    m.addPoint(profit, sumR[k] - sumZ[k], label);
    m.addPoint(incomeLine, sumR[k], label);
    m.addPoint(profitLine, sumR[k] - sumZ[k], label);
  }
  m.addTrendLine(incomeTrend, leastSquares({800, 1000, 1000, 1250, 1380}), 5);
  m.addTrendLine(profitTrend, m.trendOf(profit), 5);
  w.refresh();
  QTemporaryDir tmp;
  const QImage shot = renderChart(m, QSize(640, 420));
  EXPECT_TRUE(shot.save(shotsFolder(tmp) + QStringLiteral("/dynamics.png")));

  int bars = 0, lines = 0, shown = 0;
  for (QAbstractSeries* s : w.chart()->series()) {
    if (auto* b = qobject_cast<QBarSeries*>(s)) bars += static_cast<int>(b->count());
    lines += qobject_cast<QLineSeries*>(s) != nullptr;
  }
  for (QLegendMarker* mk : w.chart()->legend()->markers()) shown += mk->isVisible();
  EXPECT_EQ(bars, 2);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(shown, 2);  // the trend lines stay out of the legend
  EXPECT_EQ(w.chart()->legend()->alignment(), Qt::AlignBottom);
  EXPECT_EQ(categoryAxis(w.chart())->categories().front(), QStringLiteral("январь 24"));

  // The lines view: the bars hidden, the lines keep the months as labels.
  m.setActive(income, false);
  m.setActive(profit, false);
  m.setActive(incomeLine, true);
  m.setActive(profitLine, true);
  w.refresh();
  bars = lines = 0;
  for (QAbstractSeries* s : w.chart()->series()) {
    bars += qobject_cast<QBarSeries*>(s) != nullptr;
    lines += qobject_cast<QLineSeries*>(s) != nullptr;
  }
  EXPECT_EQ(bars, 0);
  EXPECT_EQ(lines, 4);
  ASSERT_NE(categoryAxis(w.chart()), nullptr);
  EXPECT_EQ(categoryAxis(w.chart())->categories().back(), QStringLiteral("май 24"));
  // A click near the third point of a line names it.
  QLineSeries* line = nullptr;
  for (QAbstractSeries* s : w.chart()->series())
    if (s->name() == QStringLiteral("Валовая прибыль")) line = qobject_cast<QLineSeries*>(s);
  ASSERT_NE(line, nullptr);
  int clicked = -1, clickedSeries = -1;
  QObject::connect(&w, &ChartWidget::pointClicked, [&](int s, int i) {
    clickedSeries = s;
    clicked = i;
  });
  emit line->clicked(QPointF(2.2, 300));
  EXPECT_EQ(clickedSeries, profitLine);
  EXPECT_EQ(clicked, 2);
  EXPECT_EQ(m.hint(), FmtNumN(4, 2, 250));
}

// A report window's core owns its chart and goes before the window's widgets:
// the widget then draws and releases nothing of it (it used to write into
// the freed model when it went).
TEST(ChartWidgetView, AModelThatGoesFirstIsLeftAlone) {
  auto model = std::make_unique<ChartModel>();
  const int bars = model->addSeries(SeriesKind::Bars, QStringLiteral("Продажа"));
  model->addPoint(bars, 5, QStringLiteral("Январь"));
  auto* w = new ChartWidget(model.get());
  w->refresh();
  const QChart* drawn = w->chart();
  model.reset();
  w->refresh();  // nothing to draw: the old picture stays
  EXPECT_EQ(w->chart(), drawn);
  delete w;
}
