// The manufacturer reports of family C and of the principals, in file mode
// over the family store: the Filvan sales report (a row per invoice line of
// the first quarter) and the Зелмарк-М principal's 27 exchange files, each
// against reading raw in the same run what the walk reads (the goods and
// client files, nz_a.dat whole and the quarter's lines of nt_a.dat), for
// Filvan with a raw write of the print file it writes, and then without.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <vector>

#include "BenchRatio.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "WrittenFiles.h"
#include "clients/KlientDir.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyc/FamilyCSets.h"
#include "exchange/makers/familyc/FamilyCWindows.h"
#include "shell/ParamRec.h"

using namespace lmw;

namespace {

// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_filvan, g_zqx, g_raw, g_rawWrite;
size_t g_files = 0;
QString g_filvanPrint;  // the print file the Filvan run wrote
bench::Digest g_filvanDigest;

void setUp() {
  static const bool once = [] {
    bench::familyStore();
    KlientDir().Init();
    maker::InstallFamilyCSets();
    TParamRec& p = CurParamRec();
    p.db = 1, p.mb = 1, p.gb = 24;
    p.de = 31, p.me = 3, p.ge = 24;
    return true;
  }();
  (void)once;
}

maker::MakerRun runOf(const char* cls) {
  maker::MakerRun r;
  r.row = maker::FindMakerWindowC(QString::fromLatin1(cls));
  r.component = QString::fromLatin1(cls).mid(1);
  const QString exp = bench::familyStore().root() + QStringLiteral("/exp-") + r.component;
  QDir().mkpath(exp);
  r.settings.values[QStringLiteral("Dir")] = exp;
  r.settings.groups = {{1, true}, {2, true}, {3, true}};
  return r;
}

// What the walk reads: the goods and client files and nz_a.dat whole, and
// the quarter's lines of nt_a.dat.
uint64_t readInputsRaw() {
  static const auto quarter = bench::salesLineRanges([](const Naklad_1& h) { return h.m() <= 3; });
  static const std::vector<QString> whole = [] {
    std::vector<QString> w = bench::goodsFiles();
    w.push_back(fileTable().klient.path);
    w.push_back(fileTable().nz_a.path);
    return w;
  }();
  return bench::readFilesRaw(whole) + bench::readRangesRaw(fileTable().nt_a.path, quarter);
}

void BM_RawReadSameBytes(benchmark::State& state) {
  setUp();
  readInputsRaw();
  bench::timedLoop(state, g_raw, [&] { benchmark::DoNotOptimize(readInputsRaw()); });
}

void BM_FilvanQuarter(benchmark::State& state) {
  setUp();
  bench::timedLoop(state, g_filvan, [&] {
    maker::MakerRun r = runOf("TFormRepSaleFilvan");
    maker::RunMakerReport(r);
    g_filvanPrint = r.PrintPath();
  });
  if (!bench::digestOn()) return;
  // One more run, not timed: the print file after its first line (the
  // moment of the run), and the window's grid.
  maker::MakerRun r = runOf("TFormRepSaleFilvan");
  maker::RunMakerReport(r);
  g_filvanDigest.reset();
  const QByteArray all = bench::fileBytes(r.PrintPath());
  g_filvanDigest.add(all.mid(all.indexOf('\n') + 1));
  for (int row = 0; row < r.grid.rows; ++row)
    for (int col = 0; col < r.grid.cols; ++col) g_filvanDigest.add(r.grid.cell(col, row));
}

// The raw read above and a raw write of the print file's bytes.
void BM_RawReadAndWrite(benchmark::State& state) {
  setUp();
  const QByteArray bytes = bench::fileBytes(g_filvanPrint);
  const QByteArray path = QFile::encodeName(bench::familyStore().root() + QStringLiteral("/raw-print.txt"));
  bench::timedLoop(state, g_rawWrite, [&] { benchmark::DoNotOptimize(readInputsRaw() + bench::writeFileRaw(path, bytes)); });
  state.counters["written"] = double(bytes.size());
}

void BM_ZqxQuarter(benchmark::State& state) {
  setUp();
  bench::timedLoop(state, g_zqx, [&] {
    maker::MakerRun r = runOf("TFormRepSaleZQX");
    maker::RunMakerReport(r);
    g_files = size_t(r.written.size());
  });
  state.counters["files"] = double(g_files);
}

}  // namespace

BENCHMARK(BM_RawReadSameBytes)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilvanQuarter)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadAndWrite)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZqxQuarter)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("family C: Filvan's quarter of sales lines", bench::medianRun(g_filvan), bench::medianRun(g_rawWrite),
                 {}, "program", "raw read + write");
  printRatioLine("family C: Filvan against the raw read alone", bench::medianRun(g_filvan), bench::medianRun(g_raw));
  g_filvanDigest.print("family C: Filvan's print file and grid");
  printRatioLine("principals: Зелмарк-М's 27 files of the quarter", bench::medianRun(g_zqx), bench::medianRun(g_raw));
  return 0;
}
