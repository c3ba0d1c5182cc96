// The plan/fact family: a month's plan against the day-by-day fact of the
// posted sales invoices, in file mode over the family store's year of
// 28,900 invoices (289,000 lines), against reading raw in the same run what
// it reads: nz_a.dat whole and the lines of March's invoices in nt_a.dat.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "FamilyStore.h"
#include "base/Dates.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/analytics/planfact/RepPlanFakt.h"

using namespace lmw;

namespace {

TimedRun g_path, g_raw;

void BM_RawReadInvoiceFiles(benchmark::State& state) {
  bench::familyStore();
  const auto march = bench::salesLineRanges([](const Naklad_1& h) { return h.m() == 3; });
  bench::timedLoop(state, g_raw, [&] {
    uint64_t sum = bench::readFilesRaw({fileTable().nz_a.path});
    sum += bench::readRangesRaw(fileTable().nt_a.path, march);
    benchmark::DoNotOptimize(sum);
  });
}

void BM_PlanFaktMonthFileMode(benchmark::State& state) {
  bench::familyStore();
  reports::TRepPlanFakt r;
  r.SelDatInfo = EncodeDateSafe(1, 3, 24);
  r.SavePlan(QStringLiteral("2200000"));
  r.LoadCluster();
  bench::timedLoop(state, g_path, [&] { r.Work(); });
  state.counters["fact"] = r.Days.empty() ? 0 : r.Days.back().FaktSum;
}

}  // namespace

BENCHMARK(BM_RawReadInvoiceFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanFaktMonthFileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("plan/fact of a month (file mode)", g_path, g_raw);
  return 0;
}
