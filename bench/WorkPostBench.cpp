// Checking and posting a 200-line acceptance act in file mode on a store of
// 100,000 goods cards with blocks of 101 accounts, against the act's syncs
// alone with its lines' cards read, and against reading baza.dat's and
// b_kcc.dat's bytes raw, in turn in the same rounds. Each round posts the
// act or cancels it, so the stock stays the same from round to round.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "PostBenchStore.h"
#include "PostingSyncs.h"
#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "production/acts/Work.h"

using namespace lmw;
using namespace lmw::bench;

namespace {

TimedRun g_postMs;

// The act's syncs, as strace shows them: its log (11,054 bytes as it writes
// it), the product's record of account 1 and each raw material's of account
// 0, one run a line.
SyncPattern syncPattern() {
  SyncPattern p;
  p.logBytes = 11054;
  const std::vector<Baz>& picked = store().picked;
  for (size_t i = 0; i < picked.size(); ++i)
    p.kccRuns.emplace_back((qint64(picked[i].uk()) + (i == 0 ? 1 : 0)) * Kcc::kSize, Kcc::kSize);
  p.cards = cardsOf(picked);
  return p;
}

void BM_CheckAndPostAct(benchmark::State& state) {
  Store& s = store();
  TWork w(QStringLiteral("FormWork"));
  w.zw.setHi(0);
  w.zw.setHp(1);
  // The product is the first picked card, the raw materials the others.
  Prihod_2 p = TNkElem::Create04(s.picked.front(), 1, 0, 0, 0, 0, 1).tl;
  w.SetProduct(p);
  for (size_t i = 1; i < s.picked.size(); ++i)
    w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create04(s.picked[i], 1, 2, 0, 0, 0, 1)));
  // The process's first posting makes its index of the goods file: once
  // posted and cancelled, untimed, as the rounds compare later postings.
  for (int k : {1, 0}) {
    w.ControlDoc(k);
    w.BzAccept(k);
  }
  int kod = 1;
  postingRoundsLoop(state, syncPattern(), g_postMs,
                    [&] {
                      if (!w.ControlDoc(kod)) state.SkipWithError("the check refused the act");
                      w.BzAccept(kod);
                      kod = 1 - kod;
                    },
                    {fileTable().baza.path, fileTable().b_kcc.path});
  state.counters["lines"] = w.StGBody().Count();
}

BENCHMARK(BM_CheckAndPostAct)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchIterations(12));

}  // namespace

int main(int argc, char** argv) {
  store();  // generated once, outside the timings
  runBenchmarks(argc, argv);
  printPostingAgainstSyncs("acceptance act", g_postMs, RatioAim{1.33, 4});
  return 0;
}
