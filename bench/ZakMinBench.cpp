// The stock-orders family: the goods below their minimum stock in file mode
// over the family store's 10,000 cards and their stock, against reading
// baza.dat and b_kcc.dat raw in the same run.
#include <benchmark/benchmark.h>

#include "FamilyStore.h"
#include "reports/stock/orders/ZakMin.h"

using namespace lmw;

namespace {

TimedRun g_path, g_raw;

void BM_RawReadGoods(benchmark::State& state) {
  bench::familyStore();
  bench::rawReadLoop(state, bench::goodsFiles(), g_raw);
}

void BM_MinStockFileMode(benchmark::State& state) {
  bench::familyStore();
  size_t rows = 0;
  bench::timedLoop(state, g_path, [&] {
    reports::TRepMinKl r;
    r.Work(false);
    rows = r.StGRep.size();
  });
  state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_RawReadGoods)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinStockFileMode)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("goods below their minimum (stock orders)", g_path, g_raw);
  return 0;
}
