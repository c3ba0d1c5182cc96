// Checking and posting a 200-line acceptance act in file mode on a store of
// 100,000 goods cards with blocks of 101 accounts, against reading
// baza.dat's and b_kcc.dat's bytes raw in the same run. Each round posts the
// act or cancels it, so the stock stays the same from round to round.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "PostBenchStore.h"
#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "production/acts/Work.h"

using namespace lmw;
using namespace lmw::bench;

namespace {

TimedRun g_postMs, g_rawBothMs;

void BM_RawReadBazaAndStock(benchmark::State& state) {
  store();
  g_rawBothMs = meanMs(state, [] {
    uint64_t sum = readFilesRaw({fileTable().baza.path, fileTable().b_kcc.path});
    benchmark::DoNotOptimize(sum);
  });
}

void BM_CheckAndPostAct(benchmark::State& state) {
  Store& s = store();
  TWork w(QStringLiteral("FormWork"));
  w.zw.setHi(0);
  w.zw.setHp(1);
  // The product is the first picked card, the raw materials the others.
  Prihod_2 p = TNkElem::Create04(s.picked.front(), 1, 0, 0, 0, 0, 1).tl;
  w.SetProduct(p);
  for (size_t i = 1; i < s.picked.size(); ++i)
    w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create04(s.picked[i], 1, 2, 0, 0, 0, 1)));
  int kod = 1;
  const bench::RunTimer t0;
  for (auto _ : state) {
    if (!w.ControlDoc(kod)) state.SkipWithError("the check refused the act");
    w.BzAccept(kod);
    kod = 1 - kod;
  }
  g_postMs = t0.run(static_cast<double>(state.iterations()));
  state.counters["lines"] = w.StGBody().Count();
}

BENCHMARK(BM_RawReadBazaAndStock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAndPostAct)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  store();  // generated once, outside the timings
  return runRatioBenchmarks(argc, argv, g_postMs, g_rawBothMs, "program", "raw read", RatioAim{1.33, 4});
}
