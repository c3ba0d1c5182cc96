// The one-entry-per-code goods lists of SQL mode over 100,000 batches of
// 30,000 goods codes: the sorted-list form and the goods-grid form of
// SelectBazaUnic, against the engine's own pace for the same statement (a
// plain fetch of every row, newest first, reading the goods code), in the
// same run on one
// database of the embedded engine in a temporary folder. Aim: within 2x.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "BenchSqlDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "db/BazColumns.h"
#include "db/DataMod.h"
#include "db/Schema.h"
#include "model/goods/BzElem.h"
#include "model/goods/BzListRec.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

using namespace lmw;

namespace {

// The row number modulo kCodes picks a batch's code, so 100,000 rows over 30,000 codes go round
// three full times and a third of a fourth: codes 10000 to 19999 get four batches, 20000 to 39999
// get three.
constexpr int kBatches = 100000;
constexpr int kCodes = 30000;
// Each pass overwrites its variable, so main compares the last pass of each benchmark; one left
// out by a filter keeps its initial value.
TimedRun g_listMs, g_gridMs, g_plainMs;

struct Database {
  QTemporaryDir dir;
  fb::ConnectParams p;
  Database() {
    p = bench::createSqlBenchDb(dir.filePath(QStringLiteral("goods.fdb")));
    fill();
  }
  void fill() {
    fb::Connection c;
    c.open(p);
    fb::Transaction tr(c, fb::TransOptions::write());
    fb::Query q(c, &tr);
    q.setSql(batchInsertText(QStringLiteral("BAZA")));
    // One record serves all rows: the fields set before the loop stay the same, and only code,
    // prices and section change. Row 0 gets code 10000, P_c 99.95, Z_c 80 and S 1; row 30000 has
    // the same code and the same Z_c and S, but P_c 104.95.
    Baz b;
    b.setName(QStringLiteral("Товар хорошего качества, упаковка 12 шт.   "));
    b.setName6(QStringLiteral("4600000000000"));
    b.setName7(QStringLiteral("шт"));
    b.setDat_r(440305);
    b.setDt_pr(440305);
    b.setPnds(20);
    for (int i = 0; i < kBatches; ++i) {
      b.setModel(10000 + i % kCodes);
      b.setP_c(99.95 + i % 7);
      b.setZ_c(80 + i % 5);
      b.setS(static_cast<uint8_t>(i % 200 + 1));
      // Ids run from 2 to 100001 in insertion order, so a descending sort by id returns the rows
      // last to first.
      q.setInt(QStringLiteral("_ID"), i + 2);
      TDataMod::BazToParams(b, q);
      q.execute();
    }
    // All rows go in under one transaction, and the benchmarks' own connections can see them only
    // once it is committed.
    tr.commit();
  }
};

Database& database() {
  // Built and filled on the first call only; the temporary folder then lives until the program
  // ends.
  static Database d;
  return d;
}

void BM_SelectBazaUnicList(benchmark::State& state) {
  // Called before the loop so that creating and filling the database stays outside the timer.
  database();
  for (auto _ : state) {
    TDataMod dm;
    // The list starts empty in each pass, so the size check below counts the rows of this call
    // alone.
    TDataMod::TBzListRecs L;
    bench::RunTimer t;
    t.start();
    dm.SelectBazaUnic(L, true);
    g_listMs = t.run();
    // The library expects seconds, while the timer gives milliseconds.
    state.SetIterationTime(g_listMs.ms / 1000);
    if (L.size() != static_cast<size_t>(kCodes)) state.SkipWithError("wrong number of codes");
  }
}

void BM_SelectBazaUnicGrid(benchmark::State& state) {
  database();
  for (auto _ : state) {
    TDataMod dm;
    TStGCollect grid;
    bench::RunTimer t;
    t.start();
    dm.SelectBazaUnic(grid, true);
    g_gridMs = t.run();
    state.SetIterationTime(g_gridMs.ms / 1000);
    if (grid.Count() != kCodes) state.SkipWithError("wrong number of codes");
  }
}

void BM_PlainFetch(benchmark::State& state) {
  database();
  for (auto _ : state) {
    fb::Connection c;
    c.open(database().p);
    fb::Transaction tr(c, fb::TransOptions::read());
    fb::Query q(c, &tr);
    q.setSql(QStringLiteral("SELECT * FROM BAZA ORDER BY BAZA_ID DESC ;"));
    bench::RunTimer t;
    // Connecting is already done here, but opening the cursor, and with it the engine's sort, is
    // timed.
    t.start();
    q.open();
    int64_t rows = 0;
    double sink = 0;
    // The sum gives every read value a use, and DoNotOptimize below keeps the compiler from
    // dropping it.
    for (; !q.eof(); q.next(), ++rows) sink += q.asInt(QStringLiteral("BAZA_MODEL"));
    q.close();
    g_plainMs = t.run();
    state.SetIterationTime(g_plainMs.ms / 1000);
    benchmark::DoNotOptimize(sink);
    if (rows != kBatches) state.SkipWithError("wrong number of rows");
  }
}

}  // namespace

BENCHMARK(BM_PlainFetch)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectBazaUnicList)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectBazaUnicGrid)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ScopedGlobals keep;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine("sorted list", g_listMs, g_plainMs, {}, "program", "plain fetch");
  printRatioLine("goods grid", g_gridMs, g_plainMs, {}, "program", "plain fetch");
  return 0;
}
