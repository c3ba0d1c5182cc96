// Reading the most used sales report in SQL mode: 300,000 invoice lines
// through SelectRepNklNoBuf with every row mapped into a header and a line
// record, against the same statement fetched by a bare cursor, in the same
// run on one database of the embedded engine.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "BenchSqlDb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/docs/DocMappers.h"
#include "db/Schema.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

using namespace lmw;

namespace {

constexpr int kInvoices = 3000;
constexpr int kLines = 100;
// The period has to cover the date given to the invoice below, or the report would find no rows.
const TDateTime kDatB = 45352, kDatE = 45400;
TimedRun g_moduleMs, g_engineMs;

struct Db {
  QTemporaryDir dir;
  fb::ConnectParams p;
};

// One invoice saved by the module, its header and lines copied by the
// engine to 300,000 lines.
Db& database() {
  // The first call builds the database and later ones return the same object, so both benchmarks
  // read identical data.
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
  // This is the flag the posting benchmark sets on a posted invoice; here it is saved already set,
  // so no posting step is needed.
  z.setF1(true);
  z.setF2(true);
  z.setKurs(1);
  z.setPl(QStringLiteral("ООО \"Ромашка\""));
  std::vector<Prihod_2> lines(kLines);
  for (int k = 0; k < kLines; ++k) {
    Prihod_2& l = lines[static_cast<size_t>(k)];
    l.setNn(10000 + k);
    // The 100 lines share 50 values, 0 to 49, two lines to each.
    l.setS(static_cast<uint8_t>(k % 50));
    l.setName(QStringLiteral("Товар номер %1").arg(k));
    l.setKol(k + 1);
    l.setCen(99.95);
    l.setSum(99.95);
    l.setCz(80);
    l.setCzg(85);
    l.setDt_r(440305);
    l.setDt_pr(440305);
  }
  // The save runs first, as its result is the argument that tells copyInvoices which invoice to
  // multiply. With 100 lines each, 3,000 invoices give the 300,000 rows.
  bench::copyInvoices(db->p, dm.SaveNewNkl(z, lines), kInvoices);
  return *db;
}

void BM_ReportThroughDataModule(benchmark::State& state) {
  database();
  TDataMod dm;
  int64_t rows = 0;
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    // Reset in each pass, so the counter shows the rows of one pass and not their total.
    rows = 0;
    // Building the statement is part of the timed work. The query is not deleted here, and dm
    // stays alive for as long as it is used.
    fb::Query* q = dm.SelectRepNklNoBuf(kDatB, kDatE, -1, 1000, -1, -1, {}, {}, {}, {}, false, false, nullptr, false,
                                        false);
    if (!q) {
      state.SkipWithError("no query");
      return;
    }
    double sum = 0;
    for (q->open(); !q->eof(); q->next(), ++rows) {
      // Both records are mapped from the same current row, and the sum takes a field from each so
      // that both results are used.
      const Naklad_1 z = TDataMod::FieldsToZagNkl(*q);
      const Prihod_2 l = TDataMod::FieldsToRecTl(*q);
      sum += l.kol() + z.n();
    }
    q->close();
    benchmark::DoNotOptimize(sum);
    g_moduleMs = t.run();
    state.SetIterationTime(g_moduleMs.ms / 1000);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_SameSelectBareCursor(benchmark::State& state) {
  database();
  TDataMod dm;
  // These arguments must stay equal to those in BM_ReportThroughDataModule, or the two sides would
  // time different statements. Here the query only supplies its text and is never opened.
  fb::Query* built = dm.SelectRepNklNoBuf(kDatB, kDatE, -1, 1000, -1, -1, {}, {}, {}, {}, false, false, nullptr, false,
                                          false);
  const QString sql = built ? built->sql() : QString();
  fb::Connection c;
  // One connection serves all passes and is opened outside the timing.
  c.open(database().p);
  int64_t rows = 0;
  for (auto _ : state) {
    // bareFetch times itself and returns the run; it also sets rows, which should match the count
    // of the other benchmark.
    g_engineMs = bench::bareFetch(c, sql, kDatB, kDatE, rows);
    state.SetIterationTime(g_engineMs.ms / 1000);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

BENCHMARK(BM_ReportThroughDataModule)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameSelectBareCursor)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runRatioBenchmarks(argc, argv, g_moduleMs, g_engineMs); }
