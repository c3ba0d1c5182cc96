// The supplier stock with the three last receipts over a generated store of
// 50,000 received goods codes (one card each, 11 accounts) and 300,000
// receipt lines, against what it reads and writes in the same run: from the
// files' kept mappings, as the report looks at them, the fields of every
// receipt header its test reads, the code and quantity of each line of the
// receipts (bytes 242-256), every card whole (each is received, so copied
// out) and the one stock record of the account of each card; then the
// report's text written anew. Then against a raw read of the same files'
// bytes and the same write. The store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/Globals.h"
#include "reports/stock/ROstSelPst.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr int kGoods = 50000, kSlots = 11, kDocs = 15000, kPerDoc = 20;
TimedRun g_rep, g_raw, g_needed;
bench::Digest g_cells;

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-supstock-XXXXXX"));
    Globals& g = globals();
    g.DirBase = g.DirTemp = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.KSMax = kSlots - 1;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    fs::RecordFile b(ft.baza.path, Baz::kSize), k(ft.b_kcc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    std::vector<Kcc> stock(kSlots);
    for (int n = 0; n < kGoods; ++n) {
      Baz c;
      c.setModel(n + 1);
      c.setPs(7);
      c.setZ_c(10 + n % 7);
      c.setUk(n * kSlots);
      c.setName(QStringLiteral("Товар %1").arg(n));
      b.writeMany(n, 1, &c);
      for (int s = 0; s < kSlots; ++s) stock[size_t(s)] = Kcc(), stock[size_t(s)].setKol((n + s) % 5);
      k.writeMany(qint64(n) * kSlots, kSlots, stock.data());
    }
    fs::RecordFile z(ft.pz_a.path, Prihod_1::kSize), t(ft.pt_a.path, Prihod_2::kSize);
    z.rewrite();
    t.rewrite();
    std::vector<Prihod_2> lines(kPerDoc + 1);
    uint32_t seed = 7;
    qint64 bp = 0;
    for (int d = 0; d < kDocs; ++d) {
      for (int l = 1; l <= kPerDoc; ++l) {
        seed = seed * 1103515245u + 12345u;
        lines[size_t(l)] = Prihod_2();
        // Every code at least once, then at random.
        const int code = d * kPerDoc + l <= kGoods ? d * kPerDoc + l : int((seed >> 8) % kGoods) + 1;
        lines[size_t(l)].setNn(code);
        lines[size_t(l)].setKol(1 + (seed >> 4) % 9);
      }
      t.writeMany(bp, kPerDoc + 1, lines.data());
      Prihod_1 h;
      h.setN(d + 1);
      h.setF1(true), h.setF2(true);
      h.setD(uint8_t(d % 28 + 1)), h.setM(uint8_t(1 + d % 12)), h.setG(24);
      h.setK_p(7);
      h.setBp(int32_t(bp)), h.setEp(int32_t(bp + kPerDoc));
      z.writeMany(d, 1, &h);
      bp += kPerDoc + 1;
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

// The report's text as a run leaves it, made once outside the timings.
const QString& printPath() {
  static const QString path = [] {
    reports::TRepROstSelPst r;
    r.Sh = 1, r.Kl = 7;
    r.Work();
    return globals().DirTemp + QLatin1Char('/') + r.PrintFN;
  }();
  return path;
}

// The files read whole, and the report's text written anew beside its own.
void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const QByteArray print = bench::fileBytes(printPath());
  for (auto _ : state) {
    bench::RunTimer tm;
    tm.start();
    uint64_t sum = bench::readFilesRaw({ft.baza.path, ft.b_kcc.path, ft.pz_a.path, ft.pt_a.path});
    sum += bench::writeOutput(printPath() + ".raw", print, false);
    benchmark::DoNotOptimize(sum);
    const TimedRun ms = tm.run();
    if (g_raw.ms <= 0 || ms.ms < g_raw.ms) g_raw = ms;  // the best run of each side: the machine is shared
    state.SetIterationTime(ms.ms / 1000);
  }
  state.counters["written"] = double(print.size());
}

// The fields the report reads in place, and its text written anew.
void BM_NeededFieldsInPlace(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const QByteArray print = bench::fileBytes(printPath());
  const bench::RecordRuns received = bench::lineRuns<Prihod_1>(
      ft.pz_a.path, [](const Prihod_1& h) { return h.n() >= 1 && h.f1() && h.f2() && h.k_p() == 7; });
  const bench::MappedRecords heads(ft.pz_a.path, Prihod_1::kSize), lines(ft.pt_a.path, Prihod_2::kSize),
      cards(ft.baza.path, Baz::kSize), stock(ft.b_kcc.path, Kcc::kSize * kSlots);
  constexpr int kAccount = 1;  // the report's Sh: the account's record of each card's slots
  for (auto _ : state) {
    bench::RunTimer tm;
    tm.start();
    // The date (4-6), first and last line and posting flags (64-73),
    // the document number (102) and the supplier (156).
    uint64_t sum = heads.fields(nullptr, {{4, 3}, {64, 10}, {102, 4}, {156, 4}});
    sum += lines.fields(&received, {{242, 15}});
    // Of each card its code, stock block and prices (0-38), its pack size
    // (442-448) and its name (612): the report looks at no more of a card.
    sum += cards.fields(nullptr, {{0, 39}, {442, 7}, {612, 121, true}});
    sum += stock.fields(nullptr, {{Kcc::kSize * kAccount, 6}});
    sum += bench::writeOutput(printPath() + ".raw", print, false);
    benchmark::DoNotOptimize(sum);
    const TimedRun ms = tm.run();
    if (g_needed.ms <= 0 || ms.ms < g_needed.ms) g_needed = ms;  // the best run, as the other sides
    state.SetIterationTime(ms.ms / 1000);
  }
}

void BM_SupplierStockLastReceipts(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer tm;
    tm.start();
    reports::TRepROstSelPst r;
    r.Sh = 1, r.Kl = 7;
    r.Work();
    const TimedRun ms = tm.run();
    if (g_rep.ms <= 0 || ms.ms < g_rep.ms) g_rep = ms;
    state.SetIterationTime(ms.ms / 1000);
    state.counters["rows"] = double(r.StGrid.rows - 1);
    g_cells.reset();
    if (bench::digestOn()) g_cells.add(r.StGrid.texts);
  }
}

}  // namespace

BENCHMARK(BM_NeededFieldsInPlace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_RawReadSameFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_SupplierStockLastReceipts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine("supplier stock", g_rep, g_needed, {}, "program", "fields read in place + print written");
  printRatioLine("supplier stock against the whole files read raw", g_rep, g_raw, {}, "program", "raw read and write");
  g_cells.print("supplier stock");
  return 0;
}
