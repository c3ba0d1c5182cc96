// Posting a 200-line receipt in file mode (the batch and stock check, then
// the stock change) into 100,000 goods batches with 100 accounts, against
// the receipt's syncs alone with its lines' cards read, and against a raw
// read of the goods base and the stock file, in turn in the same rounds.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "BenchCardFiles.h"
#include "BenchRatio.h"
#include "PostBenchStore.h"
#include "PostingSyncs.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "model/docs/NkElem.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kCards = 100000;
constexpr int kAccounts = 100;
constexpr int kLines = 200;

struct Store {
  QTemporaryDir tmp;
  std::vector<Baz> picked;
  Store() {
    bench::pointDataFolder(tmp.path());
    Globals& g = globals();
    g.KSMax = kAccounts;
    g.FlagVideoS = false;
    AssignFileNames();
    const int nSlots = kAccounts + 1;
    bench::writeCardsAndStock(
        kCards, nSlots,
        [&](Baz& c, int n, int j) {
          c.setModel(1001 + n);
          c.setUk(n * nSlots);
          c.setP_c(10 + j % 50);
          c.setZ_c(8 + j % 50);
          c.setPs(1002);
          c.setName(QStringLiteral("Товар %1").arg(n, 6, 10, QLatin1Char('0')));
          if (n % (kCards / kLines) == 7) picked.push_back(c);
        },
        [](Kcc&, int, int) {});
    // On disk before any timing: the posting's first sync of either file
    // would otherwise write the half gigabyte made here.
    for (const auto& [path, size] :
         {std::pair{fileTable().baza.path, Baz::kSize}, std::pair{fileTable().b_kcc.path, Kcc::kSize}}) {
      fs::RecordFile f(path, size);
      f.open(fs::RecordFile::ReadWrite);
      f.syncData();
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

TimedRun g_postMs;

// The receipt's syncs in the timed rounds, as strace shows them: its log
// (200,654 bytes: the old card and stock record of each line) and each
// line's record of account 5, the stock file synced. The cards are left as
// they are: the untimed first posting set their batch's figures, and a
// card whose figures stand is not written again. (Rewritten here they gave
// the goods file a change this process did not make, and each posting then
// made its index of the goods file anew, a walk of every card.)
bench::SyncPattern syncPattern() {
  bench::SyncPattern p;
  p.logBytes = 200654;
  for (const Baz& c : store().picked) p.kccRuns.emplace_back((qint64(c.uk()) + 5) * Kcc::kSize, Kcc::kSize);
  p.cards = bench::cardsOf(store().picked);
  return p;
}

void BM_PostReceipt(benchmark::State& state) {
  Store& s = store();
  TPrh prh(QStringLiteral("FormPrh"));
  for (const Baz& c : s.picked)
    prh.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::CreateBz(c, 3, 0, 0, 0)));
  prh.zp.setH(5);
  // The process's first posting makes its index of the goods file: once,
  // untimed, as the rounds compare later postings.
  prh.ControlDoc(1);
  prh.BzAccept(1);
  const FileTable& ft = fileTable();
  bench::postingRoundsLoop(state, syncPattern(), g_postMs,
                           [&] {
                             const bool ok = prh.ControlDoc(1);
                             prh.BzAccept(1);
                             benchmark::DoNotOptimize(ok);
                           },
                           {ft.baza.path, ft.b_kcc.path});
  state.counters["lines"] = prh.StGBody().Count();
}
BENCHMARK(BM_PostReceipt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

}  // namespace

int main(int argc, char** argv) {
  store();  // generated once, outside the timings
  runBenchmarks(argc, argv);
  bench::printPostingAgainstSyncs("receipt", g_postMs);
  return 0;
}
