// The sales control panels in file mode, each against reading the bytes of
// the files it reads, raw, in the same run (of the opening cards, which the
// day rows take from the goods file's mapping, the fields they use; the
// whole files after): the showcase loading's day rows
// (Set02 without the showcase writes) over 20,000 goods and 300,000
// receipt and invoice lines for 10 days, and panel (1) on 15 December over
// a year of current invoices with last year's four quarter archives. The
// store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchDocLines.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "platform/fs/RecordFile.h"
#include "reports/dashboards/DashBoard1.h"
#include "reports/dashboards/DashBoardVitr.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000, kPerDoc = 20;
constexpr int kReceipts = 5000, kInvoices = 10000;  // 100,000 + 200,000 lines
TimedRun g_set02, g_raw02, g_needed02, g_panel, g_rawPanel;

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  QStringList archives;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-dash-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = 1;
    g.FlagVideoS = false;
    g.FlagSQL = false;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    for (int gr = 1; gr <= 200; ++gr) namedLists().ClusterOfGrup[size_t(gr - 1)] = 1 + gr % 20;
    const FileTable& ft = fileTable();
    // The opening goods cards, one account cell block each.
    {
      fs::RecordFile b(ft.initbaza.path, Baz::kSize), k(ft.initb_kc.path, Kcc::kSize);
      b.rewrite();
      k.rewrite();
      std::vector<Baz> cards(kGoods);
      std::vector<Kcc> cells(size_t(kGoods) * 2);
      for (int i = 0; i < kGoods; ++i) {
        cards[size_t(i)].setModel(i + 2);
        cards[size_t(i)].setS(uint8_t(1 + i % 200));
        cards[size_t(i)].setUk(i * 2);
        cells[size_t(i) * 2 + 1].setKol(10 + i % 5);
      }
      b.writeMany(0, kGoods, cards.data());
      k.writeMany(0, kGoods * 2, cells.data());
    }
    bench::RandomLines gen(7, kGoods, kPerDoc);
    auto dayOf = [](int d, int count) { return QDate(2024, 1, 1).addDays(d * 365 / count); };
    // Receipts of 2024.
    {
      fs::RecordFile z(ft.pz_a.path, Prihod_1::kSize), t(ft.pt_a.path, Prihod_2::kSize);
      z.rewrite();
      t.rewrite();
      for (int d = 0; d < kReceipts; ++d) {
        gen.fill();
        const qint64 bp = qint64(d) * (kPerDoc + 1);
        t.writeMany(bp, kPerDoc + 1, gen.lines.data());
        Prihod_1 h;
        const QDate day = dayOf(d, kReceipts);
        h.setN(d + 1), h.setF1(true), h.setF2(true);
        h.setD(uint8_t(day.day())), h.setM(uint8_t(day.month())), h.setG(uint8_t(day.year() - 2000));
        h.setBp(int32_t(bp)), h.setEp(int32_t(bp + kPerDoc));
        z.writeMany(d, 1, &h);
      }
    }
    // Invoices of 2024 in the current files; the same of 2023 in the four
    // quarter archives.
    auto invoices = [&](const QString& zp, const QString& tp, int year, int fromQuarter, int toQuarter) {
      fs::RecordFile z(zp, Naklad_1::kSize), t(tp, Prihod_2::kSize);
      z.rewrite();
      t.rewrite();
      qint64 n = 0;
      for (int d = 0; d < kInvoices; ++d) {
        const QDate day = dayOf(d, kInvoices);
        gen.fill();
        const int q = (day.month() - 1) / 3 + 1;
        if (q < fromQuarter || q > toQuarter) continue;
        const qint64 bp = n * (kPerDoc + 1);
        t.writeMany(bp, kPerDoc + 1, gen.lines.data());
        Naklad_1 h;
        h.setN(d + 1), h.setF1(true), h.setF2(true), h.setKurs(1), h.setH(1);
        h.setD(uint8_t(day.day())), h.setM(uint8_t(day.month())), h.setG(uint8_t(year - 2000));
        h.setKod(1001 + int(gen.rnd(500)));
        h.setBp(int32_t(bp)), h.setEp(int32_t(bp + kPerDoc));
        z.writeMany(n++, 1, &h);
      }
    };
    invoices(ft.nz_a.path, ft.nt_a.path, 2024, 1, 4);
    for (int q = 1; q <= 4; ++q) {
      const QString dir = tmp->path() + QStringLiteral("/ArhNkl/2023_%1").arg(q);
      QDir().mkpath(dir);
      invoices(dir + "/nz_a.dat", dir + "/nt_a.dat", 2023, q, q);
      archives << dir + "/nz_a.dat" << dir + "/nt_a.dat";
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_Set02DayRows(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TDashBoardVitr r;
    r.date = fromQDate(QDate(2025, 1, 1));
    r.DayCount = 10;
    FlatStoreLocker lock(FlatLockRead);
    const auto rows = r.GatherDays();
    g_set02 = t.run();
    state.SetIterationTime(g_set02.ms / 1000);
    state.counters["rows"] = double(rows.size());
  }
}

void BM_RawReadSet02Files(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  for (auto _ : state) {
    bench::RunTimer t;
    benchmark::DoNotOptimize(bench::readFilesRaw(
        QStringList{ft.initbaza.path, ft.initb_kc.path, ft.pz_a.path, ft.pt_a.path, ft.nz_a.path, ft.nt_a.path}));
    g_raw02 = t.run();
    state.SetIterationTime(g_raw02.ms / 1000);
  }
}

// What the day rows must read: the document files whole, as the walk reads
// them, and of each opening card the code, stock block and prices, from the
// goods file's kept mapping where the walk takes its cards (under the
// store's lock, as the walk runs).
void BM_ReadNeededSet02(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const bench::MappedRecords cards(ft.initbaza.path, Baz::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    FlatStoreLocker lock(FlatLockRead);
    uint64_t sum = bench::readFilesRaw({ft.initb_kc.path, ft.pz_a.path, ft.pt_a.path, ft.nz_a.path, ft.nt_a.path});
    sum += cards.fields(nullptr, {{4, 28}});
    benchmark::DoNotOptimize(sum);
    g_needed02 = t.run();
    state.SetIterationTime(g_needed02.ms / 1000);
  }
}

void BM_PanelOneYear(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TDashBoard1 r;
    r.D = QDate(2024, 12, 15);
    r.RunRep();
    g_panel = t.run();
    state.SetIterationTime(g_panel.ms / 1000);
    state.counters["goods"] = double(r.ListRepT.size());
  }
}

void BM_RawReadPanelFiles(benchmark::State& state) {
  Store& s = store();
  for (auto _ : state) {
    bench::RunTimer t;
    benchmark::DoNotOptimize(bench::readFilesRaw(QStringList{fileTable().nz_a.path, fileTable().nt_a.path} + s.archives));
    g_rawPanel = t.run();
    state.SetIterationTime(g_rawPanel.ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_RawReadSet02Files)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Set02DayRows)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNeededSet02)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadPanelFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelOneYear)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

// The ratios before: the day rows looked up once per line and day in a
// node map, the panel reading a quarter's archive once per month and
// walking every goods row once per cluster for its shares.
int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("showcase day rows", g_set02, g_needed02, {}, "Set02", "files read + opening cards' fields");
  printRatioLine("showcase day rows against whole files", g_set02, g_raw02, {15.4, 3}, "Set02", "raw read");
  printRatioLine("panel (1), a year", g_panel, g_rawPanel, {6.2, 3}, "panel (1)", "raw read");
  return 0;
}
