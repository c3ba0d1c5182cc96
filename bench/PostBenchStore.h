#pragma once
// The store that the stock documents' posting benches share (100,000 goods
// cards with blocks of 101 accounts, 5 on accounts 0 and 1, 200 of them
// picked for the document's lines, unless a bench gives its own shape); the
// rounds that time a posting against its syncs alone and a raw read, and
// the digest of what a posting leaves.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "PostingSyncs.h"
#include "base/Globals.h"
#include "model/docs/NkElem.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/StockRecords.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::bench {

constexpr int kCards = 100000;
constexpr int kSlots = 101;
constexpr int kLines = 200;

// What a store holds: cards goods cards (codes from firstModel + 1, the
// prices z_c and p_c), a block of `accounts` records each, kol on each of its
// first stocked, and every (cards / lines)-th card from the pickAt-th
// picked for the document's lines, lines of them at most.
struct StoreShape {
  int cards = kCards, accounts = kSlots, lines = kLines, pickAt = 7, firstModel = 1000;
  double z_c = 1, p_c = 2;
  int stocked = 2;
  double kol = 5;
  bool videoS = false;  // the operators' rights asked (FlagVideoS)
};

struct Store {
  QTemporaryDir tmp;
  std::vector<Baz> picked;
  explicit Store(const StoreShape& shape = {}) {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    g.DirTemp = tmp.path();
    g.KSMax = shape.accounts - 1;
    g.FlagSQL = false;
    g.ControlKol = true;
    g.FlagVideoS = shape.videoS;
    QDir().mkpath(tmp.path() + "/dat");
    QDir().mkpath(tmp.path() + "/COMMON");
    AssignFileNames();
    const FileTable& ft = fileTable();
    fs::RecordFile b(ft.baza.path, Baz::kSize), k(ft.b_kcc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    const int n = shape.accounts;
    std::vector<Baz> cards(1000);
    std::vector<Kcc> stock(static_cast<size_t>(1000) * n);
    for (int i = 0; i < shape.cards; i += 1000) {
      for (int j = 0; j < 1000; ++j) {
        Baz& c = cards[j];
        c.setModel(shape.firstModel + i + j + 1);
        c.setZ_c(shape.z_c);
        c.setP_c(shape.p_c);
        c.setUk((i + j) * n);
        c.setName(QStringLiteral("Товар %1").arg(i + j));
        for (int s = 0; s < n; ++s) stock[static_cast<size_t>(j) * n + s].setKol(s < shape.stocked ? shape.kol : 0);
        if ((i + j) % (shape.cards / shape.lines) == shape.pickAt && int(picked.size()) < shape.lines)
          picked.push_back(c);
      }
      b.writeMany(i, 1000, cards.data());
      k.writeMany(static_cast<qint64>(i) * n, static_cast<qint64>(stock.size()), stock.data());
    }
    // On disk before any timing: the first sync of a file would otherwise
    // write the half gigabyte made here, in whichever run came first.
    b.syncData();
    k.syncData();
  }
};

inline Store& store() {
  static Store s;
  return s;
}

// The record numbers of the picked cards (each card's block starts at its
// uk, a block of KSMax + 1 accounts a card).
inline std::vector<qint64> cardsOf(const std::vector<Baz>& picked) {
  std::vector<qint64> out;
  for (const Baz& c : picked) out.push_back(qint64(c.uk()) / (globals().KSMax + 1));
  return out;
}

inline TimedRun g_rawMs;

// The posting, its syncs alone and a raw read (of rawFiles) in turn in every
// round, so that all three meet the machine alike: the syncs' time swings
// by twice and more from minute to minute with what else the disk writes,
// and sides timed in loops of their own, seconds apart, drifted apart with
// it. A raw read comes before the posting and before the syncs alike: the
// file system's bookkeeping of the stock pages the one side's writes left in
// the processor's cache would speed the other's writes that follow it. Each
// side's median round: a single sync held up by another writer of the disk
// can last a hundred times its usual, and in a mean of few rounds it stood
// for whichever side it fell on. The benchmark's own time is the posting's.
// post() posts `postings` times (a posting too short to time alone), and
// the syncs and the cards' reads are done as many times a round.
template <class Post>
inline void postingRoundsLoop(benchmark::State& state, const SyncPattern& p, TimedRun& postOut, Post post,
                              const std::vector<QString>& rawFiles = {fileTable().baza.path}, int postings = 1) {
  PostingSyncs syncs(p);
  std::vector<TimedRun> posts, syncRounds, raws, cards;
  TimedRun rawRound;
  const auto raw = [&] {
    const TimedRun r = timedRun([&] {
      const uint64_t sum = readFilesRaw(rawFiles);
      benchmark::DoNotOptimize(sum);
    });
    rawRound = {rawRound.ms + r.ms / 2, r.faults};
  };
  for (auto _ : state) {
    const TimedRun postRound = timedRun(post);
    // The bytes the posting left, read before the raw read: a read of them
    // just before the syncs would put their pages back in the cache.
    if (!syncs.take()) {
      state.SkipWithError("the stock file is shorter");
      break;
    }
    rawRound = {};
    raw();
    cards.push_back(timedRun([&] {
      for (int k = 0; k < postings; ++k) benchmark::DoNotOptimize(readCardsRaw(p.cards));
    }));
    syncRounds.push_back(timedRun([&] {
      for (int k = 0; k < postings; ++k)
        if (!syncs.once()) state.SkipWithError("a write or sync failed");
    }));
    raw();
    posts.push_back(postRound);
    raws.push_back(rawRound);
    state.SetIterationTime(postRound.ms / 1000);
  }
  postOut = medianRun(posts);
  g_syncsMs = medianRun(syncRounds);
  g_cardsMs = medianRun(cards);
  g_rawMs = medianRun(raws);
  state.counters["syncs_ms"] = g_syncsMs.ms;
  state.counters["raw_ms"] = g_rawMs.ms;
}

// With LMW_BENCH_DIGEST set: the goods and stock files a document's posting
// leaves, posted and then cancelled, with what its check marked on each
// line. kod is the next round's (1 posts): a posted document is cancelled
// first. Once a run: the benchmark's body runs several times.
template <class Doc>
inline void digestPosting(const char* what, Doc& doc, int kod) {
  static bool taken = false;
  if (!digestOn() || taken) return;
  taken = true;
  const auto round = [&doc](int k, Digest* d) {
    const FlatStoreLocker lock(FlatLockWrite);
    const bool ok = doc.ControlDoc(k);
    doc.BzAccept(k);
    if (!d) return;
    d->add(int64_t(ok));
    for (int i = 0; i < doc.StGBody().Count(); ++i) {
      const auto* l = doc.StGBody().template As<TNkElem>(i);
      for (int32_t c : {l->c1, l->c2, l->c3, l->c4, l->c5}) d->add(int64_t(c));
    }
    // The invoice keeps no list of its check's messages: it shows them.
    if constexpr (requires { doc.ErrorList; }) d->add(doc.ErrorList);
    for (const StoreFile* f : {&fileTable().baza, &fileTable().b_kcc, &fileTable().trigerjrn, &fileTable().triger})
      d->file(f->path);
  };
  if (kod == 0) round(0, nullptr);
  Digest d;
  round(1, &d);
  round(0, &d);
  d.print(what);
}

// The posting's line against its syncs alone plus one raw read.
// First against the least the posting must do (its syncs, and its lines'
// cards with their accounts read), then against a raw read of the
// catalogue (with the aim of that line), alone and with the syncs.
inline void printPostingAgainstSyncs(const char* what, const TimedRun& post, RatioAim catalogueAim = {}) {
  TimedRun least = g_syncsMs;
  least += g_cardsMs;
  printRatioLine(what, post, least, {}, "program", "syncs + its cards read");
  printRatioLine("against the catalogue", post, g_rawMs, catalogueAim, "program", "raw read");
  TimedRun base = g_syncsMs;
  base += g_rawMs;
  printRatioLine("against the catalogue and the syncs", post, base, {}, "program", "syncs + raw read");
  printRatioLine("syncs alone", g_syncsMs, g_rawMs, {}, "syncs", "raw read");
}

}  // namespace lmw::bench
