// The stock file a shop's timer sends every half hour: 100,000 goods cards
// with 100 accounts each (a few of them with stock) written as "ost.zz",
// against reading the goods base and the stock file raw and writing its
// file raw and synced, as it writes it, in the same run; and against the
// read alone.
#include <benchmark/benchmark.h>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "CardStockStore.h"
#include "NeededBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "base/Globals.h"
#include "exchange/web/WebStorage.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

using bench::store;

// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_ostMs, g_rawMs, g_rawWriteMs;
bench::Digest g_sum;  // the file's bytes, as the last run wrote them

void BM_WriteOstFile(benchmark::State& state) {
  store();
  const QString path = globals().DirTemp + QStringLiteral("/ost.zz");
  for (auto _ : state) {
    const bench::RunTimer t0;
    web::webStorage().WriteOstFile(path, QStringLiteral("М01"));
    g_ostMs.push_back(t0.run());
  }
  benchmark::DoNotOptimize(QFile(path).size());
  g_sum.reset();
  g_sum.file(path);
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  bench::rawReadLoop(state, {fileTable().baza.path, fileTable().b_kcc.path}, g_rawMs);
}

// Runs after the path: it writes the path's file again.
void BM_RawReadWrite(benchmark::State& state) {
  store();
  bench::readWriteLoop(state, {fileTable().baza.path, fileTable().b_kcc.path},
                       globals().DirTemp + QStringLiteral("/ost.zz"), true, g_rawWriteMs);
}

}  // namespace

BENCHMARK(BM_WriteOstFile)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_RawReadWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("stock file", bench::medianRun(g_ostMs), bench::medianRun(g_rawWriteMs), {}, "ost.zz",
                 "raw read + synced write");
  printRatioLine("stock file against the read alone", bench::medianRun(g_ostMs), bench::medianRun(g_rawMs), {14.78, 3},
                 "ost.zz", "raw read");
  g_sum.print("stock file");
  return 0;
}
