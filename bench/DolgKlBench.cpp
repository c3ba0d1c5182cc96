// "Долги клиентов" in file mode over the store of DebtsBenchStore.h
// (20,000 clients, invoices of 10 lines, 100,000 money operations), with
// both exchange sorts, first against the least a run must do (a raw read of
// the same files, and the report's text and opening balances written,
// synced and put in place as a run writes them, recorded once and done
// raw), then against the raw read alone, in the same run. Each side by its
// median run, as a run's syncs can take several times their usual.
#include <benchmark/benchmark.h>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "DebtsBenchStore.h"
#include "PathIo.h"

#include "reports/framework/RepConditions.h"
#include "reports/settlements/debts/DolgKl.h"

using namespace lmw;

namespace {

TimedRun g_dolgMs, g_rawMs, g_rawWritesMs;

// One run of the report, sorted by the debt (1) or by the name (2); with a
// digest, its printed lines but the first (the time of the run) and its
// grid's cells added to it.
int runDolgKl(int sort, bench::Digest* digest = nullptr) {
  TParamRec& p = reports::ParamRec();
  p.k = 101;
  p.de = 1, p.me = 1, p.ge = 25;
  reports::TDolgKl d;
  d.CBoxReal = true;
  d.EdDay = QStringLiteral("10");
  d.ComBoxSort = sort;
  d.Work();
  if (digest) {
    digest->add(d.MemoPrint.mid(1));
    for (int r = 0; r < d.StGrid.rows; ++r)
      for (int c = 0; c < d.StGrid.cols; ++c) digest->add(d.StGrid.cell(c, r));
  }
  return d.DolgCount;
}

void BM_DolgKl(benchmark::State& state) {
  bench::store();
  int sort = 0;
  g_dolgMs = bench::medianMs(state, [&] {
    benchmark::DoNotOptimize(runDolgKl(1 + sort++ % 2));  // by the debt, then by the name
  });
}

uint64_t readSameFiles() {
  FileTable& t = fileTable();
  return bench::readFilesRaw({t.klient.path, t.nz_a.path, t.nt_a.path, t.balans.path});
}

// The files read raw, and each run's writes, syncs and renames of its two
// files done raw, the two sorts in turn as the report runs them.
void BM_RawReadAndWrites(benchmark::State& state) {
  const QString root = bench::store().tmp.path();
  const bench::PathIo io[2] = {bench::PathIo::record(root, [] { runDolgKl(1); }),
                               bench::PathIo::record(root, [] { runDolgKl(2); })};
  state.SetLabel(io[0].text());
  int sort = 0;
  g_rawWritesMs = bench::medianMs(state, [&] {
    benchmark::DoNotOptimize(readSameFiles());
    benchmark::DoNotOptimize(io[sort++ % 2].replay(false, true));
  });
}

void BM_RawReadSameFiles(benchmark::State& state) {
  bench::store();
  g_rawMs = bench::medianMs(state, [&] { benchmark::DoNotOptimize(readSameFiles()); });
}

BENCHMARK(BM_DolgKl)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_RawReadAndWrites)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));

}  // namespace

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("client debts", g_dolgMs, g_rawWritesMs, {}, "program", "raw read + its writes and syncs");
  printRatioLine("client debts", g_dolgMs, g_rawMs, {0, 3});
  if (bench::digestOn()) {
    bench::Digest d;
    runDolgKl(1, &d);
    runDolgKl(2, &d);
    d.print("client debts: by the debt and by the name");
  }
  return 0;
}
