// The sales structure by goods with its grid and chart, and the weekly sales
// dynamics, over a generated year of sales: 20,000 goods cards and 300,000
// invoice lines, in file mode, each against reading the invoice files'
// bytes raw in the same run. The store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

#include "BenchRatio.h"
#include "base/Globals.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/DinamSale.h"
#include "reports/sales/HitSale.h"
#include "store/FileTable.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"
#include "platform/fs/RecordFile.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000;
constexpr int kDocs = 15000, kPerDoc = 20;  // 300,000 lines
TimedRun g_hit, g_dinam, g_raw;

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-hitsale-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = 10;
    g.FlagVideoS = false;  // no operator rights in force
    g.OperGrupRights.fill(0);
    g.OperGrupRights[0] = 1;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    fs::RecordFile b(ft.baza.path, Baz::kSize);
    b.rewrite();
    std::vector<Baz> cards(kGoods);
    for (int i = 0; i < kGoods; ++i) {
      cards[size_t(i)].setModel(i + 1);
      cards[size_t(i)].setName(QStringLiteral("Товар %1").arg(i));
    }
    b.writeMany(0, kGoods, cards.data());
    fs::RecordFile z(ft.nz_a.path, Naklad_1::kSize), t(ft.nt_a.path, Prihod_2::kSize);
    z.rewrite();
    t.rewrite();
    std::vector<Prihod_2> lines(kPerDoc + 1);
    uint32_t seed = 7;
    auto rnd = [&](uint32_t m) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % m;
    };
    for (int d = 0; d < kDocs; ++d) {
      for (int l = 1; l <= kPerDoc; ++l) {
        Prihod_2& x = lines[size_t(l)];
        x = Prihod_2();
        const int nn = int(rnd(kGoods)) + 1;
        x.setNn(nn);
        x.setKol(1 + rnd(4));
        x.setCz(10 + nn % 7);
        x.setCen(12 + nn % 9);
        x.setCzg(13 + nn % 9);
        x.setS(uint8_t(1 + nn % 20));
        x.setName(QStringLiteral("Товар %1").arg(nn - 1));
      }
      const qint64 bp = qint64(d) * (kPerDoc + 1);
      t.writeMany(bp, kPerDoc + 1, lines.data());
      Naklad_1 h;
      h.setN(d + 1);
      h.setF1(true);
      h.setF2(true);
      const QDate day = QDate(2024, 1, 1).addDays(d % 366);
      h.setD(uint8_t(day.day()));
      h.setM(uint8_t(day.month()));
      h.setG(uint8_t(day.year() - 2000));
      h.setH(int16_t(1 + d % 3));
      h.setKod(1010 + d % 50);
      h.setBp(int32_t(bp));
      h.setEp(int32_t(bp + kPerDoc));
      z.writeMany(d, 1, &h);
    }
  }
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
}

// The structure stage by stage (LMW_BENCH_STAGES).
struct Timed : reports::THitSale {
  QElapsedTimer t;
  void lap(const char* what) {
    if (qEnvironmentVariableIsSet("LMW_BENCH_STAGES")) std::printf("%s %lld ms\n", what, (long long)t.restart());
  }
  void SetNk() override { t.start(); THitSale::SetNk(); lap("sales"); }
  void Clear() override { THitSale::Clear(); lap("clear"); }
  void Print() override { THitSale::Print(); lap("text, chart, grid, rating"); }
  void VideoGrid() override { lap("text and chart"); THitSale::VideoGrid(); lap("grid"); }
};

void BM_StructureWithGridAndChart(benchmark::State& state) {
  store();
  yearOf2024();
  for (auto _ : state) {
    bench::RunTimer t;
    Timed s;
    s.C.CBoxProc = true;
    s.Work();
    g_hit = t.run();
    state.SetIterationTime(g_hit.ms / 1000);
    state.counters["rows"] = double(s.StGrid.rows);
    state.counters["slices"] = double(s.Chart.pointCount(reports::THitSale::kPie));
  }
}

void BM_WeeklyDynamics(benchmark::State& state) {
  store();
  yearOf2024();
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TDinamSale s;
    s.C.CBoxInt = 1;
    s.Work();
    g_dinam = t.run();
    state.SetIterationTime(g_dinam.ms / 1000);
    state.counters["weeks"] = double(s.StGrid.rows - 1);
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    const uint64_t sum = bench::readFilesRaw({fileTable().nz_a.path, fileTable().nt_a.path});
    benchmark::DoNotOptimize(sum);
    g_raw = t.run();
    state.SetIterationTime(g_raw.ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureWithGridAndChart)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeeklyDynamics)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The ratios before: the structure with a tree-map row index and a sort
// that re-encoded the names at each comparison; the dynamics as first
// written.
int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("file mode", g_hit, g_raw, {9.07, 3}, "structure with grid and chart", "raw read");
  printRatioLine("file mode", g_dinam, g_raw, {1.59, 3}, "weekly dynamics", "raw read");
  return 0;
}
