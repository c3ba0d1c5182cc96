// The information server's stock file "price.zz" from the data folder:
// 100,000 goods cards with 100 accounts each (a few of them with stock),
// against reading the goods base and the stock file raw and writing its
// file raw and synced, as it writes it, in the same run; and against the
// read alone.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "CardStockStore.h"
#include "NeededBytes.h"

#include <QFile>
#include <vector>

#include "base/Globals.h"
#include "exchange/web/cloud/CloudStorage.h"
#include "store/FileTable.h"

using namespace lmw;

namespace {

// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_priceMs, g_rawMs, g_rawWriteMs;

void BM_WritePriceZz(benchmark::State& state) {
  bench::store();
  const QString path = globals().DirTemp + QStringLiteral("/price.zz");
  web::AccountNames101 names;
  for (size_t i = 0; i < names.size(); ++i) names[i] = QStringLiteral("Склад %1").arg(i);
  for (auto _ : state) {
    const bench::RunTimer t0;
    web::cloudStorage().WritePriceZz(path, names);
    g_priceMs.push_back(t0.run());
  }
  benchmark::DoNotOptimize(QFile(path).size());
}

void BM_RawReadSameFiles(benchmark::State& state) {
  bench::store();
  bench::rawReadLoop(state, {fileTable().baza.path, fileTable().b_kcc.path}, g_rawMs);
}

// Runs after the path: it writes the path's file again.
void BM_RawReadWrite(benchmark::State& state) {
  bench::store();
  bench::readWriteLoop(state, {fileTable().baza.path, fileTable().b_kcc.path},
                       globals().DirTemp + QStringLiteral("/price.zz"), true, g_rawWriteMs);
}

}  // namespace

BENCHMARK(BM_WritePriceZz)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_RawReadWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("information server's stock file", bench::medianRun(g_priceMs), bench::medianRun(g_rawWriteMs), {},
                 "price.zz", "raw read + synced write");
  printRatioLine("information server's stock file against the read alone", bench::medianRun(g_priceMs),
                 bench::medianRun(g_rawMs), {6.88, 3}, "price.zz", "raw read");
  return 0;
}
