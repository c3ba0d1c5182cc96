// Sales and stock by goods party over 20,000 parties (an opening stock of
// 20,000 goods on 11 accounts) and 300,000 sales lines (100,000 invoices of
// three lines over 2024, half before the period), for all accounts, against
// the least it must do in the same run (the opening stock read whole, as it
// reads it, the header and line fields it reads from the mapped invoice
// files, and its print written synced, as it writes it), and against reading
// the report's files raw. The store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "SalesBenchStore.h"
#include "base/Globals.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/movements/RepMoveT.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000, kDocs = 100000, kPerDoc = 3, kAccounts = 10;
// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_run, g_raw, g_needed;
QString g_print;  // the print file the report wrote
bench::Digest g_sum;

void writeOpening() {
  const FileTable& ft = fileTable();
  fs::RecordFile b(ft.initbaza.path, Baz::kSize), k(ft.initb_kc.path, Kcc::kSize);
  b.rewrite();
  k.rewrite();
  std::vector<Baz> cards(kGoods);
  std::vector<Kcc> cells(size_t(kGoods) * (kAccounts + 1));
  for (int i = 0; i < kGoods; ++i) {
    Baz& c = cards[size_t(i)];
    const int nn = i + 1;
    c.setModel(nn);
    c.setUk(i * (kAccounts + 1));
    // The parties of the generated sales lines: no receipt date, the
    // line's purchase price.
    c.setZ_c(10 + nn % 7);
    c.setName(QStringLiteral("Товар %1").arg(nn - 1));
    for (int a = 0; a <= kAccounts; ++a) cells[size_t(i) * (kAccounts + 1) + size_t(a)].setKol(100 + a);
  }
  b.writeMany(0, kGoods, cards.data());
  k.writeMany(0, qint64(cells.size()), cells.data());
}

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-repmovet-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = kAccounts;
    g.FlagVideoS = false;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    bench::writeYearOfSales(kGoods, kDocs, kPerDoc, 17);
    writeOpening();
    const FileTable& ft = fileTable();
    for (const StoreFile* f : {&ft.pz_a, &ft.pt_a, &ft.az_a, &ft.at_a, &ft.vz_a, &ft.vt_a})
      fs::RecordFile(f->path, 1).rewrite();
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_PartiesOfAllAccounts(benchmark::State& state) {
  store();
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 7, p.gb = 24;
  p.de = 1, p.me = 1, p.ge = 25;
  reports::SetRepAccount(p, -1, {});
  globals().FlagSQL = false;
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TRepMoveT r;
    r.Work();
    g_run.push_back(t.run());
    state.SetIterationTime(g_run.back().ms / 1000);
    state.counters["parties"] = double(r.StGRep.size());
    state.counters["sales"] = double(r.StGRep2.size());
    g_print = globals().DirTemp + "/" + r.PrintFN;
    g_sum.reset();
    if (!bench::digestOn()) continue;
    g_sum.add(r.Text);
    g_sum.file(g_print);
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  for (auto _ : state) {
    bench::RunTimer t;
    const uint64_t sum =
        bench::readFilesRaw({ft.initbaza.path, ft.initb_kc.path, ft.pz_a.path, ft.pt_a.path, ft.az_a.path,
                             ft.at_a.path, ft.nz_a.path, ft.nt_a.path, ft.vz_a.path, ft.vt_a.path});
    benchmark::DoNotOptimize(sum);
    g_raw.push_back(t.run());
    state.SetIterationTime(g_raw.back().ms / 1000);
  }
}

// Runs after the report: it writes the report's print again. Of every
// invoice header its date, lines, flags, account, kind and number; of the
// lines of the year's posted invoices the goods code, group, quantity,
// prices, receipt date and name (the generated names take a cache line).
void BM_ReadNeededWriteRaw(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const bench::RecordRuns lines = bench::lineRuns<Naklad_1>(
      ft.nz_a.path, [](const Naklad_1& h) { return bench::postedHead(h) && h.g() == 24; });
  bench::readFieldsWriteLoop(state, {ft.initbaza.path, ft.initb_kc.path}, ft.nz_a.path, Naklad_1::kSize,
                             {{6, 3}, {62, 16}, {90, 1}, {149, 4}}, ft.nt_a.path, Prihod_2::kSize, lines,
                             {{242, 49}, {351, 4}, {640, 12}}, g_print,
                             [](const TimedRun& r) { g_needed.push_back(r); });
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartiesOfAllAccounts)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNeededWriteRaw)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  // Before: each document's lines copied out of the file, each number of the
  // print a text of its own.
  printRatioLine("file mode", bench::medianRun(g_run), bench::medianRun(g_needed), {}, "sales and stock by goods party",
                 "fields read + print written");
  printRatioLine("file mode against whole files", bench::medianRun(g_run), bench::medianRun(g_raw), {2.16, 3},
                 "sales and stock by goods party", "raw read");
  g_sum.print("sales and stock by goods party");
  return 0;
}
