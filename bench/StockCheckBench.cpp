// The full stock check: opening stock, 200,000 receipt lines and the current
// stock of 100,000 cards with blocks of 101 accounts, against reading the
// same files' bytes raw in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "base/Globals.h"
#include "service/RepBTest.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr int kCards = 100000;
constexpr int kSlots = 101;
TimedRun g_check, g_raw;  // the last iteration of each, in ms
constexpr int kDocs = 2000, kLinesPerDoc = 100;

void writeCards(const QString& bazaPath, const QString& kccPath) {
  fs::RecordFile b(bazaPath, Baz::kSize), k(kccPath, Kcc::kSize);
  b.rewrite();
  k.rewrite();
  std::vector<Baz> cards(1000);
  std::vector<Kcc> stock(static_cast<size_t>(1000) * kSlots);
  for (int i = 0; i < kCards; i += 1000) {
    for (int j = 0; j < 1000; ++j) {
      Baz& c = cards[j];
      c.setModel(i + j + 1);
      c.setZ_c(1);
      c.setUk((i + j) * kSlots);
      c.setName(QStringLiteral("Товар %1").arg(i + j));
      for (int s = 0; s < kSlots; ++s) stock[static_cast<size_t>(j) * kSlots + s].setKol(s < 2 ? 5 : 0);
    }
    b.writeMany(i, 1000, cards.data());
    k.writeMany(static_cast<qint64>(i) * kSlots, static_cast<qint64>(stock.size()), stock.data());
  }
}

struct Store {
  QTemporaryDir tmp;
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    g.DirTemp = tmp.path();
    g.KSMax = kSlots - 1;
    QDir().mkpath(tmp.path() + "/dat");
    AssignFileNames();
    const FileTable& ft = fileTable();
    writeCards(ft.initbaza.path, ft.initb_kc.path);
    writeCards(ft.baza.path, ft.b_kcc.path);
    for (const StoreFile* f : {&ft.nz_a, &ft.nt_a, &ft.vz_a, &ft.vt_a, &ft.wz_a, &ft.wt_a, &ft.az_a, &ft.at_a})
      QFile(f->path).open(QIODevice::WriteOnly);
    fs::RecordFile z(ft.pz_a.path, Prihod_1::kSize), t(ft.pt_a.path, Prihod_2::kSize);
    z.rewrite();
    t.rewrite();
    std::vector<Prihod_2> lines(kLinesPerDoc + 1);
    for (int d = 0; d < kDocs; ++d) {
      for (int l = 1; l <= kLinesPerDoc; ++l) {
        Prihod_2& x = lines[l];
        x.setNn((d * kLinesPerDoc + l) % kCards + 1);
        x.setKol(1);
        x.setCz(1);
      }
      const qint64 bp = static_cast<qint64>(d) * (kLinesPerDoc + 1);
      t.writeMany(bp, kLinesPerDoc + 1, lines.data());
      Prihod_1 h;
      h.setN(d + 1);
      h.setF1(true);
      h.setF2(true);
      h.setD(1);
      h.setM(1);
      h.setG(24);
      h.setBp(static_cast<int32_t>(bp));
      h.setEp(static_cast<int32_t>(bp + kLinesPerDoc));
      z.writeMany(d, 1, &h);
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

// The check's positions in list order: each one's batch, account, both
// stocks and name, and the count of differing ones.
bench::Digest g_digest;
void digestOf(const TRepBTestCore& m) {
  if (!bench::digestOn()) return;
  g_digest.reset();
  g_digest.add(int64_t(m.ItogCount));
  g_digest.add(int64_t(m.size()));
  for (const TRecTest* r : m.ordered()) {
    g_digest.add(r->nn), g_digest.add(int64_t(r->Sh)), g_digest.add(int64_t(r->sek)), g_digest.add(r->zc);
    for (double v : {r->kol1, r->kol2, r->r_kol1, r->r_kol2}) g_digest.add(v);
    for (int32_t v : {r->box1_1, r->box2_1, r->box3_1, r->r_box1_1, r->r_box2_1, r->r_box3_1, r->box1_2, r->box2_2,
                      r->box3_2, r->r_box1_2, r->r_box2_2, r->r_box3_2})
      g_digest.add(int64_t(v));
    g_digest.add(r->name);
  }
}

void BM_FullStockCheck(benchmark::State& state) {
  store();
  // The window's first check, untimed: the loop times the ones after it,
  // as the window runs them again.
  TRepBTestCore m;
  RunStockCheck(m);
  m.reset();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    RunStockCheck(m);
    benchmark::DoNotOptimize(m.ItogCount);
    if (bench::digestOn()) {  // pausing costs time of its own: only where a digest is taken
      state.PauseTiming();
      digestOf(m);
      state.ResumeTiming();
    }
    m.reset();
    g_check = t.run();
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    uint64_t sum = bench::readFilesRaw({ft.initbaza.path, ft.initb_kc.path, ft.baza.path, ft.b_kcc.path, ft.pz_a.path, ft.pt_a.path});
    benchmark::DoNotOptimize(sum);
    g_raw = t.run();
  }
}

BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullStockCheck)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();  // generated once, outside the timings
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine("full stock check", g_check, g_raw, {11.3, 3});
  g_digest.print("full stock check");
  return 0;
}
