// The firm's profit and loss report ("Отчет о прибылях и убытках") over 2024
// in file mode, as its window's run makes it (its figures and print file),
// with the cost of the goods sold at each line's purchase-day rate, against
// a raw read of the files it reads, in the same run, over the store of
// SettleBenchStore.h.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "SettleBenchStore.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/results/FirmResults.h"

using namespace lmw;

namespace {

TimedRun g_profit, g_raw;
bench::Digest g_sum;

void BM_ProfitAndLoss(benchmark::State& state) {
  bench::settle::store();
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 1, p.me = 1, p.ge = 25;
  p.h = -1;
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TBalans2 c;
    c.Ed01 = QStringLiteral("101;");
    c.Ed04 = QStringLiteral("103;");
    c.Ed06 = QStringLiteral("104;");
    const bool ok = c.Work();
    g_profit = t.run();
    state.SetIterationTime(g_profit.ms / 1000);
    if (!ok) return state.SkipWithError("the report did not run");
    g_sum.reset();
    state.counters["sales"] = c.Sales;
    if (!bench::digestOn()) continue;
    g_sum.add(c.Sales), g_sum.add(c.Cost), g_sum.add(c.Costs), g_sum.add(c.Other);
    g_sum.file(globals().DirTemp + "/" + c.PrintFN);
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  bench::settle::store();
  const FileTable& t = fileTable();
  bench::rawReadLoop(state, {t.nz_a.path, t.nt_a.path, t.balans.path}, g_raw);
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfitAndLoss)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  bench::keepStoreIfAsked(*bench::settle::store().tmp);
  printRatioLine("file mode", g_profit, g_raw, {}, "profit and loss with print", "raw read");
  g_sum.print("profit and loss");
  return 0;
}
