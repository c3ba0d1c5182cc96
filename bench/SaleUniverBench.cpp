// The universal sales analysis with five levels over 300,000 invoice lines
// on the embedded engine (catalogue, keys, rows and the grid), against the
// same statement's rows fetched by a bare cursor, in the same run.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "BenchSqlDb.h"

#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/dm/Reports.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "reports/analytics/misc/SaleUniver.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

namespace {

// 3,000 invoices of 100 lines give the 300,000 lines.
constexpr int kInvoices = 3000;
constexpr int kLines = 100;
// The same two bounds go to the analysis and to the bare cursor, so both cover one period.
const TDateTime kDatB = 45352, kDatE = 45400;
// Each iteration overwrites its side's figure, so the ratio comes from the last run.
TimedRun g_reportMs, g_engineMs;

struct Db {
  QTemporaryDir dir;
  fb::ConnectParams p;
};

// One invoice saved by the module, copied by the engine to 300,000 lines
// of 100 goods in 50 groups for 40 buyers.
Db& database() {
  // Built at the first call and kept until the program ends. Both benchmarks call this before
  // their loops, so whichever runs first does the building outside its measured time.
  static std::unique_ptr<Db> db;
  if (db) return *db;
  db = std::make_unique<Db>();
  db->p = bench::createSqlBenchDb(db->dir.filePath(QStringLiteral("bench.fdb")));
  TDataMod dm;
  dm.TestFormatSQL();
  Naklad_1 z;
  z.setN(1);
  z.setD(5);
  z.setM(3);
  z.setG(24);
  z.setF1(true);
  z.setF2(true);
  z.setKurs(1);
  z.setKod(1001);
  std::vector<Prihod_2> lines(kLines);
  for (int k = 0; k < kLines; ++k) {
    Prihod_2& l = lines[static_cast<size_t>(k)];
    l.setNn(10000 + k);
    l.setS(static_cast<uint8_t>(1 + k % 50));
    l.setName(QStringLiteral("Товар номер %1").arg(k));
    l.setKol(k + 1);
    l.setKmp(10);
    l.setKmp2(0.5);
    l.setCen(99.95);
    l.setCz(80);
    l.setCzg(85);
  }
  // Buyers go round the codes 1001 to 1040, so copies 0 and 40 share buyer 1001.
  bench::copyInvoices(db->p, dm.SaveNewNkl(z, lines), kInvoices, [](int i) { return 1001 + i % 40; });
  return *db;
}

void BM_SaleUniverFiveLevels(benchmark::State& state) {
  database();
  size_t rows = 0;
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TRepSaleUniver r;
    r.datb = kDatB;
    r.date = kDatE;
    r.Dim = {0, 1, 8, 6, 4, 3};  // buyer, month, day, goods group, goods
    r.Fields.fill(true);
    r.Work();
    // The grid is filled before the timer is read, so its cost counts as part of the analysis.
    const reports::RepGrid g = r.FillGrid();
    rows = r.ListRep.size();
    benchmark::DoNotOptimize(g.rows);
    g_reportMs = t.run();
    state.SetIterationTime(g_reportMs.ms / 1000);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_SameSelectBareCursor(benchmark::State& state) {
  database();
  TDataMod& dm = DataMod();
  // An empty set, passed for both set arguments below.
  const TDataMod::TGrSet none{};
  fb::Query* built =
      dm.SelectRepNklNoBuf(kDatB, kDatE, -1, 1000, -1, -1, {}, {}, none, none, true, false, nullptr, false, false);
  // Only the statement's text is taken from the module; the loop runs it on a connection of its
  // own, opened beforehand so that connecting is not measured.
  const QString sql = built ? built->sql() : QString();
  fb::Connection c;
  c.open(database().p);
  int64_t rows = 0;
  for (auto _ : state) {
    g_engineMs = bench::bareFetch(c, sql, kDatB, kDatE, rows);
    state.SetIterationTime(g_engineMs.ms / 1000);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

// With manual time the library reports what SetIterationTime was given, not its own clock around
// the loop body.
BENCHMARK(BM_SaleUniverFiveLevels)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameSelectBareCursor)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The order matters: the analysis time comes first and the cursor's second, matching the two
  // labels after them.
  return runRatioBenchmarks(argc, argv, g_reportMs, g_engineMs, "analysis", "engine", RatioAim{2.03, 2});
}
