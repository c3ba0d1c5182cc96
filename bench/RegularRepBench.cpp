// The regular reports on the family store: a stock definition (every goods
// group, account 1) and a movement definition (last month) each run as the
// unattended key runs them, its report built by its window and saved as a
// CSV file and a workbook, the mail left out (the definitions have no
// address); against reading the store files the report reads and writing
// the bytes it wrote, raw, in the same run (and against the reading alone);
// and against the workbook library alone writing the cells the report put
// into its workbook, since the library and its zip take most of a report.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "BenchRatio.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "exchange/orders/regular/RegularReports.h"
#include "exchange/orders/ui/FormRegularRep.h"
#include "platform/office/Sheet.h"
#include "platform/office/WorkbookReader.h"
#include "platform/office/Zip.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

using namespace lmw;

namespace {

// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_stock, g_stockRaw, g_stockRead, g_stockBook, g_move, g_moveRaw, g_moveRead, g_moveBook;
bench::Digest g_stockSum, g_moveSum;
qint64 g_stockRows = 0, g_moveRows = 0;

orders::RegRepDef definition(const char* name, int code) {
  orders::RegRepDef d;
  d.Name = QString::fromUtf8(name);
  d.TypeRep = 1;
  d.IntRep = 3;  // last month
  d.CodeRep = code;
  for (int g = 1; g <= 20; ++g) d.Group += QString::number(g) + QLatin1Char(';');
  d.ShSet = QStringLiteral("1");
  return d;
}

// The files a run wrote (every file of the temporary folder, the report's
// work files among them) and their bytes, read after the run.
std::vector<std::pair<QString, QByteArray>> writtenFiles() {
  std::vector<std::pair<QString, QByteArray>> out;
  const QDir temp(globals().DirTemp);
  for (const QString& n : temp.entryList(QDir::Files)) {
    QFile f(temp.filePath(n));
    if (f.open(QIODevice::ReadOnly)) out.emplace_back(n, f.readAll());
  }
  return out;
}

qint64 lineCount(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  return f.readAll().count('\n');
}

// The program's side: the definition run, its CSV file's lines counted and
// digested outside the timing.
void runDefinition(benchmark::State& state, const orders::RegRepDef& d, std::vector<TimedRun>& out, bench::Digest& sum,
                   qint64& rows) {
  bench::familyStore();
  // One run before the timed ones, as the journals' benches load once
  // first: the process's first runs take the heap's pages afresh, and a
  // median of three would otherwise be the second run.
  orders::RunRegRep(d, 0, d.TypeRep);
  for (auto _ : state) {
    bench::RunTimer t;
    orders::RunRegRep(d, 0, d.TypeRep);
    out.push_back(t.run());
    state.SetIterationTime(out.back().ms / 1000);
    const orders::RegRepFiles f =
        orders::FilesOf(d, orders::PeriodOf(d.IntRep, sys::clock().now().date()), sys::clock().now().date());
    rows = lineCount(f.csv);
    if (rows <= 1) state.SkipWithError("the report's CSV file holds no rows");
    sum.reset();
    sum.file(f.csv);
    // The workbook's sheet, its texts and styles (its properties hold the
    // time it was made).
    if (bench::digestOn()) {
      const office::ZipReader z(f.xlsx);
      for (const char* m : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml", "xl/workbook.xml"})
        sum.add(z.read(QString::fromLatin1(m)).value_or(QByteArray("-")));
    }
  }
}

// The raw side: the store files read whole, then the bytes of every file the
// program's run left in the temporary folder written to a folder of its own.
// The read is also timed alone.
void rawSide(benchmark::State& state, const std::vector<QString>& reads, std::vector<TimedRun>& read,
             std::vector<TimedRun>& out) {
  const auto bytes = writtenFiles();
  const QString dir = bench::familyStore().root() + QStringLiteral("/raw");
  QDir().mkpath(dir);
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = bench::readFilesRaw(reads);
    read.push_back(t.run());
    for (const auto& [name, b] : bytes) {
      const int fd =
          ::open(QFile::encodeName(dir + QLatin1Char('/') + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) continue;
      sum += uint64_t(::write(fd, b.constData(), size_t(b.size())));
      ::close(fd);
    }
    benchmark::DoNotOptimize(sum);
    out.push_back(t.run());
    state.SetIterationTime(out.back().ms / 1000);
  }
}

// The library's side: the cells of the report's workbook (read back with the
// program's reader, outside the timing: each a number or a UTF-8 text, none
// with a format, as the reports write them) written by libxlsxwriter alone
// into a new workbook of one sheet of the same name, in a folder of its own,
// rows streamed as the reports' writer asks for (the constant-memory mode).
struct BareCell {
  lxw_row_t row;
  lxw_col_t col;
  bool number;
  double value;
  QByteArray text;
};

void bareWorkbook(benchmark::State& state, const orders::RegRepDef& d, std::vector<TimedRun>& out) {
  const QDate today = sys::clock().now().date();
  const QString book = orders::FilesOf(d, orders::PeriodOf(d.IntRep, today), today).xlsx;
  std::vector<BareCell> cells;
  QByteArray sheetName;
  try {
    sheetName = office::workbookSheetNames(book).value(0).toUtf8();
    const office::SheetData sheet = office::readWorkbookSheet(book, 0);
    for (const office::SheetCell& x : sheet.cells()) {
      const office::ReadCell& c = x.value;
      const auto row = static_cast<lxw_row_t>(x.row);
      const auto col = static_cast<lxw_col_t>(x.col);
      if (c.kind == office::ReadCell::Number)
        cells.push_back({row, col, true, c.number, {}});
      else if (c.kind == office::ReadCell::Text)
        cells.push_back({row, col, false, 0, c.text.toUtf8()});
      else
        state.SkipWithError("the report's workbook holds a cell neither number nor text");
    }
  } catch (const office::OfficeError& e) {
    state.SkipWithError(e.what());
  }
  if (cells.empty()) state.SkipWithError("the report's workbook holds no cells");
  const QString dir = bench::familyStore().root() + QStringLiteral("/bare");
  QDir().mkpath(dir);
  const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + QFileInfo(book).fileName());
  for (auto _ : state) {
    bench::RunTimer t;
    lxw_workbook_options opt{};
    opt.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.constData(), &opt);
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.isEmpty() ? nullptr : sheetName.constData());
    for (const BareCell& c : cells)
      if (c.number)
        worksheet_write_number(ws, c.row, c.col, c.value, nullptr);
      else
        worksheet_write_string(ws, c.row, c.col, c.text.constData(), nullptr);
    const lxw_error e = workbook_close(wb);
    out.push_back(t.run());
    state.SetIterationTime(out.back().ms / 1000);
    if (e != LXW_NO_ERROR) state.SkipWithError(lxw_strerror(e));
  }
}

