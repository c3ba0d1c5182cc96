// The client card ("Карточка взаиморасчетов") of the big buyer over 2024 in
// file mode, as its window's run makes it (the card's rows, its print file
// and grid), and the account card of the cash desk over the same year,
// each first against the file work of one run done raw (the byte ranges it
// reads read, its print file's bytes written), then against a raw read of
// the files it reads whole, in the same run, over the store of
// SettleBenchStore.h. Each side by its median run: each run writes its
// print anew, and one run in a few can take several times the others.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "PathIo.h"
#include "SettleBenchStore.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/cards/AccountCard.h"
#include "reports/settlements/cards/MoveKl.h"

using namespace lmw;

namespace {

// Every run of each side, for its median.
std::vector<TimedRun> g_card, g_cardRaw, g_account, g_accountRaw, g_cardIo, g_accountIo;
bench::Digest g_cardSum, g_accountSum;

void year2024(int32_t k) {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 1, p.me = 1, p.ge = 25;
  p.k = k;
  p.h = -1;
}

void BM_ClientCard(benchmark::State& state) {
  bench::settle::store();
  year2024(bench::settle::kBigBuyer);
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  size_t rows = 0;
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TMoveKl c;
    c.Work();
    g_card.push_back(t.run());
    state.SetIterationTime(g_card.back().ms / 1000);
    rows = c.StGRep.size();
    g_cardSum.reset();
    if (!bench::digestOn()) continue;
    for (const TMovA& r : c.StGRep) {
      g_cardSum.add(int64_t(r.NDoc)), g_cardSum.add(int64_t(r.KDoc)), g_cardSum.add(int64_t(r.dt));
      g_cardSum.add(reports::TMoveKl::Expense(r)), g_cardSum.add(reports::TMoveKl::Income(r)), g_cardSum.add(r.Plata);
    }
    g_cardSum.add(c.SumB), g_cardSum.add(c.SumE), g_cardSum.add(c.Sum01), g_cardSum.add(c.Sum02);
    g_cardSum.add(c.StGrid.texts);
    g_cardSum.file(globals().DirTemp + "/" + c.PrintFN);
  }
  state.counters["rows"] = double(rows);
}

void BM_ClientCardRawRead(benchmark::State& state) {
  bench::settle::store();
  const FileTable& t = fileTable();
  bench::rawReadLoop(state,
                     {t.initost.path, t.pz_a.path, t.pt_a.path, t.nz_a.path, t.nt_a.path, t.az_a.path, t.at_a.path,
                      t.balans.path},
                     g_cardRaw);
}

// One card's file work, recorded from one run of it, done raw.
template <class Card>
void cardIoLoop(benchmark::State& state, std::vector<TimedRun>& out) {
  const bench::PathIo io = bench::PathIo::record(bench::settle::store().tmp->path(), [] {
    Card c;
    c.Work();
  });
  bench::replayLoop(state, io, out);
}

void BM_ClientCardIo(benchmark::State& state) {
  bench::settle::store();
  year2024(bench::settle::kBigBuyer);
  cardIoLoop<reports::TMoveKl>(state, g_cardIo);
}

// The account card of accounting account 1 (half the goods documents and
// the cash desk's money).
void BM_AccountCard(benchmark::State& state) {
  bench::settle::store();
  year2024(-1);
  reports::ParamRec().h = 1;
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  size_t rows = 0;
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TMoveSh c;
    c.Work();
    g_account.push_back(t.run());
    state.SetIterationTime(g_account.back().ms / 1000);
    rows = c.StGRep.size();
    g_accountSum.reset();
    if (!bench::digestOn()) continue;
    for (const TMovA& r : c.StGRep) {
      const reports::CardCells cells = reports::TMoveSh::Cells(r);
      g_accountSum.add(int64_t(r.NDoc)), g_accountSum.add(int64_t(r.KDoc)), g_accountSum.add(int64_t(r.dt));
      g_accountSum.add(cells.out), g_accountSum.add(cells.in), g_accountSum.add(r.SumEnd);
    }
    g_accountSum.add(c.SumB);
    g_accountSum.add(c.StGrid.texts);
    g_accountSum.file(globals().DirTemp + "/" + c.PrintFN);
  }
  state.counters["rows"] = double(rows);
}

void BM_AccountCardIo(benchmark::State& state) {
  bench::settle::store();
  year2024(-1);
  reports::ParamRec().h = 1;
  cardIoLoop<reports::TMoveSh>(state, g_accountIo);
}

void BM_AccountCardRawRead(benchmark::State& state) {
  bench::settle::store();
  const FileTable& t = fileTable();
  bench::rawReadLoop(state,
                     {t.initost.path, t.initbaza.path, t.initb_kc.path, t.pz_a.path, t.pt_a.path, t.vz_a.path,
                      t.vt_a.path, t.wz_a.path, t.wt_a.path, t.nz_a.path, t.nt_a.path, t.az_a.path, t.at_a.path,
                      t.balans.path},
                     g_accountRaw);
}

}  // namespace

BENCHMARK(BM_ClientCardIo)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientCardRawRead)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientCard)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccountCardIo)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccountCardRawRead)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccountCard)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  bench::keepStoreIfAsked(*bench::settle::store().tmp);
  const TimedRun card = bench::medianRun(g_card), account = bench::medianRun(g_account);
  printRatioLine("file mode", card, bench::medianRun(g_cardIo), {}, "client card with print and grid",
                 "its reads and writes raw");
  printRatioLine("file mode", card, bench::medianRun(g_cardRaw), {}, "client card with print and grid",
                 "raw read of its files whole");
  g_cardSum.print("client card");
  printRatioLine("file mode", account, bench::medianRun(g_accountIo), {}, "account card with print and grid",
                 "its reads and writes raw");
  printRatioLine("file mode", account, bench::medianRun(g_accountRaw), {}, "account card with print and grid",
                 "raw read of its files whole");
  g_accountSum.print("account card");
  return 0;
}
