// The compaction of the file-mode store: the empty goods cards out of
// 100,000 cards with blocks of 100 accounts, and the deleted documents out
// of 200,000 receipt lines, each first against its own file work done raw
// in the same run (the files read, the kept records written to the new
// files, their syncs and the set's journal: PathIo's recording of one run),
// then against a plain copy of the same files.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "PathIo.h"
#include "base/Globals.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/RecordFile.h"
#include "service/StoreCompact.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

using namespace lmw;

namespace {

constexpr int kCards = 100000;
constexpr int kSlots = 100;
constexpr int kDocs = 2000, kLinesPerDoc = 100;
// Every run of each side: a side is its median run, as on a shared disk one
// run's syncs can take twice the others' (its last run alone made the ratio
// swing by that much).
std::vector<TimedRun> g_nul, g_nulRaw, g_nulCopy, g_doc, g_docRaw, g_docCopy;

void writeCards(const QString& bazaPath, const QString& kccPath) {
  fs::RecordFile b(bazaPath, Baz::kSize), k(kccPath, Kcc::kSize);
  b.rewrite();
  k.rewrite();
  std::vector<Baz> cards(1000);
  std::vector<Kcc> stock(static_cast<size_t>(1000) * kSlots);
  for (int i = 0; i < kCards; i += 1000) {
    for (int j = 0; j < 1000; ++j) {
      Baz& c = cards[size_t(j)];
      c.setModel(i + j + 1);
      c.setZ_c(1);
      c.setUk((i + j) * kSlots);
      c.setName(QStringLiteral("Товар %1").arg(i + j));
      // Every other card has stock on two accounts; the rest are empty.
      for (int s = 0; s < kSlots; ++s) stock[static_cast<size_t>(j) * kSlots + size_t(s)].setKol((j % 2 == 0 && s < 2) ? 5 : 0);
    }
    b.writeMany(i, 1000, cards.data());
    k.writeMany(static_cast<qint64>(i) * kSlots, static_cast<qint64>(stock.size()), stock.data());
  }
}

std::vector<const StoreFile*> docFiles() {
  const FileTable& ft = fileTable();
  return {&ft.pz_a, &ft.pt_a, &ft.nz_a, &ft.nt_a, &ft.vz_a, &ft.vt_a, &ft.az_a, &ft.at_a, &ft.wz_a, &ft.wt_a};
}

struct Store {
  QTemporaryDir tmp;
  QString pristine;
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    g.KSMax = kSlots - 1;
    QDir().mkpath(tmp.path() + "/dat");
    QDir().mkpath(g.DirCommon);
    QDir().mkpath(g.DirTemp);
    pristine = tmp.path() + "/pristine";
    QDir().mkpath(pristine);
    AssignFileNames();
    const FileTable& ft = fileTable();
    writeCards(ft.baza.path, ft.b_kcc.path);
    for (const StoreFile* f : docFiles()) QFile(f->path).open(QIODevice::WriteOnly);
    fs::RecordFile z(ft.pz_a.path, Prihod_1::kSize), t(ft.pt_a.path, Prihod_2::kSize);
    z.rewrite();
    t.rewrite();
    std::vector<Prihod_2> lines(kLinesPerDoc + 1);
    for (int d = 0; d < kDocs; ++d) {
      for (int l = 1; l <= kLinesPerDoc; ++l) {
        Prihod_2& x = lines[size_t(l)];
        x.setNn((d * kLinesPerDoc + l) % kCards + 1);
        x.setKol(1);
      }
      const qint64 bp = static_cast<qint64>(d) * (kLinesPerDoc + 1);
      t.writeMany(bp, kLinesPerDoc + 1, lines.data());
      Prihod_1 h;
      h.setN(d % 10 == 9 ? -d : d);  // every tenth deleted; header 0 the reserved one
      h.setBp(static_cast<int32_t>(bp));
      h.setEp(static_cast<int32_t>(bp + kLinesPerDoc));
      z.writeMany(d, 1, &h);
    }
    z.close();
    t.close();
    for (const StoreFile* f : allFiles()) fs::copyFileKeepDate(f->path, keep(*f));
  }
  std::vector<const StoreFile*> allFiles() const {
    std::vector<const StoreFile*> v = docFiles();
    v.push_back(&fileTable().baza);
    v.push_back(&fileTable().b_kcc);
    return v;
  }
  QString keep(const StoreFile& f) const { return pristine + "/" + QFileInfo(f.path).fileName(); }
  // The store as it was made, before a compaction changes it. The plain
  // copies go too: pages of theirs still to be written would be written by
  // the next timed sync (the file system's journal takes them along), so a
  // side timed after the copies paid for them.
  void restore() const {
    for (const StoreFile* f : allFiles()) {
      QFile::remove(f->path + ".copy");
      QFile::remove(f->path);
      fs::copyFileKeepDate(keep(*f), f->path);
    }
  }
  // What a plain rewrite of the files costs: each copied beside itself.
  void copyAside(const std::vector<const StoreFile*>& files) const {
    for (const StoreFile* f : files) {
      QFile::remove(f->path + ".copy");
      fs::copyFileKeepDate(f->path, f->path + ".copy");
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

// With LMW_BENCH_DIGEST set, once a run of each: the files a compaction
// leaves, the new ones in place and the old ones in the temporary folder.
bench::Digest g_nulDigest, g_docDigest;
void digestCompaction(bench::Digest& d, const std::vector<const StoreFile*>& files) {
  if (!bench::digestOn()) return;
  d.reset();
  for (const StoreFile* f : files) {
    d.file(f->path);
    d.file(globals().DirTemp + '/' + QFileInfo(f->path).completeBaseName() + ".old");
  }
}

void BM_DelNulPos(benchmark::State& state) {
  QStringList memo;
  for (auto _ : state) {
    store().restore();
    bench::RunTimer t;
    t.start();
    {
      FlatStoreLocker lock(FlatLockWrite);
      TDadezBDCore(memo).DelNulPos();
    }
    g_nul.push_back(t.run());
  }
  digestCompaction(g_nulDigest, {&fileTable().baza, &fileTable().b_kcc});
}

// The compaction's file work, recorded in one run on the restored store,
// done again raw on the store restored before each iteration, each piece
// written started to disk at once, as the compaction's new files are: with
// its renames, second names and folder syncs, the old copies of the last
// run dropped as its renames drop them.
template <class Compact>
void replayCompaction(benchmark::State& state, Compact compact, std::vector<TimedRun>& out) {
  QStringList memo;
  store().restore();
  const bench::PathIo io = bench::PathIo::record(store().tmp.path(), [&] {
    FlatStoreLocker lock(FlatLockWrite);
    compact(TDadezBDCore(memo));
  });
  state.SetLabel(io.text());
  // The twins of the store's files go as the restore replaces the files
  // (the compaction's new ones, renamed into place): the last run's old
  // copies stay, for the replay's renames to drop, as the compaction's do.
  auto restore = [&io] {
    store().restore();
    for (const StoreFile* f : store().allFiles()) ::unlink(QFile::encodeName(f->path + ".raw").constData());
  };
  // One replay first, untimed: every timed one then finds a last run's old
  // copies, as every compaction after the recorded one does.
  restore();
  if (!io.replay(true, false, true)) state.SkipWithError("the replay failed");
  for (auto _ : state) {
    restore();
    bench::RunTimer t;
    t.start();
    const bool ok = io.replay(true, false, true);
    out.push_back(t.run());
    if (!ok) state.SkipWithError("the replay failed");
  }
}

void BM_RawCompactCards(benchmark::State& state) {
  replayCompaction(state, [](TDadezBDCore&& c) { c.DelNulPos(); }, g_nulRaw);
}

void BM_RawCompactDocuments(benchmark::State& state) {
  replayCompaction(state, [](TDadezBDCore&& c) { c.DadezDoc(); }, g_docRaw);
}

void BM_CopyCatalogue(benchmark::State& state) {
  for (auto _ : state) {
    store().restore();
    bench::RunTimer t;
    t.start();
    store().copyAside({&fileTable().baza, &fileTable().b_kcc});
    g_nulCopy.push_back(t.run());
  }
}

void BM_DadezDoc(benchmark::State& state) {
  QStringList memo;
  for (auto _ : state) {
    store().restore();
    bench::RunTimer t;
    t.start();
    {
      FlatStoreLocker lock(FlatLockWrite);
      TDadezBDCore(memo).DadezDoc();
    }
    g_doc.push_back(t.run());
  }
  digestCompaction(g_docDigest, docFiles());
}

void BM_CopyDocuments(benchmark::State& state) {
  for (auto _ : state) {
    store().restore();
    bench::RunTimer t;
    t.start();
    store().copyAside(docFiles());
    g_docCopy.push_back(t.run());
  }
}

BENCHMARK(BM_RawCompactCards)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_CopyCatalogue)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_DelNulPos)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_RawCompactDocuments)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_CopyDocuments)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_DadezDoc)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();  // generated once, outside the timings
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const TimedRun nul = bench::medianRun(g_nul), doc = bench::medianRun(g_doc);
  printRatioLine("empty cards out of the catalogue", nul, bench::medianRun(g_nulRaw), {}, "program",
                 "its file work raw");
  printRatioLine("empty cards out of the catalogue against a copy", nul, bench::medianRun(g_nulCopy), {}, "program",
                 "plain copy");
  printRatioLine("deleted documents out of the document files", doc, bench::medianRun(g_docRaw), {}, "program",
                 "its file work raw");
  printRatioLine("deleted documents against a copy", doc, bench::medianRun(g_docCopy), {}, "program", "plain copy");
  g_nulDigest.print("empty cards out of the catalogue");
  g_docDigest.print("deleted documents out of the document files");
  return 0;
}
