// "Долги клиентов" in file mode over the store of DebtsBenchStore.h
// (20,000 clients, invoices of 10 lines, 100,000 money operations), with
// both exchange sorts, first against the least a run must do: the invoice
// headers read whole, as the report copies them through the read window;
// of the lines of the invoices it takes (posted, before its date, of a
// buyer of its group) the quantity and both prices, and of every money
// operation its number, date, sum, organisation and both clients, read in
// place from the kept mappings; of the card of each client of the group its
// right and its manager, from the card file's kept mapping, as the rights'
// test looks at them; and the report's text and opening balances
// written, synced and put in place as a run writes them, recorded once and
// done raw. Then against the whole files read raw with the same writes, and
// against that raw read alone, in the same run. Each side by its median
// run, as a run's syncs can take several times their usual.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "DebtsBenchStore.h"
#include "NeededBytes.h"
#include "PathIo.h"

#include "clients/KlCondOnce.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/debts/DolgKl.h"
#include "store/records/RecordsClient.h"

using namespace lmw;

namespace {

TimedRun g_dolgMs, g_rawMs, g_rawWritesMs, g_neededMs;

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

// Of each card its right and its manager (bytes 534-543), where the card
// file's kept mapping shows them: the report reads no other record of it (it
// opens it for its count, and takes the names from the clients' directory).
uint64_t readCards(const QString& path, const std::vector<int32_t>& codes) {
  bench::RecordRuns runs;
  runs.reserve(codes.size());
  for (int32_t c : codes) runs.emplace_back(c, 1);
  return bench::MappedRecords(path, Pk::kSize).fields(&runs, {{534, 10}});
}

void BM_ReadFieldsAndWrites(benchmark::State& state) {
  const QString root = bench::store().tmp.path();
  const bench::PathIo io[2] = {bench::PathIo::record(root, [] { runDolgKl(1); }),
                               bench::PathIo::record(root, [] { runDolgKl(2); })};
  FileTable& t = fileTable();
  const TParamRec& p = reports::ParamRec();
  const KlCondOnce buyer(p.k, p.k_set);
  // Every invoice is dated in 2024, before the report's date.
  const bench::RecordRuns taken = bench::lineRuns<Naklad_1>(
      t.nz_a.path, [&](const Naklad_1& h) { return bench::postedHead(h) && h.g() < 25 && buyer(h.kod()); });
  const bench::MappedRecords nt(t.nt_a.path, Prihod_2::kSize), money(t.balans.path, TAccountRec::kSize);
  std::vector<int32_t> group;
  for (int32_t c = 1001; c < 1001 + bench::kClients; ++c)
    if (buyer(c)) group.push_back(c);
  state.counters["cards"] = double(group.size());
  int sort = 0;
  g_neededMs = bench::medianMs(state, [&] {
    uint64_t sum = bench::readFilesRaw({t.nz_a.path, t.initost.path}) + readCards(t.klient.path, group);
    sum += nt.fields(&taken, {{251, 6}, {279, 12}});
    sum += money.fields(nullptr, {{2, 3}, {172, 6}, {192, 4}, {719, 1}, {731, 8}});
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(io[sort++ % 2].replay(false, true));
  });
}

void BM_RawReadSameFiles(benchmark::State& state) {
  bench::store();
  g_rawMs = bench::medianMs(state, [&] { benchmark::DoNotOptimize(readSameFiles()); });
}

BENCHMARK(BM_DolgKl)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_RawReadAndWrites)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_ReadFieldsAndWrites)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));

}  // namespace

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("client debts", g_dolgMs, g_neededMs, {}, "program", "fields read in place + its writes and syncs");
  printRatioLine("client debts against the whole files read raw", g_dolgMs, g_rawWritesMs, {}, "program",
                 "raw read + its writes and syncs");
  printRatioLine("client debts", g_dolgMs, g_rawMs, {0, 3});
  if (bench::digestOn()) {
    bench::Digest d;
    runDolgKl(1, &d);
    runDolgKl(2, &d);
    d.print("client debts: by the debt and by the name");
  }
  return 0;
}
