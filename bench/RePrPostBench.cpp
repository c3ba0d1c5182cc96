// Checking and posting a 200-line revaluation act by supplier in file mode
// on a store of 100,000 goods cards with blocks of 101 accounts, against
// reading baza.dat's bytes raw and against the act's syncs alone, in turn in
// the same rounds. Each round posts the act or cancels it, so the stock
// stays the same from round to round.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BenchRatio.h"
#include "PostBenchStore.h"
#include "common/StGCollect.h"
#include "docs/repr/RePr.h"
#include "model/docs/NkElem.h"
#include "store/lock/FlatStoreLock.h"

using namespace lmw;
using namespace lmw::bench;

namespace {

TimedRun g_postMs;

// The act's syncs: its log (22,054 bytes as it writes it), the old batch's
// record of account 1 of each line, and the new batches' blocks of 101
// records one after another at the end of the stock file.
SyncPattern syncPattern() {
  SyncPattern p;
  p.logBytes = 22054;
  for (const Baz& c : store().picked) p.kccRuns.emplace_back((qint64(c.uk()) + 1) * Kcc::kSize, Kcc::kSize);
  p.tailBytes = qint64(store().picked.size()) * kSlots * Kcc::kSize;
  return p;
}

void BM_CheckAndPostRevaluation(benchmark::State& state) {
  Store& s = store();
  TRePr v(QStringLiteral("FormRePr"));
  v.za.setH(1);
  for (const Baz& c : s.picked)
    v.StGBody().Insert(std::make_unique<TNkElem>(
        TNkElem::Create05(c, 1, c.z_c(), 3, c.opt(), c.opt2(), c.opt3(), c.opt4(), 0, 0, 0)));
  int kod = 1;
  postingRoundsLoop(state, syncPattern(), g_postMs, [&] {
    // The check and the posting under one write lock, as the document's
    // window runs them.
    const FlatStoreLocker lock(FlatLockWrite);
    const bool ok = v.ControlDoc(kod);
    if (!ok) state.SkipWithError("the check refused the act");
    v.BzAccept(kod);
    kod = 1 - kod;
  });
  digestPosting("revaluation act", v, kod);
  state.counters["lines"] = v.StGBody().Count();
}

BENCHMARK(BM_CheckAndPostRevaluation)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  store();  // generated once, outside the timings
  runBenchmarks(argc, argv);
  // First against the least a posting must do: its syncs and one read.
  printPostingAgainstSyncs("revaluation act", g_postMs);
  printRatioLine("revaluation act", g_postMs, g_rawMs, {}, "program", "raw read alone");
  return 0;
}
