// The sales structure by goods with its grid and chart, and the weekly sales
// dynamics, over a generated year of sales: 20,000 goods cards and 300,000
// invoice lines, in file mode. The structure looks at the invoices where
// they lie: it is first against the fields it reads, from the files' kept
// mappings, of each header (its date, lines, flags, number, firm, state and
// client) and of each line of the year's posted invoices (bytes 0-30,
// 242-368 and 437-571, the ranges its rule reads), with its prints written
// and synced as it writes them (recorded in one run). The dynamics copies
// them: it is first against its own file work done raw (the bytes it reads,
// its print written and synced: recorded in one run). Then each against its
// file work replayed whole, and against reading the invoice files' bytes
// raw, in the same run. The store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "PathIo.h"
#include "SalesBenchStore.h"
#include "base/Globals.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/dynamics/DinamSale.h"
#include "reports/sales/hits/HitSale.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "platform/fs/RecordFile.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000;
constexpr int kDocs = 15000, kPerDoc = 20;  // 300,000 lines
// Every timed run of each side; the ratios take each side's median.
std::vector<TimedRun> g_hit, g_dinam, g_raw, g_ioHit, g_ioDinam, g_neededHit;
// What each window shows of its last run (LMW_BENCH_DIGEST).
bench::Digest g_hitSum, g_dinamSum;

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = bench::newSalesStore(QStringLiteral("hitsale"));
    bench::writeNamedCards(kGoods);
    bench::writeYearOfSales(kGoods, kDocs, kPerDoc, 7);
  }
};

Store& store() {
  static Store s;
  return s;
}

void yearOf2024() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 1, p.me = 1, p.ge = 25;
  reports::SetRepAccount(p, -1, {});
  globals().FlagSQL = false;
}

// The structure stage by stage (LMW_BENCH_STAGES).
struct Timed : reports::THitSale {
  QElapsedTimer t;
  void lap(const char* what) {
    if (qEnvironmentVariableIsSet("LMW_BENCH_STAGES")) std::printf("%s %lld ms\n", what, (long long)t.restart());
  }
  void SetNk() override { t.start(); THitSale::SetNk(); lap("sales"); }
  void Clear() override { THitSale::Clear(); lap("clear"); }
  void Print() override { THitSale::Print(); lap("text, chart, grid, rating"); }
  void VideoGrid() override { lap("text and chart"); THitSale::VideoGrid(); lap("grid"); }
};

void structure() {
  Timed s;
  s.C.CBoxProc = true;
  s.Work();
}

void dynamics() {
  reports::TDinamSale s;
  s.C.CBoxInt = 1;
  s.Work();
}

// The file work of one run of f (recorded once, untimed): the bytes it reads
// and the prints it writes and syncs, done again raw; each run kept.
void replayRuns(benchmark::State& state, void (*f)(), std::vector<TimedRun>& runs) {
  store();
  yearOf2024();
  const bench::PathIo io = bench::PathIo::record(store().tmp->path(), f);
  state.SetLabel(io.text());
  for (auto _ : state) {
    bench::RunTimer t;
    benchmark::DoNotOptimize(io.replay());
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
}
// The structure's least: the fields it reads in place, and its writes,
// syncs and names replayed (the reads of the recording are its fields here).
void BM_StructureFieldsInPlace(benchmark::State& state) {
  store();
  yearOf2024();
  const FileTable& ft = fileTable();
  const bench::PathIo io = bench::PathIo::record(store().tmp->path(), structure);
  const bench::RecordRuns year = bench::lineRuns<Naklad_1>(
      ft.nz_a.path, [](const Naklad_1& h) { return bench::postedHead(h) && h.g() == 24; });
  const bench::MappedRecords heads(ft.nz_a.path, Naklad_1::kSize), lines(ft.nt_a.path, Prihod_2::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = heads.fields(nullptr, {{6, 3}, {62, 10}, {76, 2}, {90, 1}, {149, 9}, {362, 4}});
    sum += lines.fields(&year, {{0, 31}, {242, 127}, {437, 135}});
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(io.replay(false));
    g_neededHit.push_back(t.run());
    state.SetIterationTime(g_neededHit.back().ms / 1000);
  }
}

void BM_ReplayStructureFileWork(benchmark::State& state) { replayRuns(state, structure, g_ioHit); }
void BM_ReplayDynamicsFileWork(benchmark::State& state) { replayRuns(state, dynamics, g_ioDinam); }

void BM_StructureWithGridAndChart(benchmark::State& state) {
  store();
  yearOf2024();
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  for (auto _ : state) {
    bench::RunTimer t;
    Timed s;
    s.C.CBoxProc = true;
    s.Work();
    const TimedRun run = t.run();
    g_hit.push_back(run);
    state.SetIterationTime(run.ms / 1000);
    state.counters["rows"] = double(s.StGrid.rows);
    state.counters["slices"] = double(s.Chart.pointCount(reports::THitSale::kPie));
    if (!bench::digestOn()) continue;
    g_hitSum.reset();
    g_hitSum.add(s.Text);
    g_hitSum.add(s.StGrid.texts);
  }
}

void BM_WeeklyDynamics(benchmark::State& state) {
  store();
  yearOf2024();
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TDinamSale s;
    s.C.CBoxInt = 1;
    s.Work();
    const TimedRun run = t.run();
    g_dinam.push_back(run);
    state.SetIterationTime(run.ms / 1000);
    state.counters["weeks"] = double(s.StGrid.rows - 1);
    if (!bench::digestOn()) continue;
    g_dinamSum.reset();
    g_dinamSum.add(s.Text);
    g_dinamSum.add(s.StGrid.texts);
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  bench::rawReadLoop(state, {ft.nz_a.path, ft.nt_a.path}, g_raw);
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureWithGridAndChart)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeeklyDynamics)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayStructureFileWork)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayDynamicsFileWork)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureFieldsInPlace)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

// The ratios before: the structure with a tree-map row index and a sort
// that re-encoded the names at each comparison; the dynamics as first
// written.
int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  const TimedRun raw = bench::medianRun(g_raw);
  // Each first against the least it must read and write, then against its
  // file work replayed whole, then against the invoice files read alone.
  const TimedRun hit = bench::medianRun(g_hit), dinam = bench::medianRun(g_dinam);
  printRatioLine("file mode", hit, bench::medianRun(g_neededHit), {}, "structure with grid and chart",
                 "fields read in place + prints written");
  printRatioLine("file mode, against its reads and writes replayed", hit, bench::medianRun(g_ioHit), {},
                 "structure with grid and chart", "its reads and writes done raw");
  printRatioLine("file mode, against the read alone", hit, raw, {9.07, 3}, "structure with grid and chart",
                 "raw read");
  g_hitSum.print("structure with grid and chart");
  printRatioLine("file mode", dinam, bench::medianRun(g_ioDinam), {}, "weekly dynamics",
                 "its reads and writes done raw");
  printRatioLine("file mode, against the read alone", dinam, raw, {1.59, 3}, "weekly dynamics", "raw read");
  g_dinamSum.print("weekly dynamics");
  return 0;
}
