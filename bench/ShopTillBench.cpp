// The till's two scans of whole files: the goods list of the shop account
// (LoadBaza with UnicBaza) over 100,000 goods cards, and the paid sum of an
// invoice over a money journal of 200,000 operations, each against a raw
// read of the same files in the same run. The data lie in /dev/shm when it
// exists.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/retail/ShopSale.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr int kCards = 100000;
constexpr int kSlots = 11;
constexpr int kMoney = 200000;
// Mean milliseconds of each benchmark, for the ratio lines.
TimedRun g_rawGoodsMs, g_listMs, g_rawMoneyMs, g_paidMs;

struct Store {
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/lmw-till-XXXXXX")};
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    g.DirTemp = tmp.path();
    g.KSMax = kSlots - 1;
    g.DefShSkl = 1;
    QDir().mkpath(tmp.path() + "/dat");
    QDir().mkpath(tmp.path() + "/COMMON");
    AssignFileNames();
    const FileTable& ft = fileTable();
    fs::RecordFile b(ft.baza.path, Baz::kSize), k(ft.b_kcc.path, Kcc::kSize), m(ft.balans.path, TAccountRec::kSize);
    b.rewrite();
    k.rewrite();
    m.rewrite();
    std::vector<Baz> cards(1000);
    std::vector<Kcc> stock(static_cast<size_t>(1000) * kSlots);
    for (int i = 0; i < kCards; i += 1000) {
      for (int j = 0; j < 1000; ++j) {
        Baz& c = cards[j];
        // Every goods code on two cards, one of them without stock.
        c.setModel(1000 + (i + j) / 2);
        c.setP_c(2);
        c.setUk((i + j) * kSlots);
        c.setDat_lp(i + j);
        c.setName6(QString::number(4600000000000 + (i + j) / 2));
        for (int s = 0; s < kSlots; ++s) stock[static_cast<size_t>(j) * kSlots + s].setKol(s == 1 && j % 2 ? 5 : 0);
      }
      b.writeMany(i, 1000, cards.data());
      k.writeMany(static_cast<qint64>(i) * kSlots, static_cast<qint64>(stock.size()), stock.data());
    }
    std::vector<TAccountRec> ops(1000);
    for (int i = 0; i < kMoney; i += 1000) {
      for (int j = 0; j < 1000; ++j) {
        TAccountRec& r = ops[j];
        r.setN(i + j);
        r.setDNom((i + j) % 5000);
        r.setKodI(1001);
        r.setSum(1);
      }
      m.writeMany(i, 1000, ops.data());
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

void rawRead(benchmark::State& state, TimedRun& ms, std::initializer_list<QString> paths) {
  ms = bench::meanMs(state, [&] {
    uint64_t sum = bench::readFilesRaw(paths);
    benchmark::DoNotOptimize(sum);
  });
}

void BM_RawReadGoodsAndStock(benchmark::State& state) {
  store();
  rawRead(state, g_rawGoodsMs, {fileTable().baza.path, fileTable().b_kcc.path});
}

void BM_LoadBazaUnicBaza(benchmark::State& state) {
  store();
  TShopSale s;
  s.zn.setH(1);
  g_listMs = bench::meanMs(state, [&] {
    s.ReLoadBaza();
    benchmark::DoNotOptimize(s.StGBaza().Count());
  });
  state.counters["listed"] = s.StGBaza().Count();
}

void BM_RawReadMoney(benchmark::State& state) {
  store();
  rawRead(state, g_rawMoneyMs, {fileTable().balans.path});
}

void BM_PaidSum(benchmark::State& state) {
  store();
  TShopSale s;
  s.zn.setN(77);
  s.zn.setKod(1001);
  double paid = 0;
  g_paidMs = bench::meanMs(state, [&] { benchmark::DoNotOptimize(paid = s.PaidSum()); });
  state.counters["paid"] = paid;
}

BENCHMARK(BM_RawReadGoodsAndStock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBazaUnicBaza)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadMoney)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaidSum)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();  // generated once, outside the timings
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine("goods list", g_listMs, g_rawGoodsMs, RatioAim{2.2, 3});
  // The paid sum is at the pace of the read already: its aim keeps it there.
  printRatioLine("paid sum", g_paidMs, g_rawMoneyMs, RatioAim{1.1, 1.5});
  return 0;
}
