// The selection of sales over a generated year: 20,000 goods cards, 300,000
// invoice lines and fifty buyers in the clients directory, in file mode. The
// plain selection (every line by invoice, its text and grid) and the one by
// buyers with each buyer's goods merged, each against what it reads and
// writes in the same run: the headers read whole, raw, as it copies them;
// of each line the fields a row keeps (bytes 25, 238-290, 437, 494, the
// name and the supplier), from the lines file's kept mapping as it looks at
// them; its text file written raw. Then against reading the invoice and
// client files' bytes raw with the same write, and against the read alone.
// The store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "SalesBenchStore.h"
#include "WrittenFiles.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/selections/SelectSale.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/KeptThreads.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000;
constexpr int kDocs = 15000, kPerDoc = 20;  // 300,000 lines
constexpr int kFirstBuyer = 1010, kBuyers = 50;
// Every timed run of each side; the ratios take each side's median.
std::vector<TimedRun> g_plain, g_byBuyer, g_raw, g_rawPlain, g_rawByBuyer, g_neededPlain, g_neededByBuyer;
// The text file each selection wrote at its last run, for the raw write.
QByteArray g_plainText, g_byBuyerText;

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  TKlientDir clients;
  Store() {
    tmp = bench::newSalesStore(QStringLiteral("selsale"));
    bench::writeNamedCards(kGoods);
    bench::writeYearOfSales(kGoods, kDocs, kPerDoc, 7);
    // The directory: the first 1001 records are the accounts, then the
    // buyers the invoices name, in no name order.
    TypedFile<Pk> k(fileTable().klient);
    k.rewrite();
    std::vector<Pk> head(1001, Pk::empty());
    for (int i = 0; i < 1001; ++i) head[size_t(i)].setHh(i);
    k.file().writeMany(0, 1001, head[0].data());
    std::vector<Pk> buyers(size_t(kFirstBuyer - 1001 + kBuyers), Pk::empty());
    for (int i = 0; i < int(buyers.size()); ++i) {
      Pk& c = buyers[size_t(i)];
      const int code = 1001 + i;
      c.setKod(code);
      c.setHh(code);
      c.setGrKod(101 + code % 5);
      c.setName(QStringLiteral("Покупатель %1").arg((code * 37) % 97, 2, 10, QLatin1Char('0')));
    }
    k.file().writeMany(1001, qint64(buyers.size()), buyers[0].data());
    k.close();
    TypedFile<Pk> sh(fileTable().bz_pk);
    sh.rewrite();
    sh.close();
    clients.Init();
    SetKlientDir(&clients);
  }
  ~Store() { SetKlientDir(nullptr); }
};

Store& store() {
  static Store s;
  return s;
}

void yearOf2024() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 1, p.me = 1, p.ge = 25;
  reports::SetRepAccount(p, -1, {});
  globals().FlagSQL = false;
  globals().RepSQLMode = false;
}

// The rows' figures, the print text and the grid's cells.
void digestOf(const reports::TSelectSale& s, bench::Digest& d) {
  if (!bench::digestOn()) return;
  d.reset();
  d.add(int64_t(s.StGRep.size()));
  for (const auto& r : s.StGRep) {
    d.add(int64_t(r.N)), d.add(int64_t(r.Kod)), d.add(r.Dat), d.add(r.RecT.nn());
    d.add(r.IKol), d.add(r.ISum), d.add(r.IMip), d.add(r.IMip2);
  }
  d.add(s.Text.mid(1));  // the first line is the run's time stamp
  d.add(int64_t(s.StGrid.rows)), d.add(int64_t(s.StGrid.cols));
  d.add(s.StGrid.texts);
}

double soldQuantity(const reports::TSelectSale& s) {
  double q = 0;
  for (const auto& r : s.StGRep) q += s.C.CBoxGroupT ? r.IKol : r.RecT.kol();
  return q;
}

bench::Digest g_plainDigest, g_byBuyerDigest;

// Where the selections write their text.
QString textPath() {
  return globals().DirTemp + QStringLiteral("/selsale-FormRepSelectSale.txt");
}

// The selection stage by stage (LMW_BENCH_STAGES): the lines, the sort up
// to the text's start, then the text and the grid, which are made at once;
// and each run's time and faults (the ratio line shows the median run's).
struct Timed : reports::TSelectSale {
  bench::RunTimer t;
  static void say(const char* what, const TimedRun& r) {
    if (qEnvironmentVariableIsSet("LMW_BENCH_STAGES"))
      std::printf("%s %.1f ms / %.0f faults\n", what, r.ms, r.faults);
  }
  void WorkFile() override {
    t.restart();
    TSelectSale::WorkFile();
    say("lines", t.run());
    t.restart();
  }
  void Print() override {
    say("sort", t.run());
    bench::RunTimer p;
    TSelectSale::Print();
    say("text", p.run());
  }
  void PrintGrid() override {
    bench::RunTimer g;
    TSelectSale::PrintGrid();
    say("grid", g.run());
  }
};

