// The warehouse stock report and the stock analysis over a generated store
// of 100,000 goods cards with 100 accounts each (all accounts read), 200,000
// receipt lines, 100,000 sales lines and 40,000 transfer lines, against the
// least the stock report must do in the same run (the cards and the fields
// it reads of the stock and documents from their mappings, and its print
// written raw), and against a raw read of the same files' bytes. The store
// lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <memory>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/SharedBuffers.h"
#include "reports/stock/OstBatch.h"
#include "reports/stock/ScanOst.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr int kGoods = 100000;
constexpr int kSlots = 101;
// The report's sides are their last run (the first one makes what later
// runs reuse, as the open window does); each raw side is its median run,
// which one run the machine's other work slows does not move.
TimedRun g_stock, g_scan;
std::vector<TimedRun> g_raw, g_stockNeeded;
QString g_stockPrint;  // the print file the stock report wrote
// The last run's outputs, with LMW_BENCH_DIGEST set.
bench::Digest g_stockDigest, g_scanDigest;

int32_t packed(int i) { return 440101 + (i % 28); }  // receipt dates of January 2024

void writeCards(const QString& bazaPath, const QString& kccPath) {
  fs::RecordFile b(bazaPath, Baz::kSize), k(kccPath, Kcc::kSize);
  b.rewrite();
  k.rewrite();
  constexpr int chunk = 1000;
  std::vector<Baz> cards(chunk);
  std::vector<Kcc> stock(static_cast<size_t>(chunk) * kSlots);
  for (int i = 0; i < kGoods; i += chunk) {
    for (int j = 0; j < chunk; ++j) {
      const int n = i + j;
      Baz& c = cards[size_t(j)];
      c = Baz();
      c.setModel(n + 1);
      c.setZ_c(10 + n % 7);
      c.setP_c(12 + n % 9);
      c.setPs(1002 + n % 50);
      c.setSek(uint8_t(1 + n % 3));
      c.setDt_pr(packed(n));
      c.setDat_lp(packed(n));
      c.setUk(n * kSlots);
      c.setName(QStringLiteral("Товар %1").arg(n));
      for (int s = 0; s < kSlots; ++s) {
        Kcc& r = stock[static_cast<size_t>(j) * kSlots + size_t(s)];
        r = Kcc();
        r.setKol((s + n) % 17 == 0 ? 1 + (n + s) % 5 : 0);
      }
    }
    b.writeMany(i, chunk, cards.data());
    k.writeMany(static_cast<qint64>(i) * kSlots, static_cast<qint64>(stock.size()), stock.data());
  }
}

template <class Head, class Fill>
void writeDocs(const StoreFile& zf, const StoreFile& tf, int docs, int perDoc, uint32_t seed, Fill fill) {
  fs::RecordFile z(zf.path, Head::kSize), t(tf.path, Prihod_2::kSize);
  z.rewrite();
  t.rewrite();
  std::vector<Prihod_2> lines(size_t(perDoc) + 1);
  auto rnd = [&](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % m;
  };
  qint64 bp = 0;
  for (int d = 0; d < docs; ++d) {
    for (int l = 1; l <= perDoc; ++l) {
      Prihod_2& x = lines[size_t(l)];
      x = Prihod_2();
      const int n = int(rnd(kGoods));
      x.setNn(n + 1);
      x.setKol(1 + rnd(4));
      x.setCz(10 + n % 7);
      x.setCen(12 + n % 9);
      x.setPst(1002 + n % 50);
      x.setDt_pr(packed(n));
      x.setSek(uint8_t(1 + n % 3));
      x.setName(QStringLiteral("Товар %1").arg(n));
    }
    t.writeMany(bp, perDoc + 1, lines.data());
    Head h;
    h.setN(d + 1);
    h.setF1(true);
    h.setF2(true);
    h.setD(uint8_t(d % 28 + 1));
    h.setM(uint8_t(1 + d % 3));
    h.setG(24);
    h.setBp(static_cast<int32_t>(bp));
    h.setEp(static_cast<int32_t>(bp + perDoc));
    fill(h, d);
    z.writeMany(d, 1, &h);
    bp += perDoc + 1;
  }
}

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-stocknow-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = kSlots - 1;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    writeCards(ft.baza.path, ft.b_kcc.path);
    writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, 10000, 20, 7, [](Prihod_1& h, int) { h.setH(1); });
    writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, 5000, 20, 9, [](Naklad_1& h, int d) {
      h.setH(int16_t(1 + d % 3));
      h.setKurs(1);
    });
    writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, 2000, 20, 13, [](Vdok_1& h, int d) {
      h.setHi(int16_t(d % 100));
      h.setHp(int16_t((d + 7) % 100));
    });
  }
};

