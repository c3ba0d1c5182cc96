// A 10-line sales invoice posted (its check and its write-off under one
// write lock, as the window runs them) on a store of 10,000 goods cards and
// on one of 1,000,000, each made the program's way: a new store's files,
// then every card with its stock block as the store appends a card, and the
// lines' stock moved in by the stock mover. A posting reads its lines'
// cards, so the two times must be alike: the large store's posting is
// printed first against its syncs alone and its lines' cards read raw (in
// turn in the same rounds), then the ratio of the large store's to the
// small one's, and the first posting of each (which makes the process's
// index of the goods file) apart. A posting takes a few hundredths of a
// millisecond where the syncs cost nothing (/dev/shm), too little to time
// alone: each timed run posts kPostings times, and the raw side does its
// syncs and reads as many times. The stores lie in
// /dev/shm where there is one (LMW_BENCH_ROOT: elsewhere); LMW_BENCH_CARDS
// ("10000,1000000") sets the sizes.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchCardFiles.h"
#include "BenchRatio.h"
#include "PostBenchStore.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "model/docs/NkElem.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"
#include "store/lock/PostingGuard.h"
#include "store/upgrade/NewStore.h"

using namespace lmw;

namespace {

constexpr int kLines = 10;
constexpr int kAccounts = 11;
constexpr int kPostings = 32;

std::vector<int> cardCounts() {
  std::vector<int> out;
  for (const QString& s : qEnvironmentVariable("LMW_BENCH_CARDS", QStringLiteral("10000,1000000")).split(','))
    if (s.toInt() > kLines) out.push_back(s.toInt());
  return out;
}

// A store of `cards` goods cards (codes from 1001), kLines of them spread
// over the file stocked on the main warehouse.
struct ScaleStore {
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/lmw-nakl-scale-XXXXXX")};
  std::vector<Baz> picked;
  std::vector<qint64> pickedAt;  // their record numbers in the goods file
  int cards;

