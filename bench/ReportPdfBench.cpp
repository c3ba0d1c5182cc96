// Preparing and exporting a report to PDF, against drawing the same page
// model straight on a PDF writer with QPainter in the same run: the
// engine's layout and its canvas should cost at most half as much again as
// the drawing itself, and grow linearly with the rows (10,000 rows, about
// 200 pages, against 100,000).
//
//   build/bench/bench_ReportPdfBench --benchmark_filter=.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include "BenchRatio.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/PagedPort.h"
#include "platform/report/Report.h"

using namespace lmw;
using namespace lmw::report;

namespace {

// The four columns fill the printable width, 15 + 105 + 35 + 35 = 190 mm, which is 210 less the
// two 10 mm margins. In height 297 - 20 leaves 277 mm, and the header and footer bands take 12 of
// it, so 265 / 5.2 gives 50 whole rows a page and 10,000 rows make about 200 pages. Changing a
// height here changes the page count behind both benchmarks.
const char* kTemplate = R"(<Report title="Bench">
  <Page width="210" height="297" left="10" top="10" right="10" bottom="10">
    <Band kind="PageHeader" height="6">
      <Memo left="0" top="0" width="15" height="6" size="9" bold="1" frame="15">№</Memo>
      <Memo left="15" top="0" width="105" height="6" size="9" bold="1" frame="15">Наименование</Memo>
      <Memo left="120" top="0" width="35" height="6" size="9" bold="1" frame="15" align="right">Кол-во</Memo>
      <Memo left="155" top="0" width="35" height="6" size="9" bold="1" frame="15" align="right">Сумма</Memo>
    </Band>
    <Band kind="MasterData" dataset="Goods" height="5.2">
      <Memo left="0" top="0" width="15" height="5.2" size="9" frame="15" align="center">[Line#]</Memo>
      <Memo left="15" top="0" width="105" height="5.2" size="9" frame="15">[Goods."name"]</Memo>
      <Memo left="120" top="0" width="35" height="5.2" size="9" frame="15" align="right">[Goods."kol"]</Memo>
      <Memo left="155" top="0" width="35" height="5.2" size="9" frame="15" align="right">[Goods."sum"]</Memo>
    </Band>
    <Band kind="PageFooter" height="6">
      <Memo left="110" top="1" width="80" height="5" size="8" align="right">Страница [Page#] из [TotalPages#]</Memo>
    </Band>
  </Page>
</Report>)";

// Both benchmarks write to this one path, each run over the last one's file, and main removes it
// at the end.
QString benchFile() { return QDir(QDir::tempPath()).filePath(QStringLiteral("lmw-report-bench.pdf")); }

// The data set's name must match the dataset attribute of the MasterData band, and the names
// tested in the callback must match the fields quoted in its memos. Values depend on the record
// number alone, so both benchmarks get equal pages.
void prepareBench(Report& r, int rows) {
  r.loadFromXml(kTemplate);
  r.addDataSet(UserDataSet{QStringLiteral("Goods"), rows, [](int rec, const QString& var, QVariant& v) {
                             // Record 0 gives quantity 1 and sum 12.5, record 96 gives 97 and
                             // 1212.5, and record 97 starts again at 1. For another name v stays
                             // as it came.
                             if (var == QLatin1String("name"))
                               v = QStringLiteral("Товар номер %1 упаковка 12 шт").arg(rec + 1);
                             else if (var == QLatin1String("kol"))
                               v = rec % 97 + 1;
                             else if (var == QLatin1String("sum"))
                               v = (rec % 97 + 1) * 12.5;
                           }});
  r.prepare();
}

void BM_PrepareAndExportPdf(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  int pages = 0;
  for (auto _ : bench::counted(state)) {
    // A new report each time, so loading the template and laying out the pages are part of every
    // iteration along with the export.
    Report r;
    prepareBench(r, rows);
    r.exportTo(ExportFormat::Pdf, benchFile());
    pages = r.pageCount();
  }
  state.counters["pages"] = pages;
  // The library multiplies this by the iterations and divides by the time: 10,000 rows over 4
  // iterations in 2 s show as 20,000 rows/s.
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

// The same pages, prepared once outside the timing, drawn item by item with
// QPainter on a PDF writer: what any PDF of these pages must cost.
void BM_BaselineQPainterPdf(benchmark::State& state) {
  Report r;
  prepareBench(r, static_cast<int>(state.range(0)));
  // A reference into r, which therefore has to outlive the loop.
  const PreparedReport& model = r.prepared();
  for (auto _ : bench::counted(state)) {
    QPdfWriter w(benchFile());
    w.setResolution(600);
    // The first page's paper serves the whole document, so the model must have at least one page.
    // It is set before the painter starts on the writer, so that the first page gets it too.
    w.setPageLayout(printer::pageLayout(model.pages.front().paper, model.pages.front().orientation));
    QPainter p(&w);
    // Item rectangles are in millimetres: at 600 dots an inch this is about 23.6 dots each, so a
    // 15 mm column is some 354 dots wide. The same 600 must stand in the writer's resolution and
    // in the font call.
    const double s = 600 / 25.4;
    for (size_t i = 0; i < model.pages.size(); ++i) {
      // The writer already starts on its first page; 200 pages need 199 calls.
      if (i) w.newPage();
      for (const Item& it : model.pages[i].items) {
        const QRectF rect(it.rect.left() * s, it.rect.top() * s, it.rect.width() * s, it.rect.height() * s);
        p.setFont(printer::makeQFont(it.font, 600));
        p.drawText(rect, Qt::AlignLeft | Qt::AlignTop, it.text);
        // Any non-zero frame draws the whole rectangle.
        if (it.frame) p.drawRect(rect);
      }
    }
    // Ending the painter finishes the PDF while the writer still exists.
    p.end();
  }
}

}  // namespace

// The argument becomes part of the run's name, as in BM_PrepareAndExportPdf/10000, and main looks
// the runs up by exactly these names.
BENCHMARK(BM_PrepareAndExportPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineQPainterPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Has to come before the application object, which picks its platform plugin when constructed. A
  // value already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  bench::RunTable runs;
  benchmark::RunSpecifiedBenchmarks(&runs);
  benchmark::Shutdown();
  for (const char* rows : {"10000", "100000"})
    printRatioLine((std::string(rows) + " rows").c_str(), runs.at(std::string("BM_PrepareAndExportPdf/") + rows),
                   runs.at(std::string("BM_BaselineQPainterPdf/") + rows), {}, "prepare and export", "QPainter PDF");
  QFile::remove(benchFile());
  return 0;
}
