// The dashboard's figures batch into the showcase database: 100,000 goods
// item-days through the showcase module (UpdateMainT12 inside one Trans12,
// as the dashboard writes them), against the engine's own pace: the same
// rows by one statement prepared once, in one transaction. Both on the
// embedded engine, one new showcase database each, in a temporary folder.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchRatio.h"
#include "base/Globals.h"
#include "db/showcase/DataModVitr.h"
#include "db/Schema.h"
#include "model/reports/sales/RecMarvik.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

using namespace lmw;

namespace {

// Both benchmarks write kItems * kDays = 100,000 rows, and row() splits the running index by
// kDays, so a change to either constant alters the item codes and the dates together.
constexpr int kItems = 1000;
constexpr int kDays = 100;
// Overwritten by each iteration, so main compares the last run of each side; a benchmark left out
// by a filter leaves its value as constructed.
TimedRun g_moduleMs, g_engineMs;

// Makes the database file, builds its schema and points the globals at it. The module takes no
// path of its own, so this must run before one is constructed, and the caller holds a
// ScopedGlobals around the change. A failed schema step is only printed to stderr; the run goes
// on.
fb::ConnectParams newShowcase(QTemporaryDir& dir) {
  fb::prepareEmbeddedEngine(QDir::tempPath() + QStringLiteral("/lmw-fb-lock-bench"));
  fb::ConnectParams p;
  p.path = dir.filePath(QStringLiteral("vitr.fdb"));
  p.user = QStringLiteral("MASTER");
  p.forcedWrites = false;
  {
    // The inner block closes the creating connection before the schema runner starts on the same
    // file.
    fb::Connection c;
    c.createDatabase(p);
  }
  SchemaRunner r(p);
  if (!r.run(SchemaStep::CreateVitr)) std::fprintf(stderr, "%s\n", qPrintable(r.memo().join('\n')));
  Globals& g = globals();
  g.VitrServerName.clear();
  g.VitrDBName = p.path;
  g.VitrUserName = p.user;
  return p;
}

// Index 250 gives code 100 + 2 = 102 and day 45292 + 50, 20 February 2024, with Kol = 250 % 17 =
// 12 and Sum = 150. No code and day pair repeats within the 100,000, so in a new database each row
// is an insert.
TRecMarvik row(int i) {
  TRecMarvik r;
  r.Code = 100 + i / kDays;
  r.Dat = 45292 + i % kDays;  // from 1 January 2024
  r.Kol = i % 17;
  r.Sum = r.Kol * 12.5;
  r.KolPlus = i % 3;
  r.SumPlus = r.KolPlus * 10;
  r.SumPlusR = r.KolPlus * 14;
  r.KolMinus = i % 5;
  r.SumMinus = r.KolMinus * 10;
  r.SumMinusR = r.KolMinus * 14;
  return r;
}

void BM_FiguresThroughShowcaseModule(benchmark::State& state) {
  for (auto _ : state) {
    ScopedGlobals keep;
    // Declared before the module so that it is destroyed after it: the folder is deleted only once
    // the module has gone.
    QTemporaryDir dir;
    newShowcase(dir);
    TDataModVitr dm;
    bench::RunTimer t;
    t.start();
    dm.StartT12();
    for (int i = 0; i < kItems * kDays; ++i) dm.UpdateMainT12(row(i));
    dm.CommitT12();
    g_moduleMs = t.run();
    // Looked at once, after the commit and outside the timed span; a failed row does not stop the
    // loop.
    if (dm.errorCount() > 0) state.SkipWithError(qPrintable(dm.lastError()));
    state.SetIterationTime(g_moduleMs.ms / 1000);
  }
  state.counters["rows"] = kItems * kDays;
}

void BM_EnginePreparedOnce(benchmark::State& state) {
  for (auto _ : state) {
    ScopedGlobals keep;
    QTemporaryDir dir;
    const fb::ConnectParams p = newShowcase(dir);
    fb::Connection c;
    c.open(p);
    fb::Transaction tr(c, fb::TransOptions::write());
    fb::Query q(c, &tr);
    q.setSql(QStringLiteral("UPDATE OR INSERT INTO VITR_MAIN (CODE, DAT, OST_KOL, OST_SUM_Z, OST_SUM_R, PR_KOL, "
                            "PR_SUM_Z, PR_SUM_R, PR_CEN_Z, SALE_KOL, SALE_SUM_Z, SALE_SUM_R) VALUES (:_P1, :_P2, :_P3, "
                            ":_P4, 0, :_P5, :_P6, :_P7, 0, :_P8, :_P9, :_P10) MATCHING (CODE, DAT)"));
    bench::RunTimer t;
    t.start();
    for (int i = 0; i < kItems * kDays; ++i) {
      const TRecMarvik r = row(i);
      q.setInt(QStringLiteral("_P1"), r.Code);
      q.setDate(QStringLiteral("_P2"), r.Dat);
      // The order must follow the statement's parameters: v[0] goes to _P3 (OST_KOL) and v[7] to
      // _P10 (SALE_SUM_R). OST_SUM_R and PR_CEN_Z are literal zeros in the SQL and have no entry
      // here.
      const double v[] = {r.Kol, r.Sum, r.KolPlus, r.SumPlus, r.SumPlusR, r.KolMinus, r.SumMinus, r.SumMinusR};
      for (int k = 0; k < 8; ++k) q.setDouble(QStringLiteral("_P%1").arg(k + 3), v[k]);
      q.execute();
    }
    tr.commit();
    g_engineMs = t.run();
    state.SetIterationTime(g_engineMs.ms / 1000);
  }
  state.counters["rows"] = kItems * kDays;
}

}  // namespace

// With manual time only what SetIterationTime is given counts, in seconds, so creating the
// database stays out of the figure.
BENCHMARK(BM_FiguresThroughShowcaseModule)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePreparedOnce)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine("showcase", g_moduleMs, g_engineMs, {}, "showcase module", "engine");
  return 0;
}