// Runs the selection with the window's grouping ticks as given, again on
// the same object as the window does: a run lets the last one's rows, text
// and grid go first.
void selectionRuns(benchmark::State& state, bool byBuyer, std::vector<TimedRun>& runs, bench::Digest& digest,
                   QByteArray& text) {
  store();
  yearOf2024();
  Timed s;
  s.C.CBoxGroupKl = byBuyer;
  s.C.CBoxGroupT = byBuyer;
  for (auto _ : state) {
    bench::RunTimer t;
    s.Work();
    const TimedRun run = t.run();
    runs.push_back(run);
    if (qEnvironmentVariableIsSet("LMW_BENCH_STAGES"))
      std::printf("run %d by %s: %.1f ms / %.0f faults, %d kept threads\n", int(runs.size()),
                  byBuyer ? "buyer" : "invoice", run.ms, run.faults, sys::KeptThreadCount());
    state.SetIterationTime(run.ms / 1000);
    state.counters["rows"] = double(s.StGRep.size());
    state.counters["grid_rows"] = double(s.StGrid.rows);
    state.counters["kol"] = soldQuantity(s);
    digestOf(s, digest);
  }
  text = bench::fileBytes(textPath());
}

void BM_SelectionByInvoice(benchmark::State& state) {
  selectionRuns(state, false, g_plain, g_plainDigest, g_plainText);
}
void BM_SelectionByBuyerMerged(benchmark::State& state) {
  selectionRuns(state, true, g_byBuyer, g_byBuyerDigest, g_byBuyerText);
}

// The least a selection must do: read the files raw and write its text
// file's bytes raw, beside the one it wrote.
void rawReadAndWrite(benchmark::State& state, const QByteArray& text, std::vector<TimedRun>& runs) {
  store();
  const FileTable& ft = fileTable();
  const std::vector<QString> files{ft.nz_a.path, ft.nt_a.path, ft.klient.path};
  const QByteArray out = QFile::encodeName(textPath() + QStringLiteral(".raw"));
  for (auto _ : state) {
    bench::RunTimer t;
    const uint64_t sum = bench::readFilesRaw(files) + bench::writeFileRaw(out, text);
    benchmark::DoNotOptimize(sum);
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
  state.counters["text_bytes"] = double(text.size());
}
// The reads a selection makes, the way it makes them, and its text written
// raw (the clients' directory is read once, when it is set up, not by a run).
void neededAndWrite(benchmark::State& state, const QByteArray& text, std::vector<TimedRun>& runs) {
  store();
  const FileTable& ft = fileTable();
  const bench::RecordRuns sold =
      bench::lineRuns<Naklad_1>(ft.nz_a.path, [](const Naklad_1& h) { return bench::postedHead(h); });
  const bench::MappedRecords lines(ft.nt_a.path, Prihod_2::kSize);
  const QByteArray out = QFile::encodeName(textPath() + QStringLiteral(".raw"));
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = bench::readFilesRaw({ft.nz_a.path});
    sum += lines.fields(&sold, {{25, 6}, {238, 53}, {437, 6}, {494, 1}, {640, 121, true}, {1214, 4}});
    sum += bench::writeFileRaw(out, text);
    benchmark::DoNotOptimize(sum);
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
}
void BM_NeededAndWriteByInvoice(benchmark::State& state) { neededAndWrite(state, g_plainText, g_neededPlain); }
void BM_NeededAndWriteByBuyer(benchmark::State& state) { neededAndWrite(state, g_byBuyerText, g_neededByBuyer); }
void BM_RawReadAndWriteByInvoice(benchmark::State& state) { rawReadAndWrite(state, g_plainText, g_rawPlain); }
void BM_RawReadAndWriteByBuyer(benchmark::State& state) { rawReadAndWrite(state, g_byBuyerText, g_rawByBuyer); }

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  bench::rawReadLoop(state, {ft.nz_a.path, ft.nt_a.path, ft.klient.path}, g_raw);
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionByInvoice)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionByBuyerMerged)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
// After the selections, which write the texts these write again.
BENCHMARK(BM_RawReadAndWriteByInvoice)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadAndWriteByBuyer)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeededAndWriteByInvoice)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeededAndWriteByBuyer)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

// The ratios before: the rows sorted with both names encoded at each
// comparison, each line's header part made again, the text and grid built
// of texts of their own and the grid grown a row at a time.
int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  const TimedRun raw = bench::medianRun(g_raw);
  printRatioLine("file mode", bench::medianRun(g_plain), bench::medianRun(g_neededPlain), {},
                 "selection by invoice", "fields read in place + text written");
  printRatioLine("file mode", bench::medianRun(g_byBuyer), bench::medianRun(g_neededByBuyer), {},
                 "selection by buyer, goods merged", "fields read in place + text written");
  // Against the whole files read raw and the same write.
  printRatioLine("file mode", bench::medianRun(g_plain), bench::medianRun(g_rawPlain), {3.3, 2},
                 "selection by invoice", "raw read and text write");
  printRatioLine("file mode", bench::medianRun(g_byBuyer), bench::medianRun(g_rawByBuyer), {2.8, 2},
                 "selection by buyer, goods merged", "raw read and text write");
  // Against the reads alone, as the lines were measured first.
  printRatioLine("file mode", bench::medianRun(g_plain), raw, {33, 3}, "selection by invoice", "raw read");
  printRatioLine("file mode", bench::medianRun(g_byBuyer), raw, {40, 3}, "selection by buyer, goods merged",
                 "raw read");
  g_plainDigest.print("selection by invoice");
  g_byBuyerDigest.print("selection by buyer, goods merged");
  return 0;
}
