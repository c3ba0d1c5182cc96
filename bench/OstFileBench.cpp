// The stock file a shop's timer sends every half hour: 100,000 goods cards
// with 100 accounts each (a few of them with stock) written as "ost.zz",
// against reading the goods base and the stock file raw in the same run.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "base/Globals.h"
#include "exchange/web/WebStorage.h"
#include "store/FileTable.h"
#include "store/RecordsGoods.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kCards = 100000;
constexpr int kAccounts = 100;  // accounts 0..100 per card

struct Store {
  QTemporaryDir tmp{lmw::bench::benchRoot() + QStringLiteral("/ostbench-XXXXXX")};
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path() + "/base";
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    QDir().mkpath(g.DirBase + "/dat");
    QDir().mkpath(g.DirCommon);
    QDir().mkpath(g.DirTemp);
    g.KSMax = kAccounts;
    g.FlagSQL = false;
    AssignFileNames();
    fs::RecordFile b(fileTable().baza.path, Baz::kSize), k(fileTable().b_kcc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    const int nSlots = kAccounts + 1;
    std::vector<Baz> cards(1000);
    std::vector<Kcc> stock(static_cast<size_t>(1000) * nSlots);
    for (int i = 0; i < kCards; i += 1000) {
      for (int j = 0; j < 1000; ++j) {
        Baz& c = cards[static_cast<size_t>(j)];
        c = Baz();
        c.setModel(i + j < 50 ? 500 + i + j : 1001 + i + j);  // a few below 1000: never sent
        c.setUk((i + j) * nSlots);
        c.setP_c(10 + j % 50 + 0.25);
        c.setName(QStringLiteral("Товар %1 (упак.)").arg(i + j, 6, 10, QLatin1Char('0')));
        c.setName6(QStringLiteral("46%1").arg(i + j, 8, 10, QLatin1Char('0')));
        for (int s = 0; s < nSlots; ++s) {
          Kcc& kc = stock[static_cast<size_t>(j) * nSlots + s];
          kc = Kcc();
          if ((j + s) % 25 == 0) kc.setKol(1 + (j + s) % 7);  // four accounts of a hundred hold it
        }
      }
      b.writeMany(i, 1000, cards.data());
      k.writeMany(static_cast<qint64>(i) * nSlots, static_cast<qint64>(stock.size()), stock.data());
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

TimedRun g_ostMs, g_rawMs;

void BM_WriteOstFile(benchmark::State& state) {
  store();
  const QString path = globals().DirTemp + QStringLiteral("/ost.zz");
  for (auto _ : state) {
    const bench::RunTimer t0;
    web::webStorage().WriteOstFile(path, QStringLiteral("М01"));
    g_ostMs = t0.run();
  }
  benchmark::DoNotOptimize(QFile(path).size());
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  for (auto _ : state) {
    const bench::RunTimer t0;
    uint64_t sum = bench::readFilesRaw({fileTable().baza.path, fileTable().b_kcc.path});
    g_rawMs = t0.run();
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(BM_WriteOstFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("stock file", g_ostMs, g_rawMs, {14.78, 3}, "ost.zz", "raw read");
  return 0;
}
