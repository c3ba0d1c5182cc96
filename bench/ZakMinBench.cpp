// The stock-orders family: the goods below their minimum stock in file mode
// over the family store's 10,000 cards and their stock, against reading
// baza.dat and b_kcc.dat raw and writing as many bytes as its print in the
// same run.
#include <benchmark/benchmark.h>

#include <memory>

#include <QFileInfo>

#include "BenchRatio.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "WrittenFiles.h"
#include "base/Globals.h"
#include "platform/sys/Clock.h"
#include "reports/stock/orders/ZakMin.h"

using namespace lmw;

namespace {

TimedRun g_path, g_raw, g_read;
bench::Digest g_sum;

// The goods files read raw, then the print's bytes written into its twin
// emptied, as the report writes its print (the read's part kept apart).
void BM_RawReadGoods(benchmark::State& state) {
  bench::familyStore();
  QByteArray printBytes;
  {
    reports::TRepMinKl r;
    r.Work(false);
    printBytes = bench::fileBytes(globals().DirTemp + QLatin1Char('/') + r.PrintFN);
  }
  const QByteArray twin = QFile::encodeName(globals().DirTemp + QStringLiteral("/raw-zminkl.txt"));
  const std::vector<QString> files = bench::goodsFiles();
  for (auto _ : state) {
    bench::RunTimer t;
    benchmark::DoNotOptimize(bench::readFilesRaw(files));
    g_read = t.run();
    if (bench::writeFileRaw(twin, printBytes) != uint64_t(printBytes.size())) state.SkipWithError("the print's twin was not written");
    g_raw = t.run();
    state.SetIterationTime(g_raw.ms / 1000);
  }
  state.counters["print_kb"] = double(printBytes.size()) / 1024;
}

void BM_MinStockFileMode(benchmark::State& state) {
  bench::familyStore();
  size_t rows = 0;
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  bench::timedLoop(state, g_path, [&] {
    reports::TRepMinKl r;
    r.Work(false);
    rows = r.StGRep.size();
    g_sum.reset();
    if (!bench::digestOn()) return;
    for (const auto& p : r.StGRep) {
      g_sum.add(p.NN), g_sum.add(int64_t(p.SizeCode)), g_sum.add(p.Name);
      g_sum.add(p.Ost), g_sum.add(p.MinOst);
    }
    g_sum.add(r.StGrid.texts);
    g_sum.add(r.MemoPrint);
  });
  state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_RawReadGoods)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinStockFileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("goods below their minimum (stock orders)", g_path, g_raw, {}, "program", "raw read and print write");
  printRatioLine("goods below their minimum against the goods files read alone", g_path, g_read);
  g_sum.print("goods below their minimum");
  return 0;
}
