// The goods dynamics "год по месяцам" with the current stock over a
// generated year of sales: 20,000 goods cards with their stock blocks and
// 300,000 invoice lines, in file mode, against the least it must do in the
// same run (of the goods cards their code, stock block and price and the
// stock blocks, where they lie, as it looks at them, the header and line
// fields it reads from the mapped invoice files, and its print written
// synced, as it writes it), and against reading the bytes of
// the files it reads raw. The store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDate>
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
#include "reports/sales/dynamics/RepProfTv.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000;
constexpr int kDocs = 15000, kPerDoc = 20;  // 300,000 lines
constexpr int kAccounts = 10;
// Every timed run of each side; the ratios take each side's median.
std::vector<TimedRun> g_dyn, g_raw, g_needed;
QString g_print;  // the print file the report wrote
bench::Digest g_sum;

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-proftv-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = kAccounts;
    g.FlagVideoS = false;
    g.OperGrupRights.fill(0);
    g.OperGrupRights[0] = 1;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    // Cards with a block of stock cells each; every third item in stock on
    // two accounts.
    std::vector<Baz> cards(kGoods);
    std::vector<Kcc> cells(size_t(kGoods) * (kAccounts + 1));
    for (int i = 0; i < kGoods; ++i) {
      Baz& b = cards[size_t(i)];
      b.setModel(i + 1);
      b.setName(QStringLiteral("Товар %1").arg(i));
      b.setUk(i * (kAccounts + 1));
      b.setP_c(20 + i % 9);
      b.setMip(i % 4);
      if (i % 3 == 0) {
        cells[size_t(i) * (kAccounts + 1) + 1].setKol(5);
        cells[size_t(i) * (kAccounts + 1) + 2].setKol(2);
      }
    }
    fs::RecordFile b(ft.baza.path, Baz::kSize), k(ft.b_kcc.path, Kcc::kSize);
    b.rewrite();
    b.writeMany(0, kGoods, cards.data());
    k.rewrite();
    k.writeMany(0, qint64(cells.size()), cells.data());
    bench::writeYearOfSales(kGoods, kDocs, kPerDoc, 11);
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_YearByMonthsWithStock(benchmark::State& state) {
  store();
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  reports::SetRepAccount(p, -1, {});
  globals().FlagSQL = false;
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  // The window keeps its report from run to run: so does the bench.
  reports::TRepProfTv s;
  for (auto _ : state) {
    bench::RunTimer t;
    s.CodeT = 1;
    s.C.CBoxType = reports::TRepProfTv::YearByMonths;
    s.C.CBoxOst = true;
    s.Work();
    const TimedRun run = t.run();
    g_dyn.push_back(run);
    state.SetIterationTime(run.ms / 1000);
    state.counters["rows"] = double(s.StGRep.size());
    g_print = globals().DirTemp + "/" + s.PrintFN;
    g_sum.reset();
    if (!bench::digestOn()) continue;
    g_sum.add(s.Text);
    g_sum.add(s.StGrid.texts);
    g_sum.file(globals().DirTemp + "/" + s.PrintFN);
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  bench::rawReadLoop(state, {ft.nz_a.path, ft.nt_a.path, ft.baza.path, ft.b_kcc.path}, g_raw);
}

// Runs after the report: it writes the report's print again. Of every
// invoice header its date, lines, flags, account, rate, kind, number and
// buyer; of the lines of the year's posted invoices the goods code, group,
// quantity and prices.
void BM_ReadNeededWriteRaw(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const bench::RecordRuns lines = bench::lineRuns<Naklad_1>(
      ft.nz_a.path, [](const Naklad_1& h) { return bench::postedHead(h) && h.g() == 24; });
  // Of each card its code, stock block and price (bytes 4-19), and every
  // line of the stock blocks, where they lie, as the stock list looks at
  // them.
  const bench::MappedRecords cards(ft.baza.path, Baz::kSize), blocks(ft.b_kcc.path, 64);
  bench::readFieldsWriteLoop(
      state, {}, ft.nz_a.path, Naklad_1::kSize, {{6, 3}, {62, 16}, {84, 7}, {149, 4}, {362, 4}}, ft.nt_a.path,
      Prihod_2::kSize, lines, {{242, 49}}, g_print, [](const TimedRun& r) { g_needed.push_back(r); },
      [&] { return cards.fields(nullptr, {{4, 16}}) + blocks.fields(nullptr, {{0, 1}}); });
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearByMonthsWithStock)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNeededWriteRaw)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  bench::keepStoreIfAsked(*store().tmp);
  // Before: each line decoding its name and waiting for its row alone, each
  // number of the text a text of its own.
  printRatioLine("file mode", bench::medianRun(g_dyn), bench::medianRun(g_needed), {},
                 "goods dynamics by months with stock", "fields read + print written");
  printRatioLine("file mode against whole files", bench::medianRun(g_dyn), bench::medianRun(g_raw), {6.90, 3},
                 "goods dynamics by months with stock", "raw read");
  g_sum.print("goods dynamics");
  return 0;
}
