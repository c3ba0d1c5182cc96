// The goods distribution report over 100,000 goods batches of 25,000 codes
// and 100 accounts (ten of them shown), with 100,000 transfer lines for the dates: the run
// against what it reads and writes in the same run: the transfers' headers
// read whole, raw, as it copies them; from the kept mappings, as it looks at
// them, the fields of every card it takes (code, stock block, lot, group,
// section) and the names of those that make its rows, the quantity of the
// ten shown accounts in each card's stock block, and the code and section
// of each line of the transfers it takes; its print written synced, as the
// report replaces it. Then against a raw read of the goods, stock and
// transfer files and the same print. The store lives in /dev/shm when there
// is one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/Globals.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Clock.h"
#include "reports/turnover/RepTDis.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr int kBatches = 100000, kCodes = 25000, kAccounts = 100;
constexpr int kTransfers = 20000, kPerDoc = 5;
constexpr int kTicked = 10;  // accounts shown as columns (all 100 are read)
// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_run, g_raw, g_needed;
QString g_print;  // the print file the report wrote
bench::Digest g_sum;

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-tdis-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = kAccounts;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    const int cells = kAccounts + 1;
    fs::RecordFile b(ft.baza.path, Baz::kSize), k(ft.b_kcc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    std::vector<Baz> cards(1000);
    std::vector<Kcc> stock(size_t(1000) * cells);
    for (int i = 0; i < kBatches; i += 1000) {
      for (int j = 0; j < 1000; ++j) {
        const int n = i + j;
        Baz& c = cards[size_t(j)];
        c = Baz();
        c.setModel(1 + n % kCodes);
        c.setSek(uint8_t(1 + n % 3));
        c.setS(uint8_t(1 + n % 20));
        c.setMip(6);
        c.setUk(n * cells);
        c.setName(QStringLiteral("Товар %1").arg(n % kCodes));
        for (int s = 0; s < cells; ++s) {
          Kcc& r = stock[size_t(j) * cells + size_t(s)];
          r = Kcc();
          r.setKol((n + s) % 4);
        }
      }
      b.writeMany(i, 1000, cards.data());
      k.writeMany(qint64(i) * cells, qint64(stock.size()), stock.data());
    }
    fs::RecordFile z(ft.vz_a.path, Vdok_1::kSize), t(ft.vt_a.path, Prihod_2::kSize);
    z.rewrite();
    t.rewrite();
    std::vector<Prihod_2> lines(kPerDoc + 1);
    qint64 bp = 0;
    for (int d = 0; d < kTransfers; ++d) {
      for (int l = 0; l <= kPerDoc; ++l) {
        lines[size_t(l)] = Prihod_2();
        lines[size_t(l)].setNn(1 + (d * kPerDoc + l) % kCodes);
        lines[size_t(l)].setKol(1);
      }
      t.writeMany(bp, kPerDoc + 1, lines.data());
      Vdok_1 h;
      h.setN(int16_t(1));
      h.setF1(true), h.setF2(true);
      h.setD(uint8_t(1 + d % 28)), h.setM(uint8_t(1 + d % 12)), h.setG(24);
      h.setHi(int16_t(d % kAccounts)), h.setHp(int16_t(1 + d % kAccounts));
      h.setBp(int32_t(bp));
      h.setEp(int32_t(bp + kPerDoc));
      z.writeMany(d, 1, &h);
      bp += kPerDoc + 1;
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_DistributionFileMode(benchmark::State& state) {
  store();
  globals().FlagSQL = false;
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    reports::TRepTDisRun v;
    for (int a = 1; a <= kTicked; ++a) v.ArrayIN.emplace_back(a, QStringLiteral("Счет %1").arg(a));
    for (int a = 0; a <= 100; ++a) v.ShName[size_t(a)] = QStringLiteral("Счет %1").arg(a);
    v.CBoxDat = true;
    v.Work();
    g_run.push_back(t.run());
    state.SetIterationTime(g_run.back().ms / 1000);
    state.counters["rows"] = double(v.StGrid.rows);
    g_print = globals().DirTemp + "/" + v.PrintFN;
    g_sum.reset();
    if (!bench::digestOn()) continue;
    g_sum.add(v.StGrid.texts);
    g_sum.file(globals().DirTemp + "/" + v.PrintFN);
  }
}

// Runs after the report: it writes the report's print again beside it.
void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const QByteArray print = bench::fileBytes(g_print);
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    uint64_t sum = bench::readFilesRaw({ft.baza.path, ft.b_kcc.path, ft.vz_a.path, ft.vt_a.path});
    if (!g_print.isEmpty()) sum += bench::writeOutput(g_print + ".raw", print, true);
    benchmark::DoNotOptimize(sum);
    g_raw.push_back(t.run());
    state.SetIterationTime(g_raw.back().ms / 1000);
  }
  state.counters["written"] = double(print.size());
}

