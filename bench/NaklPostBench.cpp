// Posting a 300-line sales invoice over 100,000 goods cards in file mode:
// the stock and identity check and the stock write-off together, against
// reading the catalogue and the stock file raw in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "PostBenchStore.h"
#include "PostingSyncs.h"
#include "base/Globals.h"
#include "base/MessageBox.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "model/docs/NkElem.h"
#include "store/FileTable.h"
#include "store/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kCards = 100000, kSlots = 11, kLines = 300;

struct Store {
  QTemporaryDir tmp;
  std::vector<Baz> sold;
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    g.DirTemp = tmp.path();
    g.KSMax = kSlots - 1;
    g.FlagSQL = false;
    g.ControlKol = true;
    QDir().mkpath(tmp.path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    fs::RecordFile b(ft.baza.path, Baz::kSize), k(ft.b_kcc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    std::vector<Baz> cards(1000);
    std::vector<Kcc> stock(static_cast<size_t>(1000) * kSlots);
    for (int i = 0; i < kCards; i += 1000) {
      for (int j = 0; j < 1000; ++j) {
        Baz& c = cards[j];
        c.setModel(i + j + 1);
        c.setP_c(10);
        c.setZ_c(5);
        c.setUk((i + j) * kSlots);
        c.setName(QStringLiteral("Товар %1").arg(i + j));
        for (int s = 0; s < kSlots; ++s) stock[static_cast<size_t>(j) * kSlots + s].setKol(s == 0 ? 1e6 : 0);
        if ((i + j) % (kCards / kLines) == 0 && static_cast<int>(sold.size()) < kLines) sold.push_back(c);
      }
      b.writeMany(i, 1000, cards.data());
      k.writeMany(static_cast<qint64>(i) * kSlots, static_cast<qint64>(stock.size()), stock.data());
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

TimedRun g_postMs, g_rawMs;

void BM_PostInvoice(benchmark::State& state) {
  Store& s = store();
  ScopedRecordingPresenter boxes;
  TNakl nk(QStringLiteral("FormNakl"));
  nk.zn.setH(0);
  for (const Baz& b : s.sold)
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, 1, b.p_c(), 0, 0, 0, QString())));
  // Before the rounds: each posts the invoice again, so what the store
  // holds after them depends on how many ran.
  bench::digestPosting("invoice", nk, 1);
  const bench::RunTimer t0;
  for (auto _ : state) {
    // The check and the posting under one write lock, as the document's
    // window runs them.
    const FlatStoreLocker lock(FlatLockWrite);
    if (!nk.ControlDoc(1)) state.SkipWithError("the check refused the invoice");
    nk.BzAccept(1);
  }
  g_postMs = t0.run(static_cast<double>(state.iterations()));
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const bench::RunTimer t0;
  for (auto _ : state) {
    uint64_t sum = bench::readFilesRaw({ft.baza.path, ft.b_kcc.path});
    benchmark::DoNotOptimize(sum);
  }
  g_rawMs = t0.run(static_cast<double>(state.iterations()));
}

// The posting's syncs: its log of the 300 lines' records (16,554 bytes as
// it writes it) and the account's record of each line.
void BM_SyncsAlone(benchmark::State& state) {
  bench::SyncPattern p;
  p.logBytes = 16554;
  for (const Baz& c : store().sold) p.kccRuns.emplace_back(qint64(c.uk()) * Kcc::kSize, Kcc::kSize);
  bench::syncsAloneLoop(state, p);
}

BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostInvoice)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  store();  // generated once, outside the timings
  runRatioBenchmarks(argc, argv, g_postMs, g_rawMs, "program", "raw read", RatioAim{1.7, 3});
  TimedRun base = bench::g_syncsMs;
  base += g_rawMs;
  printRatioLine("invoice", g_postMs, base, {}, "program", "syncs + raw read");
  printRatioLine("syncs alone", bench::g_syncsMs, g_rawMs, {}, "syncs", "raw read");
  return 0;
}
