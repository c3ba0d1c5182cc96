// The firm's profit and loss report ("Отчет о прибылях и убытках") over 2024
// in file mode, as its window's run makes it (its figures and print file),
// with the cost of the goods sold at each line's purchase-day rate, and the
// costs report of the cost items' group, each against a raw read of the
// files it reads (the profit and loss with its print written raw too), in
// the same run, over the store of SettleBenchStore.h.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "SettleBenchStore.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/results/CostsIncome.h"
#include "reports/settlements/results/FirmResults.h"

using namespace lmw;

namespace {

TimedRun g_profit, g_raw, g_rawWrite, g_costs, g_costsRaw;
QString g_profitPrint;  // the print file the profit and loss wrote
bench::Digest g_sum, g_costsSum;

void year2024() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 1, p.me = 1, p.ge = 25;
  p.h = -1;
}

// Runs a report once an iteration over 2024: run makes it and calls done
// as soon as it is made, which ends the timing and tells whether to take
// the digest (the print's stamp then holds a fixed time).
template <class Run>
void timeReport(benchmark::State& state, TimedRun& out, bench::Digest& sum, Run run) {
  bench::settle::store();
  year2024();
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  for (auto _ : state) {
    bench::RunTimer t;
    run([&] {
      out = t.run();
      state.SetIterationTime(out.ms / 1000);
      sum.reset();
      return bench::digestOn();
    });
  }
}

void BM_ProfitAndLoss(benchmark::State& state) {
  timeReport(state, g_profit, g_sum, [&](auto done) {
    reports::TBalans2 c;
    c.Ed01 = QStringLiteral("101;");
    c.Ed04 = QStringLiteral("103;");
    c.Ed06 = QStringLiteral("104;");
    const bool ok = c.Work();
    const bool digest = done();
    if (!ok) return state.SkipWithError("the report did not run");
    state.counters["sales"] = c.Sales;
    g_profitPrint = globals().DirTemp + "/" + c.PrintFN;
    if (!digest) return;
    g_sum.add(c.Sales), g_sum.add(c.Cost), g_sum.add(c.Costs), g_sum.add(c.Other);
    g_sum.file(globals().DirTemp + "/" + c.PrintFN);
  });
}

void BM_RawReadSameFiles(benchmark::State& state) {
  bench::settle::store();
  const FileTable& t = fileTable();
  bench::rawReadLoop(state, {t.nz_a.path, t.nt_a.path, t.balans.path}, g_raw);
}

// Runs after the report: the same files read raw and its print written
// again.
void BM_RawReadWrite(benchmark::State& state) {
  bench::settle::store();
  const FileTable& t = fileTable();
  bench::readWriteLoop(state, {t.nz_a.path, t.nt_a.path, t.balans.path}, g_profitPrint, false, g_rawWrite);
}

// "Отчет по затратам" of the cost items' group over the same year.
void BM_Costs(benchmark::State& state) {
  timeReport(state, g_costs, g_costsSum, [&](auto done) {
    reports::TRepZatratRun c;
    c.Group = bench::settle::kCosts;
    c.Work();
    const bool digest = done();
    state.counters["total"] = c.Total;
    if (!digest) return;
    for (const TRepZatratElem& r : c.Rows) g_costsSum.add(int64_t(r.Kod)), g_costsSum.add(r.Sum);
    g_costsSum.add(c.Total);
    g_costsSum.file(globals().DirTemp + "/" + c.PrintFN);
  });
}

void BM_CostsRawRead(benchmark::State& state) {
  bench::settle::store();
  const FileTable& t = fileTable();
  bench::rawReadLoop(state, {t.balans.path, t.nz_a.path, t.nt_a.path, t.pz_a.path, t.pt_a.path}, g_costsRaw);
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfitAndLoss)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadWrite)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CostsRawRead)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Costs)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  bench::keepStoreIfAsked(*bench::settle::store().tmp);
  printRatioLine("file mode", g_profit, g_rawWrite, {}, "profit and loss with print", "raw read + print written");
  printRatioLine("file mode, against the read alone", g_profit, g_raw, {}, "profit and loss with print", "raw read");
  g_sum.print("profit and loss");
  printRatioLine("file mode", g_costs, g_costsRaw, {}, "costs with print", "raw read");
  g_costsSum.print("costs");
  return 0;
}
