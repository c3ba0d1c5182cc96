// The post-processing of the turnover statement with extra selection in file
// mode: 50,000 rows take their attributes from a catalogue of 100,000 cards
// (\dat\baza.dat, a code met twice takes its later card) and half of them
// merge by a shared additional code, against the engine's own pace: a raw
// read of the same file and one loop over the rows.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "base/Globals.h"
#include "model/reports/stock/RepObVed.h"
#include "reports/turnover/ObVedomDop.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kRows = 50000;
constexpr int kCards = 100000;
TimedRun g_moduleMs, g_engineMs;
std::unique_ptr<QTemporaryDir> g_dir;

void prepare() {
  if (g_dir) return;
  g_dir = std::make_unique<QTemporaryDir>();
  globals().DirBase = g_dir->path();
  globals().FlagSQL = false;
  QDir().mkpath(g_dir->filePath(QStringLiteral("dat")));
  AssignFileNames();
  TypedFile<Baz> baza(fileTable().baza);
  baza.rewrite();
  for (int i = 0; i < kCards; ++i) {
    Baz b{};
    b.setModel(1001 + i % (kCards * 3 / 4));  // a quarter of the codes twice
    b.setName(QStringLiteral("Товар %1").arg(i));
    b.setName8(QStringLiteral("D%1").arg(i % (kCards / 2)));
    b.setS(uint8_t(i % 200));
    b.setMip(1 + i % 12);
    b.setMip2(0.5);
    baza.append(b);
  }
  baza.close();
}

std::vector<std::unique_ptr<TRepObVed>> makeRows() {
  std::vector<std::unique_ptr<TRepObVed>> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    auto r = std::make_unique<TRepObVed>();
    r->nn = 1001 + i;
    r->pk = r->rk = r->ok = i % 7;
    rows.push_back(std::move(r));
  }
  return rows;
}

void BM_DopWork(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    state.PauseTiming();
    reports::TObVedomDop v;
    v.CBoxUseDopCode = true;
    v.StGRep = makeRows();
    state.ResumeTiming();
    bench::RunTimer t;
    t.start();
    v.DopWork();
    g_moduleMs = t.run();
    benchmark::DoNotOptimize(v.StGRep.size());
  }
}
BENCHMARK(BM_DopWork)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

void BM_RawReadAndLoop(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    state.PauseTiming();
    auto rows = makeRows();
    state.ResumeTiming();
    bench::RunTimer t;
    t.start();
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    const qint64 n = baza.count();
    double sum = 0;
    for (qint64 at = 0; at < n; at += 4096)
      for (const Baz& b : baza.readMany(at, std::min<qint64>(4096, n - at))) sum += b.mip();
    baza.close();
    for (auto& r : rows) r->mip2 = sum;
    g_engineMs = t.run();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RawReadAndLoop)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

}  // namespace

int main(int argc, char** argv) { return runRatioBenchmarks(argc, argv, g_moduleMs, g_engineMs); }
