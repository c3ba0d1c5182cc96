// "Долги клиентов" in file mode over the store of DebtsBenchStore.h
// (20,000 clients, invoices of 10 lines, 100,000 money operations), with
// both exchange sorts, against a raw read of the same files in the same run.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "DebtsBenchStore.h"

#include "reports/framework/RepConditions.h"
#include "reports/settlements/debts/DolgKl.h"

using namespace lmw;

namespace {

TimedRun g_dolgMs, g_rawMs;

void BM_DolgKl(benchmark::State& state) {
  bench::store();
  TParamRec& p = reports::ParamRec();
  p.k = 101;
  p.de = 1, p.me = 1, p.ge = 25;
  int sort = 0;
  g_dolgMs = bench::meanMs(state, [&] {
    reports::TDolgKl d;
    d.CBoxReal = true;
    d.EdDay = QStringLiteral("10");
    d.ComBoxSort = 1 + sort++ % 2;  // by the debt, then by the name
    d.Work();
    benchmark::DoNotOptimize(d.DolgCount);
  });
}

void BM_RawReadSameFiles(benchmark::State& state) {
  bench::store();
  FileTable& t = fileTable();
  g_rawMs = bench::meanMs(state, [&] {
    uint64_t sum = bench::readFilesRaw({t.klient.path, t.nz_a.path, t.nt_a.path, t.balans.path});
    benchmark::DoNotOptimize(sum);
  });
}

BENCHMARK(BM_DolgKl)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));

}  // namespace

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("client debts", g_dolgMs, g_rawMs, {0, 3});
  return 0;
}
