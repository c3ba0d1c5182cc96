// The charts of the sales structure and of the dynamics: the model the runs
// fill (slices, "Прочие", the bars' order, labels, points per page, the
// hint, the six series of the dynamics with their trend lines), the Qt
// picture of each chart kind with the series' colours at the bars' centres,
// a landscape print; and the windows from their menu rows.
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "base/NumberText.h"
#include "platform/chart/ui/ChartWidget.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/dynamics/DinamSale.h"
#include "reports/sales/hits/HitSale.h"
#include "reports/sales/dynamics/ui/FormDinamSale.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"

namespace lmw {
namespace {

using namespace reports;

// Thirty rows of falling revenue; the last ten sold below their cost.
void thirtyRows(THitSale& s) {
  // Rows 1 to 20 earn half their revenue, 150 down to 102.5, and rows 21 to 30 lose 10 each, so
  // revenue and markup both put the rows in the order of their numbers.
  for (int i = 0; i < 30; ++i) {
    auto r = std::make_unique<TRepObVed>();
    // The number is padded to two digits, so the names sort as text in the same order as the
    // numbers.
    r->name = QStringLiteral("Товар номер %1 с длинным названием").arg(i + 1, 2, 10, QLatin1Char('0'));
    r->rrs = 300 - 5 * i;
    r->rzs = i < 20 ? r->rrs / 2 : r->rrs + 10;
    r->rk = 1;
    s.StGRep.push_back(std::move(r));
  }
}

TEST(SalesCharts, StructureSlicesOthersAndBars) {
  THitSale s;
  thirtyRows(s);
  s.CodeSort = 2;  // the markup: the rest of the rows is negative
  s.InChart();
  const chart::ChartModel& m = s.Chart;
  ASSERT_EQ(m.pointCount(THitSale::kPie), 21);
  // Worked out from the rows themselves: the twenty shown make 2525, all thirty 2425, so the slice
  // of the rest must be -100.
  double shown = 0, total = 0;
  for (int i = 0; i < 20; ++i) shown += m.point(THitSale::kPie, i).y;
  for (const auto& r : s.StGRep) total += r->rrs - r->rzs;
  EXPECT_EQ(m.point(THitSale::kPie, 20).label, chart::kOthersLabel);
  EXPECT_DOUBLE_EQ(m.point(THitSale::kPie, 20).y, total - shown);
  EXPECT_LT(m.point(THitSale::kPie, 20).y, 0);
  // The cut at 12 characters falls just before the number, so all the named slices carry the same
  // label; the longer cut of the bars still tells the rows apart.
  EXPECT_EQ(m.point(THitSale::kPie, 0).label, QStringLiteral("Товар номер "));  // 12 characters
  ASSERT_EQ(m.pointCount(THitSale::kBars), 21);
  // The bars run backwards: the rest comes first, then bar i shows row 21 - i, which leaves the
  // best row at the last index.
  EXPECT_EQ(m.point(THitSale::kBars, 0).label, chart::kOthersLabel);
  EXPECT_EQ(m.point(THitSale::kBars, 1).label, QStringLiteral("Товар номер 20 с длинным "));  // 25
  EXPECT_EQ(m.point(THitSale::kBars, 20).label, QStringLiteral("Товар номер 01 с длинным "));
  EXPECT_EQ(m.pointsPerPage(), 21);
  EXPECT_EQ(m.page(), m.pageCount());
  EXPECT_TRUE(m.series(THitSale::kPie).active);
  EXPECT_FALSE(m.series(THitSale::kBars).active);
  // The Qt series drawn from it: the pie's 21 slices, the last as large as
  // the negative rest.
  std::unique_ptr<QChart> qc(chart::buildChart(m));
  // value(0) gives null for a chart without series, and the cast gives null for a series of
  // another kind, so the check below catches both.
  auto* qpie = qobject_cast<QPieSeries*>(qc->series().value(0));
  ASSERT_NE(qpie, nullptr);
  ASSERT_EQ(qpie->count(), 21);
  // The model keeps the sign of the rest, -100, while the Qt slice gets its size, 100.
  EXPECT_DOUBLE_EQ(qpie->slices().last()->value(), std::fabs(total - shown));

  struct Case {
    const char* text;
    int slices;
  };
  // A limit of 0 or one above the row count shows all 30 rows with no slice for the rest. Text
  // that is no number gives the same 21 slices as the untouched field, and 5 gives five rows and
  // the rest.
  for (const Case& c : {Case{"0", 30}, Case{"x", 21}, Case{"40", 30}, Case{"5", 6}}) {
    SCOPED_TRACE(c.text);
    s.C.EdKolPos = QString::fromLatin1(c.text);
    s.InChart();
    EXPECT_EQ(s.Chart.pointCount(THitSale::kPie), c.slices);
  }
  // Sorted by names, the chart shows the bars.
  s.C.CBoxSortName = true;
  s.InChart();
  EXPECT_TRUE(s.Chart.series(THitSale::kBars).active);
  EXPECT_FALSE(s.Chart.series(THitSale::kPie).active);
  // A click on a slice sets the hint to its value.
  s.Chart.pointClicked(THitSale::kPie, 1);
  EXPECT_EQ(s.Chart.hint(), FmtNumN(4, 2, s.Chart.point(THitSale::kPie, 1).y));
}

struct SalesStore {
  // As a member it is built before the constructor's body runs, so the settings below are laid
  // over what it prepares, and it lives as long as the store.
  test::ReportEnv env;
  SalesStore() {
    globals().RepSQLMode = false;
    globals().KSMax = 5;
    // Clearing the rights and setting only element 0 opens every goods group to the operator.
    globals().OperGrupRights.fill(0);
    globals().OperGrupRights[0] = 1;
    AssignFileNames();
    test::runFixture({test::reportFixture("store.py"), globals().DirBase, test::reportFixture("sales.json")});
    TParamRec& p = ParamRec();
    // The period is 31.01.24 to 01.04.24. The dynamics get three buckets from it, the first
    // labelled January, so the closing date opens no fourth one. Tests that need another start
    // change ParamRec() after building the store.
    p.db = 31, p.mb = 1, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    SetRepAccount(p, 1, {});
  }
};

TEST(SalesCharts, DynamicsSeriesTrendsAndTheLinesView) {
  SalesStore st;
  TDinamSale s;
  s.Work();
  const chart::ChartModel& m = s.Chart;
  ASSERT_EQ(m.seriesCount(), 6);
  // Income and gross profit per bucket on the bars and on the lines.
  const double income[] = {24, 99, 0}, profit[] = {12, 50.5, 0}, cost[] = {12, 48.5, 0};
  for (int series : {TDinamSale::kIncomeBars, TDinamSale::kIncomeLine, TDinamSale::kProfitBars, TDinamSale::kProfitLine}) {
    // Stops the test on a wrong count, since the loop below reads points 0 to 2 of each series.
    ASSERT_EQ(m.pointCount(series), 3) << series;
    for (int i = 0; i < 3; ++i)
      EXPECT_DOUBLE_EQ(m.point(series, i).y,
                       series == TDinamSale::kIncomeBars || series == TDinamSale::kIncomeLine ? income[i] : profit[i]);
  }
  EXPECT_EQ(m.point(TDinamSale::kIncomeBars, 0).label, QStringLiteral("Январь 24"));
  // The red trend follows the sales at purchase prices.
  const chart::Trend t = chart::leastSquares({cost[0], cost[1], cost[2]});
  // For costs 12, 48.5 and 0 at x = 0, 1, 2 the slope is -6 and the mean about 20.17, so the line
  // goes from about 26.17 to 14.17. A trend through the income would start at 53, so the two
  // cannot be confused.
  EXPECT_NEAR(m.point(TDinamSale::kIncomeTrend, 0).y, t.intercept, 1e-9);
  EXPECT_NEAR(m.point(TDinamSale::kIncomeTrend, 1).y, t.at(2), 1e-9);
  // The trend is drawn by its two ends, so point 1 lies at the last bucket, x = 2, and not at x =
  // 1.
  EXPECT_EQ(m.point(TDinamSale::kIncomeTrend, 1).x, 2);
  EXPECT_FALSE(m.series(TDinamSale::kIncomeTrend).inLegend);
  EXPECT_EQ(m.series(TDinamSale::kIncomeBars).colour, chart::kRed);
  EXPECT_EQ(m.series(TDinamSale::kProfitBars).colour, chart::kGreen);
  // "Zazed" shows the lines and hides the bars, also after a second run.
  s.MenuLineClick();
  s.Work();
  EXPECT_FALSE(s.Chart.series(TDinamSale::kIncomeBars).active);
  EXPECT_TRUE(s.Chart.series(TDinamSale::kIncomeLine).active);
  // Three points and not six: the second run refills the series instead of adding to it.
  EXPECT_EQ(s.Chart.pointCount(TDinamSale::kIncomeLine), 3);
  s.MenuHiClick();
  EXPECT_FALSE(s.Chart.series(TDinamSale::kIncomeTrend).active);
  s.MenuGistClick();
  EXPECT_TRUE(s.Chart.series(TDinamSale::kProfitBars).active);
  EXPECT_FALSE(s.Chart.series(TDinamSale::kProfitLine).active);
}

// The caller owns the temporary folder and must keep it alive while pictures are saved there. A
// folder named by the variable is created if needed and outlives the test.
QString shots(const QTemporaryDir& tmp) {
  const QString env = qEnvironmentVariable("LMW_CHART_SHOTS");
  if (env.isEmpty()) return tmp.path();
  QDir().mkpath(env);
  return env;
}

bool near(QColor a, QColor b) {
  // Each channel may differ by up to 39, which leaves room for blending at edges but still
  // separates red from green.
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// The pixel of the picture under a point of the chart's series.
QColor at(chart::ChartWidget& w, const QImage& img, QPointF value, QAbstractSeries* s) {
  // The position in the chart is taken as a scene position, which holds while the chart sits at
  // the scene's origin. The picture counts device pixels, so at a ratio of 2 the widget's point
  // (100, 50) is read at pixel (200, 100).
  const QPoint p = w.mapFromScene(w.chart()->mapToPosition(value, s)) * img.devicePixelRatio();
  return img.pixelColor(p);
}

// Every bar's set colour stands at the centre of its bar.
void barsCoverTheirCentres(chart::ChartWidget& w, const QImage& img, bool horizontal) {
  // Counts the bars really looked at, so that a chart without bars, or with nothing but tiny ones,
  // cannot pass.
  int checked = 0;
  for (QAbstractSeries* s : w.chart()->series()) {
    auto* bars = qobject_cast<QAbstractBarSeries*>(s);
    if (!bars) continue;
    const QList<QBarSet*> sets = bars->barSets();
    // Qt's bar width is that of the whole group in one category, shared equally by its sets.
    const double width = bars->barWidth() / double(sets.size());
    for (int k = 0; k < sets.size(); ++k)
      for (int i = 0; i < sets[k]->count(); ++i) {
        const double v = sets[k]->at(i);
        // A bar shorter than one unit may have no pixel of its own to read, and a zero bar has
        // none.
        if (std::fabs(v) < 1) continue;
        // Category i is centred on i. With a group width of 0.5 and two sets, each bar is 0.25
        // wide and the centres in category 0 are -0.125 and 0.125.
        const double pos = i - bars->barWidth() / 2 + width * (k + 0.5);
        // Half the value is the middle of the bar's length, for negative values too; horizontal
        // bars swap the two axes.
        const QPointF value = horizontal ? QPointF(v / 2, pos) : QPointF(pos, v / 2);
        EXPECT_TRUE(near(at(w, img, value, s), sets[k]->color()))
            << sets[k]->label().toStdString() << " " << i << " " << at(w, img, value, s).name().toStdString();
        ++checked;
      }
  }
  EXPECT_GT(checked, 1);
}

TEST(SalesCharts, PicturesOfEachKindAndALandscapePrint) {
  SalesStore st;
  QTemporaryDir tmp;
  const QString folder = shots(tmp);
  TDinamSale d;
  d.Work();
  // The widget works on the model it is given by pointer, so the report is declared first and
  // outlives it.
  chart::ChartWidget dw(&d.Chart);
  dw.resize(700, 450);
  dw.refresh();
  const QImage dyn = dw.grab().toImage();
  EXPECT_TRUE(dyn.save(folder + QStringLiteral("/dinam-bars.png")));
  barsCoverTheirCentres(dw, dyn, false);
  // Two bar sets and the two trend lines; the lines of "Zazed" are not drawn.
  int sets = 0, lines = 0;
  for (QAbstractSeries* q : dw.chart()->series()) {
    // For a bar series count() is the number of its sets, not of its bars.
    if (auto* b = qobject_cast<QAbstractBarSeries*>(q)) sets += int(b->count());
    lines += q->type() == QAbstractSeries::SeriesTypeLine;
  }
  EXPECT_EQ(sets, 2);
  EXPECT_EQ(lines, 2);

  // Moves the start to 01.03.24 for the structure. The dynamics have already run, so the chart
  // printed further down keeps the longer period.
  ParamRec().db = 1, ParamRec().mb = 3;
  THitSale h;
  h.Work();
  chart::ChartWidget hw(&h.Chart);
  hw.resize(700, 450);
  hw.refresh();
  const QImage pie = hw.grab().toImage();
  EXPECT_TRUE(pie.save(folder + QStringLiteral("/hit-pie.png")));
  auto* ps = qobject_cast<QPieSeries*>(hw.chart()->series().value(0));
  ASSERT_NE(ps, nullptr);
  const QRectF area = hw.chart()->plotArea();
  // The pie's size is a share of the plot area's shorter side and gives the diameter, hence the
  // half.
  const double radius = ps->pieSize() * std::min(area.width(), area.height()) / 2;
  for (QPieSlice* sl : ps->slices()) {
    // Qt measures slice angles in degrees clockwise from twelve o'clock, and the scene's y grows
    // downwards, so the direction is (sin, -cos). A slice from 0 to 90 degrees is read at 45, up
    // and to the right, halfway between centre and rim.
    const double a = qDegreesToRadians(sl->startAngle() + sl->angleSpan() / 2);
    const QPointF c = area.center() + QPointF(std::sin(a), -std::cos(a)) * radius / 2;
    const QPoint p = hw.mapFromScene(c) * pie.devicePixelRatio();
    EXPECT_TRUE(near(pie.pixelColor(p), sl->color())) << sl->label().toStdString();
  }
  h.Chart.showPie(THitSale::kPie, THitSale::kBars, false);
  hw.refresh();
  const QImage hbars = hw.grab().toImage();
  EXPECT_TRUE(hbars.save(folder + QStringLiteral("/hit-bars.png")));
  barsCoverTheirCentres(hw, hbars, true);

  QTemporaryDir pdf;
  printer::Printer& pr = printer::currentPrinter();
  pr.setPdfFolder(pdf.path());
  // The printer list is read again after the folder is set, before the PDF printer is chosen by
  // name.
  pr.refresh();
  ASSERT_TRUE(pr.setPrinterName(QStringLiteral("PDF")));
  ASSERT_TRUE(dw.print(printer::Orientation::Landscape));
  const auto jobs = printer::readPdfJournal(pdf.path());
  // The printer is shared, so its folder is reset once the journal is read and before the checks
  // that may end the test.
  pr.setPdfFolder({});
  pr.refresh();
  ASSERT_EQ(jobs.size(), 1u);
  const QString info = QString::fromUtf8(
      test::runTool(QStringLiteral("pdfinfo"), {jobs[0].value(QStringLiteral("file")).toString()}));
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
  ASSERT_TRUE(size.hasMatch()) << info.toStdString();
  // Landscape shows as a page wider than it is high.
  EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << info.toStdString();
  // The line break in the pattern keeps 10 or 12 pages from passing as 1.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")).match(info).hasMatch()) << info.toStdString();
}

// Each window from each of its menu rows: no placeholder, the run from
// "Показать печатный вид >>" (or its twin), nothing run by leaving the
// conditions page.
TEST(SalesWindows, FromTheirMenuRows) {
  SalesStore st;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  struct Row {
    const char* menu;
    const char* button;
    const char* file;
  };
  // Copies of a menu row open the same window and so expect the same print file, though some are
  // run from another of its buttons.
  const Row rows[] = {{"MenuHitSale", "ButShow", "hit-FormHitSale.txt"},
                      {"MenuHitSaleCopy", "ButShow", "hit-FormHitSale.txt"},
                      {"MenuHitSaleCopy2", "ButShow", "hit-FormHitSale.txt"},
                      {"MenuHitSalePr", "ButShow", "hit_pr-FormHitSalePr.txt"},
                      {"MenuDinamSale", "ButtonWork2", "dinams-FormDinamSale.txt"},
                      {"MenuDinamSaleCopy9", "ButtonWork2", "dinams-FormDinamSale.txt"},
                      {"MenuDinamPk", "ButtonWork2", "dinams_p-FormDinamPk.txt"},
                      {"MenuHitSaleKlient", "ButWork2", "hitkl-FormHitSaleKl.txt"},
                      {"MenuHitSaleKlientCopy", "ButtonWork", "hitkl-FormHitSaleKl.txt"},
                      {"MenuHitSaleKlientCopy9", "ButWork2", "hitkl-FormHitSaleKl.txt"},
                      {"MenuHitSaleGr", "ButWork2", "hit_tg-FormHitSaleGr.txt"},
                      {"MenuHitSaleGrCopy", "ButtonWork", "hit_tg-FormHitSaleGr.txt"},
                      {"MenuHitSaleGrCopy2", "ButWork2", "hit_tg-FormHitSaleGr.txt"},
                      {"MenuHitSalePrGr", "ButWork2", "hit_pgr-FormHitPrGr.txt"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.menu);
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(r.menu));
    ASSERT_NE(row, nullptr);
    const QString path = globals().DirTemp + QLatin1Char('/') + QString::fromLatin1(r.file);
    // Several rows share a file name, so the print left by the row before must go, or the check
    // that nothing has run yet would fail.
    QFile::remove(path);
    // The pointer owns the window for one pass of the loop; w below only borrows it.
    std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
    auto* w = qobject_cast<TFormRepStandart*>(o.get());
    ASSERT_NE(w, nullptr) << row->cls;
    EXPECT_TRUE(w->inherits(("lmw::reports::" + std::string(row->cls)).c_str())) << w->metaObject()->className();
    // Visiting every page in turn leaves the conditions page without pressing a button.
    for (int i = 0; i < w->PCReport->count(); ++i) w->PCReport->setCurrentIndex(i);
    EXPECT_FALSE(QFile::exists(path));  // leaving the conditions runs nothing
    auto* run = w->findChild<QPushButton*>(QString::fromLatin1(r.button));
    ASSERT_NE(run, nullptr);
    run->click();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
    // More than the heading row alone, so the run found data.
    EXPECT_GT(w->StGrid->rowCount(), 1);
    // indexOf gives -1 for a widget that is not among the pages, so the chart must be a page of
    // this window.
    EXPECT_GE(w->PCReport->indexOf(w->findChild<QWidget*>(QStringLiteral("SheetChart"))), 0);
  }
}

TEST(SalesWindows, TheStructureWindowsHintAndBars) {
  SalesStore st;
  ParamRec().db = 1, ParamRec().mb = 3;
  TFormHitSale w;
  w.EdKolPos->setText(QStringLiteral("2"));
  w.ButtonWork->click();
  chart::ChartModel& m = w.Rep->Chart;
  // A limit of 2 gives two goods and the slice of the rest.
  ASSERT_EQ(m.pointCount(THitSale::kPie), 3);
  // Goes through the widget, where the model's own test calls the model directly; both must end in
  // the same hint.
  w.ChartHit->clickPoint(THitSale::kPie, 0);
  EXPECT_EQ(m.hint(), FmtNumN(4, 2, m.point(THitSale::kPie, 0).y));
  w.ChartHit->barsAction()->trigger();
  EXPECT_TRUE(m.series(THitSale::kBars).active);
  EXPECT_FALSE(m.legendVisible());
  w.ChartHit->upButton()->click();  // one page: the last stays shown
  EXPECT_EQ(m.page(), m.pageCount());
  TFormHitSalePr pr;
  EXPECT_FALSE(pr.MenuSaveRating->isVisible());
  EXPECT_FALSE(pr.MenuSaveRating->isEnabled());
  EXPECT_EQ(pr.windowTitle(), QStringLiteral("Структура покупок по товарам"));
  // "Использовать цены без НДС" comes back as the operator left it.
  auto* a = new TFormHitSalePr;
  a->show();
  a->CBoxNotNDS->setChecked(true);
  a->close();
  auto* b = new TFormHitSalePr;
  // The second window is built after the first has closed and is read before it is ever shown, so
  // the tick must be restored while it is being built.
  EXPECT_TRUE(b->CBoxNotNDS->isChecked());
  b->close();
}

}  // namespace
}  // namespace lmw
