// The stock-orders family: the goods below their minimum stock in file mode
// over the family store's 10,000 cards and their stock, against reading
// baza.dat and b_kcc.dat raw in the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "platform/sys/Clock.h"
#include "reports/stock/orders/ZakMin.h"

using namespace lmw;

namespace {

TimedRun g_path, g_raw;
bench::Digest g_sum;

void BM_RawReadGoods(benchmark::State& state) {
  bench::familyStore();
  bench::rawReadLoop(state, bench::goodsFiles(), g_raw);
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
      g_sum.add(p->NN), g_sum.add(int64_t(p->SizeCode)), g_sum.add(p->Name);
      g_sum.add(p->Ost), g_sum.add(p->MinOst);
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
  printRatioLine("goods below their minimum (stock orders)", g_path, g_raw);
  g_sum.print("goods below their minimum");
  return 0;
}
