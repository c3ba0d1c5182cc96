// Checking and posting a 200-line internal transfer in file mode on a store
// of 100,000 goods cards with blocks of 101 accounts, against reading
// baza.dat's bytes raw and against the transfer's syncs alone, in turn in
// the same rounds. Each round posts the transfer or cancels it, so the
// stock stays the same from round to round.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BenchRatio.h"
#include "PostBenchStore.h"
#include "common/StGCollect.h"
#include "docs/transfers/VNkl.h"
#include "model/docs/NkElem.h"
#include "store/lock/FlatStoreLock.h"

using namespace lmw;
using namespace lmw::bench;

namespace {

TimedRun g_postMs;

// The transfer's syncs: its log of the 200 lines' records (22,054 bytes as
// it writes it) and the two accounts' records of each line, one run a line.
SyncPattern syncPattern() {
  SyncPattern p;
  p.logBytes = 22054;
  for (const Baz& c : store().picked) p.kccRuns.emplace_back(qint64(c.uk()) * Kcc::kSize, 2 * Kcc::kSize);
  p.cards = bench::cardsOf(store().picked);
  return p;
}

void BM_CheckAndPostTransfer(benchmark::State& state) {
  Store& s = store();
  TVNkl v(QStringLiteral("FormVNkl"));
  v.zv.setHi(0);
  v.zv.setHp(1);
  for (const Baz& c : s.picked)
    v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create04Plus(c, 1, 2, 0, 0, 0, c.sek(), c.opt2())));
  int kod = 1;
  // The process's first posting makes its index of the goods file and maps
  // the files: once, untimed (posted and cancelled, so the stock stands), as
  // the rounds compare later postings. Timed, it took 20-60 ms against 5,
  // and a run of one round (a slow one reaches the minimum time alone) was
  // that posting.
  for (int k : {1, 0}) {
    const FlatStoreLocker lock(FlatLockWrite);
    v.ControlDoc(k);
    v.BzAccept(k);
  }
  postingRoundsLoop(state, syncPattern(), g_postMs, [&] {
    // The check and the posting under one write lock, as the document's
    // window runs them.
    const FlatStoreLocker lock(FlatLockWrite);
    const bool ok = v.ControlDoc(kod);
    if (!ok) state.SkipWithError("the check refused the transfer");
    v.BzAccept(kod);
    kod = 1 - kod;
  });
  digestPosting("transfer", v, kod);
  state.counters["lines"] = v.StGBody().Count();
}

BENCHMARK(BM_CheckAndPostTransfer)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  store();  // generated once, outside the timings
  runBenchmarks(argc, argv);
  bench::printPostingAgainstSyncs("transfer", g_postMs, RatioAim{2.5, 3});
  return 0;
}