Store& store() {
  static Store s;
  return s;
}

// With LMW_BENCH_DUMP set to a file name, each run's outputs (the text,
// the grid's cells, the analysis's cells and colours) are appended to it
// after the timing, so that two builds' outputs can be compared.
void dumpOut(const QString& what, const QStringList& lines) {
  const QString path = qEnvironmentVariable("LMW_BENCH_DUMP");
  if (path.isEmpty()) return;
  QFile f(path);
  if (!f.open(QIODevice::Append)) return;
  f.write(("== " + what + "\n").toUtf8());
  for (const QString& l : lines) f.write((l + QLatin1Char('\n')).toUtf8());
}

TimedRun rawRead(std::initializer_list<QString> paths) {
  bench::RunTimer t;
  t.start();
  uint64_t sum = bench::readFilesRaw(paths);
  benchmark::DoNotOptimize(sum);
  return t.run();
}

// The processor time of the process so far, user and system: a machine
// shared with other work stretches the wall time of a step, not this.
double cpuMs() {
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

// With LMW_BENCH_STAGES set, the time, processor time and faults of each
// step after the reading.
struct TimedCase : reports::TRepOstSpec {
  bench::RunTimer t;
  double cpu0 = 0;
  void lap(const char* what) {
    if (qEnvironmentVariableIsSet("LMW_BENCH_STAGES")) {
      const TimedRun r = t.run();
      std::printf("%s %.1f ms (processor %.1f ms) / %.0f faults\n", what, r.ms, cpuMs() - cpu0, r.faults);
    }
    t.restart();
    cpu0 = cpuMs();
  }
  void AddParam() override {
    t.restart();
    cpu0 = cpuMs();
  }
  void AddInfo() override { lap("store read"); }
  void SaveToBuf() override { TRepOstSpec::SaveToBuf(); lap("buffer"); }
  void Filter() override { TRepOstSpec::Filter(); lap("filter"); }
  void Print() override { TRepOstSpec::Print(); lap("text"); }
  void PrintGrid() override { TRepOstSpec::PrintGrid(); lap("grid"); }
};

// One report object for every run, as the window keeps one while it is
// open: a second run reuses what the first one made.
void BM_WarehouseStockAllAccounts(benchmark::State& state) {
  store();
  TimedCase v;
  for (auto _ : state) {
    ClearOstSpecBuf();
    bench::RunTimer t;
    t.start();
    v.FormCreate();
    v.Sh = -1;
    v.DatSale = 45310;  // 19.01.2024
    v.Work();
    g_stock = t.run();
    state.SetIterationTime(g_stock.ms / 1000);
    state.counters["lines"] = static_cast<double>(v.MemoPrint.size());
    g_stockPrint = globals().DirTemp + QLatin1Char('/') + v.PrintFN;
    dumpOut(QStringLiteral("text"), v.MemoPrint);
    dumpOut(QStringLiteral("grid"), v.StGrid.texts);
    if (bench::digestOn()) {
      // The rows' figures, the text but its first three lines (the run's
      // time stamp, a blank and the heading with today's date) and the grid.
      g_stockDigest.reset();
      g_stockDigest.add(int64_t(v.StGRep.size()));
      for (const auto& r : v.StGRep) {
        g_stockDigest.add(r->b.model()), g_stockDigest.add(r->b.kl());
        g_stockDigest.add(int64_t(r->b.ps())), g_stockDigest.add(int64_t(r->b.dt_pr()));
        g_stockDigest.add(r->KolPr), g_stockDigest.add(r->KolSale);
      }
      g_stockDigest.add(v.MemoPrint.mid(3));
      g_stockDigest.add(v.StGrid.texts);
    }
  }
}

void BM_StockAnalysis(benchmark::State& state) {
  store();
  reports::ShNames names;
  for (int a = 0; a <= 100; ++a) names[size_t(a)] = QStringLiteral("Счет %1").arg(a % 60);
  reports::TRepScanOst v;
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    v.ShName = names;
    v.SelDat = 45366;
    v.Work(false);
    g_scan = t.run();
    state.SetIterationTime(g_scan.ms / 1000);
    state.counters["rows"] = static_cast<double>(v.RowCount());
    state.counters["groups"] = static_cast<double>(v.ListSh.size());
    if (bench::digestOn()) {
      g_scanDigest.reset();
      for (int r = 0; r < v.RowCount() - 1; ++r)
        for (int c = 0; c < v.ColCount(); ++c) g_scanDigest.add(v.AsString(c, r));
    }
    if (qEnvironmentVariableIsSet("LMW_BENCH_DUMP")) {
      v.CBoxColor = true;
      QStringList cells;
      for (int r = 0; r < v.RowCount() - 1; ++r)
        for (int c = 0; c < v.ColCount(); ++c)
          cells << v.AsString(c, r) + QLatin1Char('|') + QString::number(v.AsColorBk(c, r), 16);
      v.CBoxColor = false;
      dumpOut(QStringLiteral("analysis"), cells);
    }
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  for (auto _ : state) {
    g_raw.push_back(rawRead({ft.baza.path, ft.b_kcc.path, ft.pz_a.path, ft.pt_a.path, ft.nz_a.path, ft.nt_a.path,
                             ft.vz_a.path, ft.vt_a.path}));
    state.SetIterationTime(g_raw.back().ms / 1000);
  }
}

// Runs after the stock report: it writes the report's print again. Every
// card whole (each holds stock, and its row takes it); the quantity of every
// account of the stock file; of every invoice header its date, lines, flags
// and number, and of the lines of those within five days of the sales day
// the goods code, quantity, receipt date, section and supplier; of every
// receipt header its lines, flags and number, and of each posted one's lines
// the goods code, quantity, receipt date and supplier.
void BM_StockReadNeededWriteRaw(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const bench::RecordRuns sales = bench::lineRuns<Naklad_1>(ft.nz_a.path, [](const Naklad_1& h) {
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    return bench::postedHead(h) && std::fabs(d - 45310) <= 5;
  });
  const bench::RecordRuns receipts =
      bench::lineRuns<Prihod_1>(ft.pz_a.path, [](const Prihod_1& h) { return bench::postedHead(h); });
  const QByteArray print = bench::fileBytes(g_stockPrint);
  const bench::MappedRecords baza(ft.baza.path, Baz::kSize), kcc(ft.b_kcc.path, Kcc::kSize),
      nz(ft.nz_a.path, Naklad_1::kSize), nt(ft.nt_a.path, Prihod_2::kSize), pz(ft.pz_a.path, Prihod_1::kSize),
      pt(ft.pt_a.path, Prihod_2::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = baza.fields(nullptr, {{0, Baz::kSize}}) + kcc.fields(nullptr, {{0, 6}});
    sum += nz.fields(nullptr, {{6, 3}, {62, 10}, {149, 4}});
    sum += nt.fields(&sales, {{242, 15}, {351, 4}, {368, 1}, {1214, 4}});
    sum += pz.fields(nullptr, {{64, 10}, {102, 4}}) + pt.fields(&receipts, {{242, 15}, {351, 4}, {1214, 4}});
    sum += bench::writeOutput(g_stockPrint + ".raw", print, false);
    benchmark::DoNotOptimize(sum);
    g_stockNeeded.push_back(t.run());
    state.SetIterationTime(g_stockNeeded.back().ms / 1000);
  }
  state.counters["written"] = double(print.size());
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_WarehouseStockAllAccounts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(2));
BENCHMARK(BM_StockReadNeededWriteRaw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_StockAnalysis)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(2));

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  const TimedRun raw = bench::medianRun(g_raw);
  printRatioLine("warehouse stock, all accounts", g_stock, bench::medianRun(g_stockNeeded), {}, "program",
                 "fields read + print written");
  printRatioLine("warehouse stock against whole files", g_stock, raw, {4.92, 3});
  printRatioLine("stock analysis", g_scan, raw, {5.38, 3});
  g_stockDigest.print("warehouse stock, all accounts");
  g_scanDigest.print("stock analysis");
  return 0;
}
