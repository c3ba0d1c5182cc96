// The plan/fact family: a month's plan against the day-by-day fact of the
// posted sales invoices, in file mode over the family store's year of
// 28,900 invoices (289,000 lines), against reading in the same run what it
// reads: nz_a.dat whole, raw, as the walk reads its headers through the
// file's read window, and of the lines of March's posted invoices the
// fields it sums, from the lines file's kept mapping as the walk looks at
// them; then against reading those lines whole, raw.
#include <benchmark/benchmark.h>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "FamilyStore.h"
#include "NeededBytes.h"
#include "base/Dates.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/analytics/planfact/RepPlanFakt.h"

using namespace lmw;

namespace {

TimedRun g_path, g_raw, g_needed;
bench::Digest g_sum;

void BM_RawReadInvoiceFiles(benchmark::State& state) {
  bench::familyStore();
  const auto march = bench::salesLineRanges([](const Naklad_1& h) { return h.m() == 3; });
  bench::timedLoop(state, g_raw, [&] {
    uint64_t sum = bench::readFilesRaw({fileTable().nz_a.path});
    sum += bench::readRangesRaw(fileTable().nt_a.path, march);
    benchmark::DoNotOptimize(sum);
  });
}

void BM_ReadNeededFields(benchmark::State& state) {
  bench::familyStore();
  const FileTable& ft = fileTable();
  const bench::RecordRuns march = bench::lineRuns<Naklad_1>(
      ft.nz_a.path, [](const Naklad_1& h) { return bench::postedHead(h) && h.m() == 3 && h.g() == 24; });
  const bench::MappedRecords nt(ft.nt_a.path, Prihod_2::kSize);
  bench::timedLoop(state, g_needed, [&] {
    uint64_t sum = bench::readFilesRaw({ft.nz_a.path});
    // The group, quantity and prices of a line: s, kol, cz, czg.
    sum += nt.fields(&march, {{248, 43}});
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
  if (!bench::digestOn()) return;
  // Every figure the window shows: the days', the clusters' and the outlets'.
  g_sum.reset();
  for (const TRecPlanFakt& d : r.Days)
    for (double x : {d.PlanSum, d.FaktSum, d.FaktSumZ}) g_sum.add(x);
  for (const TRecPlanFakt& c : r.Clusters) {
    g_sum.add(int64_t(c.CodeCluster));
    for (double x : {c.PlanSum, c.FaktSum, c.FaktSumZ}) g_sum.add(x);
  }
  for (const auto& [key, v] : r.ListACB) {
    g_sum.add(int64_t(key.first) << 32 | uint32_t(key.second));
    g_sum.add(v);
  }
}

}  // namespace

BENCHMARK(BM_ReadNeededFields)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadInvoiceFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanFaktMonthFileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("plan/fact of a month (file mode)", g_path, g_needed, {}, "program",
                 "headers read + the lines' fields looked at");
  printRatioLine("plan/fact of a month (file mode) against the lines read whole", g_path, g_raw);
  g_sum.print("plan/fact of a month (file mode)");
  return 0;
}