// Runs after the report: what it reads, the way it reads it, and its print.
void BM_NeededFieldsInPlace(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const QByteArray print = bench::fileBytes(g_print);
  // Every transfer is between two accounts of other names: all are taken.
  const bench::RecordRuns moved = bench::lineRuns<Vdok_1>(
      ft.vz_a.path, [](const Vdok_1& h) { return h.n() >= 1 && h.f1() && h.f2() && h.hi() != h.hp(); });
  const bench::MappedRecords cards(ft.baza.path, Baz::kSize), stock(ft.b_kcc.path, Kcc::kSize),
      lines(ft.vt_a.path, Prihod_2::kSize);
  // The first card of each code makes its row (card 0 is the file's head);
  // card n's stock block starts at record n * (accounts + 1), the shown
  // accounts 1..10 after its account 0.
  const bench::RecordRuns named{{1, kCodes}};
  bench::RecordRuns shown;
  for (qint64 c = 1; c < kBatches; ++c) shown.emplace_back(c * (kAccounts + 1) + 1, kTicked);
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    uint64_t sum = bench::readFilesRaw({ft.vz_a.path});
    sum += cards.fields(nullptr, {{4, 34}, {280, 1}, {349, 1}});
    sum += cards.fields(&named, {{612, 121, true}});
    sum += stock.fields(&shown, {{0, 6}});
    sum += lines.fields(&moved, {{242, 6}, {489, 1}});
    if (!g_print.isEmpty()) sum += bench::writeOutput(g_print + ".raw", print, true);
    benchmark::DoNotOptimize(sum);
    g_needed.push_back(t.run());
    state.SetIterationTime(g_needed.back().ms / 1000);
  }
  state.counters["written"] = double(print.size());
}

}  // namespace

void BM_GatherOnly(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    reports::TRepTDisRun v;
    for (int a = 1; a <= kTicked; ++a) v.ArrayIN.emplace_back(a, QStringLiteral("Счет %1").arg(a));
    v.CBoxDat = true;
    v.WorkFile();
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    bench::RunTimer p;
    p.start();
    v.Print();
    state.counters["print_ms"] = p.ms();
    p.restart();
    v.VideoGrid();
    state.counters["grid_ms"] = p.ms();
  }
}

BENCHMARK(BM_GatherOnly)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistributionFileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeededFieldsInPlace)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  // The ratio before: this machine, one run of the report as it was; then
  // 2.2-2.4 with the stock blocks copied out of the file (against the raw
  // read alone) before they were scanned where they lie; 1.1 with the
  // cards looked at in place and the shown accounts' stock alone, against
  // the cards read raw and every account's stock, as it read them before.
  printRatioLine("file mode", bench::medianRun(g_run), bench::medianRun(g_needed), {}, "distribution",
                 "fields read in place + print written");
  printRatioLine("file mode against the whole files read raw", bench::medianRun(g_run), bench::medianRun(g_raw),
                 {2.62, 2}, "distribution", "raw read + print written");
  g_sum.print("distribution");
  return 0;
}