void BM_StockReport(benchmark::State& state) {
  runDefinition(state, definition("Склад", 1), g_stock, g_stockSum, g_stockRows);
}
void BM_StockRaw(benchmark::State& state) { rawSide(state, bench::goodsFiles(), g_stockRead, g_stockRaw); }
void BM_StockBareWorkbook(benchmark::State& state) { bareWorkbook(state, definition("Склад", 1), g_stockBook); }

void BM_MovementReport(benchmark::State& state) {
  runDefinition(state, definition("Оборот", 2), g_move, g_moveSum, g_moveRows);
}
void BM_MovementRaw(benchmark::State& state) {
  std::vector<QString> files = bench::goodsFiles();
  for (const QString& f : bench::salesFiles()) files.push_back(f);
  rawSide(state, files, g_moveRead, g_moveRaw);
}
void BM_MovementBareWorkbook(benchmark::State& state) { bareWorkbook(state, definition("Оборот", 2), g_moveBook); }

// Each raw side and bare workbook after its report: they take what the
// report's last run wrote.
BENCHMARK(BM_StockReport)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockRaw)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockBareWorkbook)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovementReport)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovementRaw)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovementBareWorkbook)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench::familyStore();
  // A day of January 2025: last month is the store's December.
  sys::ManualClock clock{QDateTime(QDate(2025, 1, 15), QTime(10, 0))};
  sys::setClock(&clock);
  // The document files the family store leaves out, empty as a new folder has them.
  const FileTable& ft = fileTable();
  for (const StoreFile* f : {&ft.az_a, &ft.at_a, &ft.vz_a, &ft.vt_a, &ft.wz_a, &ft.wt_a, &ft.pz_arh, &ft.pt_arh,
                             &ft.wz_norm, &ft.wt_norm, &ft.balans})
    if (!QFileInfo::exists(f->path)) QFile(f->path).open(QIODevice::WriteOnly);
  Globals& g = globals();
  g.OperGrupRights[0] = 1;  // every goods group
  for (int k = 1; k <= 20; ++k) {
    TGrupNameLong& l = namedLists().GrupNamesLong[size_t(k - 1)];
    l.setNom(k);
    l.setName(QStringLiteral("Группа %1").arg(k));
  }
  shell::WindowRegistry registry;
  orders::registerRegularReportWindows(registry);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("stock report: %lld CSV lines, movement report: %lld CSV lines\n", static_cast<long long>(g_stockRows),
              static_cast<long long>(g_moveRows));
  // First, each report against the least its run must do: the store files
  // it reads and the files it leaves (the list's work file, the views'
  // files, the CSV file and the workbook) written raw.
  printRatioLine("regular stock report", bench::medianRun(g_stock), bench::medianRun(g_stockRaw), {}, "program",
                 "raw read + raw write");
  printRatioLine("regular movement report", bench::medianRun(g_move), bench::medianRun(g_moveRaw), {}, "program",
                 "raw read + raw write");
  printRatioLine("regular stock report", bench::medianRun(g_stock), bench::medianRun(g_stockRead));
  printRatioLine("regular stock report", bench::medianRun(g_stock), bench::medianRun(g_stockBook), {}, "program",
                 "bare workbook of its cells, rows streamed");
  printRatioLine("regular movement report", bench::medianRun(g_move), bench::medianRun(g_moveRead));
  printRatioLine("regular movement report", bench::medianRun(g_move), bench::medianRun(g_moveBook), {}, "program",
                 "bare workbook of its cells, rows streamed");
  g_stockSum.print("regular stock report");
  g_moveSum.print("regular movement report");
  bench::keepStoreIfAsked(*bench::familyStore().tmp);
  sys::setClock(nullptr);
  return 0;
}
