// The report exports at size: a 100,000 × 12 grid to the quoted text and to
// xlsx, and a 200,000-line print text into the print view, each first
// against the least it must do in the same run (the grid's texts read and
// the file's bytes written raw; the print text's file read raw), then
// against a plain loop making the same output (the quoted bytes
// concatenated directly; the same cells straight through libxlsxwriter; the
// same text set on the view without our file reading). Aim: within 3x for
// the text and the view, 10x for xlsx. Its windows are drawn off screen.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/text/CodePage.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/ui/RepUi.h"

using namespace lmw;
using namespace lmw::reports;

namespace {

const RepGrid& bigGrid() {
  static RepGrid g = [] {
    RepGrid r;
    r.resize(100000, 12);
    for (int row = 0; row < r.rows; ++row)
      for (int c = 0; c < r.cols; ++c)
        r.cell(c, row) = c % 3 == 0 ? QStringLiteral("Товар %1").arg(row) : QString::number(row * 0.25 + c, 'f', 2);
    return r;
  }();
  return g;
}

// The files of a run in a folder of its own where the other benches keep
// their stores (both sides of a ratio write there), removed at the end.
QString tmp(const char* name) {
  static QTemporaryDir dir(bench::benchRoot() + QStringLiteral("/lmw-export-XXXXXX"));
  return QDir(dir.path()).filePath(QLatin1String(name));
}

TimedRun timeMs(const std::function<void()>& f) {
  bench::RunTimer t;
  t.start();
  f();
  return t.run();
}

void plainQuoted(const RepGrid& g) {
  QByteArray out;
  for (int r = 0; r < g.rows; ++r) {
    for (int c = 0; c < g.cols; ++c) {
      out += '"';
      out += cp::toCp1251(g.cell(c, r));
      out += "\";";
    }
    out += "\r\n";
  }
  QFile f(tmp("lmw-bench-plain.csv"));
  f.open(QIODevice::WriteOnly);
  f.write(out);
}

void plainXlsx(const RepGrid& g) {
  lxw_workbook* wb = workbook_new(tmp("lmw-bench-plain.xlsx").toUtf8().constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      if (c % 3 == 0)
        worksheet_write_string(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), g.cell(c, r).toUtf8().constData(), nullptr);
      else
        worksheet_write_number(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), g.cell(c, r).toDouble(), nullptr);
    }
  workbook_close(wb);
}

TimedRun g_csv, g_csvPlain, g_xlsx, g_xlsxPlain, g_view, g_viewPlain, g_csvRaw, g_xlsxRaw, g_viewRaw;

// The grid's texts read and the export's bytes written raw as both exports
// put theirs in place: into a new file, synced, renamed over a twin of the
// export (a file written over in place, its blocks already there, syncs in
// about half the time a new one takes).
void rawExport(const RepGrid& g, const QByteArray& made, const QString& twin) {
  benchmark::DoNotOptimize(bench::readTextsRaw(g.texts));
  benchmark::DoNotOptimize(bench::writeOutput(twin, made, true));
}

// The median of five runs of f: a new file's sync on this shared disk now
// and then waits on other writers' blocks (13 ms one run, 43 the next). An
// export and its raw side alike.
TimedRun medianOfFive(const std::function<void()>& f) {
  std::vector<TimedRun> runs;
  for (int k = 0; k < 5; ++k) runs.push_back(timeMs(f));
  return bench::medianRun(std::move(runs));
}

TimedRun rawMedian(const RepGrid& g, const QByteArray& made, const QString& twin) {
  return medianOfFive([&] { rawExport(g, made, twin); });
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_QuotedText(benchmark::State& state) {
  const RepGrid& g = bigGrid();
  for (auto _ : state) {
    g_csv = medianOfFive([&] { ExpAndSaveCSVStGrid(g, tmp("lmw-bench.csv")); });
    // The raw side next, before the plain loop leaves its unsynced file to
    // be written back under the raw side's sync.
    const QByteArray made = fileBytes(tmp("lmw-bench.csv"));
    g_csvRaw = rawMedian(g, made, tmp("lmw-bench.csv.twin"));
    g_csvPlain = timeMs([&] { plainQuoted(g); });
  }
}
// One iteration of five exports and five raw runs: the text goes to its
// file a block at a time, so the first export takes about as few fresh
// pages (under a hundred) as a later one, and their median times the same
// work.
BENCHMARK(BM_QuotedText)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(1));

void BM_Xlsx(benchmark::State& state) {
  const RepGrid& g = bigGrid();
  for (auto _ : state) {
    g_xlsx = medianOfFive([&] { ExpAndSaveExcelStGrid(g, 54, tmp("lmw-bench.xlsx")); });
    const QByteArray made = fileBytes(tmp("lmw-bench.xlsx"));
    g_xlsxRaw = rawMedian(g, made, tmp("lmw-bench.xlsx.twin"));
    g_xlsxPlain = timeMs([&] { plainXlsx(g); });
  }
}
BENCHMARK(BM_Xlsx)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(1));

void BM_PrintView(benchmark::State& state) {
  QStringList lines;
  for (int i = 0; i < 200000; ++i) lines << QStringLiteral("%1 Товар номер %1 упаковка 12 шт      12,50    125,00").arg(i, 6);
  WriteTextLines(tmp("lmw-bench-view.txt"), lines);
  const QString joined = lines.join(QLatin1Char('\n'));
  for (auto _ : state) {
    QPlainTextEdit view;
    g_view = timeMs([&] { LoadPrintView(&view, tmp("lmw-bench-view.txt")); });
    QPlainTextEdit plain;
    g_viewPlain = timeMs([&] { plain.setPlainText(joined); });
    g_viewRaw = timeMs([&] { benchmark::DoNotOptimize(bench::readFilesRaw({tmp("lmw-bench-view.txt")})); });
  }
}
BENCHMARK(BM_PrintView)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(1));

}  // namespace

int main(int argc, char** argv) {
  runBenchmarks<QApplication>(argc, argv);
  printRatioLine("quoted text", g_csv, g_csvRaw, {}, "export", "texts read + file written and synced raw");
  printRatioLine("xlsx", g_xlsx, g_xlsxRaw, {}, "export", "texts read + file written and synced raw");
  printRatioLine("print view", g_view, g_viewRaw, {}, "export", "file read raw");
  printRatioLine("quoted text", g_csv, g_csvPlain, {}, "export", "plain");
  printRatioLine("xlsx", g_xlsx, g_xlsxPlain, {}, "export", "plain");
  printRatioLine("print view", g_view, g_viewPlain, {}, "export", "plain");
  return 0;
}
