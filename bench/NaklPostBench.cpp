// Posting a 300-line sales invoice over 100,000 goods cards in file mode:
// the stock and identity check and the stock write-off together, against
// reading the catalogue and the stock file raw and against the invoice's
// syncs alone, in turn in the same rounds.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "PostBenchStore.h"
#include "PostingSyncs.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "model/docs/NkElem.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

using namespace lmw;

namespace {

// Blocks of 11 accounts, a million of each card on account 0; every 333rd
// card from the first sold.
bench::Store& invoiceStore() {
  static bench::Store s(bench::StoreShape{.cards = 100000,
                                          .accounts = 11,
                                          .lines = 300,
                                          .pickAt = 0,
                                          .firstModel = 0,
                                          .z_c = 5,
                                          .p_c = 10,
                                          .stocked = 1,
                                          .kol = 1e6,
                                          .videoS = true});
  return s;
}

TimedRun g_postMs;

// The posting's syncs: its log of the 300 lines' records (16,554 bytes as
// it writes it) and the account's record of each line.
bench::SyncPattern syncPattern() {
  bench::SyncPattern p;
  p.logBytes = 16554;
  for (const Baz& c : invoiceStore().picked) p.kccRuns.emplace_back(qint64(c.uk()) * Kcc::kSize, Kcc::kSize);
  p.cards = bench::cardsOf(invoiceStore().picked);
  return p;
}

void BM_PostInvoice(benchmark::State& state) {
  bench::Store& s = invoiceStore();
  ScopedRecordingPresenter boxes;
  TNakl nk(QStringLiteral("FormNakl"));
  nk.zn.setH(0);
  for (const Baz& b : s.picked)
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, 1, b.p_c(), 0, 0, 0, QString())));
  // Before the rounds: each posts the invoice again, so what the store
  // holds after them depends on how many ran.
  bench::digestPosting("invoice", nk, 1);
  // The check and the posting under one write lock, as the document's
  // window runs them.
  const auto post = [&] {
    const FlatStoreLocker lock(FlatLockWrite);
    if (!nk.ControlDoc(1)) state.SkipWithError("the check refused the invoice");
    nk.BzAccept(1);
  };
  const FileTable& ft = fileTable();
  bench::postingRoundsLoop(state, syncPattern(), g_postMs, post, {ft.baza.path, ft.b_kcc.path});
}

BENCHMARK(BM_PostInvoice)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  invoiceStore();  // generated once, outside the timings
  runBenchmarks(argc, argv);
  bench::printPostingAgainstSyncs("invoice", g_postMs, RatioAim{1.7, 3});
  return 0;
}