  explicit ScaleStore(int n) : cards(n) {
    point();
    MakeStoreFolders();
    ReadBaseFormat();
    CompleteStoreFiles();
    const FlatStoreLocker lock(FlatLockWrite);
    {
      TypedFile<Baz> baza(fileTable().baza);
      TypedFile<Kcc> kcc(fileTable().b_kcc);
      baza.open();
      kcc.open();
      for (int i = 0; i < n; ++i) {
        Baz c;
        c.setModel(kFirstGoodsNumber + i);
        c.setName(QStringLiteral("Товар %1").arg(i));
        c.setZ_c(5);
        c.setP_c(10);
        c.setS(1);
        const qint64 at = AppendGoodsCard(baza, kcc, c);
        if (i % (n / kLines) == n / kLines / 2 && int(picked.size()) < kLines) {
          picked.push_back(c);
          pickedAt.push_back(at);
        }
      }
    }
    StockMover m;
    for (const Baz& c : picked) {
      Prihod_2 in;
      in.setKol(1e6);
      m.applyLine(0, c, in, 1);
    }
    m.commit(TrigerTransfer, 1);
    bench::keepStoreIfAsked(tmp);
  }
  void point() {
    bench::pointDataFolder(tmp.path());
    Globals& g = globals();
    g.KSMax = kAccounts - 1;
    g.FlagSQL = false;
    g.FlagNetWork = false;
    g.ControlKol = true;
    AssignFileNames();
  }
};

std::vector<std::unique_ptr<ScaleStore>>& stores() {
  static std::vector<std::unique_ptr<ScaleStore>> s;
  return s;
}
std::vector<TimedRun> g_post, g_first, g_syncs, g_cards;

// The invoice's syncs, as strace shows them: its log (604 bytes as it
// writes it) and each line's record of account 0; and its lines' cards.
bench::SyncPattern syncPattern(const ScaleStore& s) {
  bench::SyncPattern p;
  p.logBytes = 604;
  for (const Baz& c : s.picked) p.kccRuns.emplace_back(qint64(c.uk()) * Kcc::kSize, Kcc::kSize);
  p.cards = s.pickedAt;
  return p;
}

void BM_PostInvoice(benchmark::State& state) {
  const size_t at = size_t(state.range(0));
  ScaleStore& s = *stores()[at];
  s.point();
  ScopedRecordingPresenter boxes;
  TNakl nk(QStringLiteral("FormNakl"));
  nk.zn.setH(0);
  for (const Baz& b : s.picked)
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, 1, b.p_c(), 0, 0, 0, QString())));
  const auto post = [&] {
    const FlatStoreLocker lock(FlatLockWrite);
    if (!nk.ControlDoc(1)) state.SkipWithError("the check refused the invoice");
    nk.BzAccept(1);
  };
  // The first posting on this store in the process, apart, and then (with
  // LMW_BENCH_DIGEST) the digest of what posting and cancelling it leave.
  static std::vector<bool> firstTaken(stores().size());
  if (!firstTaken[at]) {
    firstTaken[at] = true;
    g_first[at] = bench::timedRun(post);
    if (bench::digestOn()) {
      const auto round = [&](int k, bench::Digest& d) {
        const FlatStoreLocker lock(FlatLockWrite);
        d.add(int64_t(nk.ControlDoc(k)));
        nk.BzAccept(k);
        for (int j = 0; j < nk.StGBody().Count(); ++j) {
          const auto* l = nk.StGBody().As<TNkElem>(j);
          for (int32_t c : {l->c1, l->c2, l->c3, l->c4, l->c5}) d.add(int64_t(c));
        }
        for (const StoreFile* f : {&fileTable().baza, &fileTable().b_kcc, &fileTable().trigerjrn, &fileTable().triger})
          d.file(f->path);
      };
      bench::Digest d;
      round(1, d);
      round(0, d);
      d.print(("invoice on " + std::to_string(s.cards) + " cards").c_str());
    }
  }
  // The later postings, each beside the syncs alone and the lines' cards
  // read raw (no catalogue read: the posting must not need one).
  bench::postingRoundsLoop(
      state, syncPattern(s), g_post[at],
      [&] {
        for (int k = 0; k < kPostings; ++k) post();
      },
      {}, kPostings);
  g_syncs[at] = bench::g_syncsMs;
  g_cards[at] = bench::g_cardsMs;
  state.SetLabel(std::to_string(s.cards) + " cards");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int> counts = cardCounts();
  std::printf("stores in %s\n", QFile::encodeName(bench::benchRoot()).constData());
  for (int n : counts) stores().push_back(std::make_unique<ScaleStore>(n));
  g_post.resize(counts.size());
  g_first.resize(counts.size());
  g_syncs.resize(counts.size());
  g_cards.resize(counts.size());
  for (size_t i = 0; i < counts.size(); ++i)
    benchmark::RegisterBenchmark("BM_PostInvoice", BM_PostInvoice)
        ->Arg(int64_t(i))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  runBenchmarks(argc, argv);
  // First the posting on the largest store against the least it must do
  // there: its syncs and its lines' cards read.
  if (!counts.empty()) {
    TimedRun least = g_syncs.back();
    least += g_cards.back();
    const std::string what =
        std::to_string(kPostings) + " invoices on " + std::to_string(counts.back()) + " cards";
    printRatioLine(what.c_str(), g_post.back(), least, {}, "program", "syncs + its cards read");
  }
  for (size_t i = 0; i < counts.size(); ++i) {
    const std::string what = "invoice on " + std::to_string(counts[i]) + " cards";
    std::printf("%s: later postings %.3f ms (%d a run), first %.3f ms\n", what.c_str(), g_post[i].ms / kPostings,
                kPostings, g_first[i].ms);
  }
  if (counts.size() > 1) {
    const std::string what = std::to_string(counts.back()) + " cards against " + std::to_string(counts.front());
    printRatioLine(what.c_str(), g_post.back(), g_post.front(), RatioAim{80, 1.5}, "large store", "small store");
  }
  return 0;
}
