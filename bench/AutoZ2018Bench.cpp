// The check of all supplier orders over a generated store of 100,000
// batches of 20,000 goods codes (five batches each, 11 accounts, 50
// suppliers, all in the list), against a raw read of the same files' bytes
// in the same run. The daily sales come from a fixed function, so the
// figure is the scan and the order rule, not the showcase database. The
// store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BenchRatio.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/receipts/AutoZ2018.h"
#include "store/TypedFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000, kBatches = 100000, kSlots = 11, kSuppliers = 50;
TimedRun g_calc, g_raw;

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-autoz-XXXXXX"));
    Globals& g = globals();
    g.DirBase = g.DirTemp = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.KSMax = kSlots - 1;
    g.FlagSQL = false;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    fs::RecordFile b(ft.baza.path, Baz::kSize), k(ft.b_kcc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    std::vector<Kcc> stock(kSlots);
    for (int n = 0; n < kBatches; ++n) {
      // Batches of one code lie apart, as receipts over time leave them.
      const int code = n % kGoods;
      Baz c;
      c.setModel(1000 + code);
      c.setPs(2000 + code % kSuppliers);
      c.setZ_c(10 + n % 7);
      c.setP_c(15 + n % 5);
      c.setMip(1 + code % 6);
      c.setUk(n * kSlots);
      c.setName(QStringLiteral("Товар %1").arg(code));
      b.writeMany(n, 1, &c);
      for (int s = 0; s < kSlots; ++s) stock[size_t(s)] = Kcc(), stock[size_t(s)].setKol((n + s) % 4);
      k.writeMany(qint64(n) * kSlots, kSlots, stock.data());
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  for (auto _ : state) {
    bench::RunTimer tm;
    tm.start();
    uint64_t sum = bench::readFilesRaw({ft.baza.path, ft.b_kcc.path});
    benchmark::DoNotOptimize(sum);
    g_raw = tm.run();
    state.SetIterationTime(g_raw.ms / 1000);
  }
}

void BM_CalcZakazAll(benchmark::State& state) {
  store();
  for (auto _ : state) {
    TStGCollect pst, rep;
    TAutoZ2018 z(pst, rep);
    for (int s = 0; s < kSuppliers; ++s)
      pst.Insert(std::make_unique<TRecVitrPst>(TRecVitrPst::Create01(2000 + s, QStringLiteral("П %1").arg(s), 10, 14)));
    z.saleOfDay = [](int32_t code) { return double(code % 9); };
    bench::RunTimer tm;
    tm.start();
    z.CalcZakazAll();
    g_calc = tm.run();
    state.SetIterationTime(g_calc.ms / 1000);
    int flagged = 0;
    for (int i = 0; i < pst.Count(); ++i) flagged += pst.As<TRecVitrPst>(i)->FlagZ;
    state.counters["flagged"] = flagged;
  }
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_CalcZakazAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(2));

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine("check of all orders", g_calc, g_raw);
  return 0;
}
