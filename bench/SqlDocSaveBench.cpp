// Saving sales invoices in SQL mode: 1,000 invoices of 20 lines through the
// data module (header, lines, one commit per invoice, as the editors save),
// against the engine's own pace: the same rows by one prepared statement per
// table in one transaction. Both on the embedded engine, one new database
// each, in a temporary folder.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/docs/DocMappers.h"
#include "db/Schema.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

using namespace lmw;

namespace {

// Each side writes 1,000 headers and 1,000 * 20 = 20,000 lines.
constexpr int kInvoices = 1000;
constexpr int kLines = 20;
TimedRun g_moduleMs, g_engineMs;

// Creates the database through the schema runner, then switches the globals to SQL mode on that
// file. They must be set before TestFormatSQL, which is given no database, and they stay set on
// return for the module the save benchmark builds next; the caller's ScopedGlobals surrounds the
// change. A failed creation is only printed.
fb::ConnectParams newDatabase(QTemporaryDir& dir) {
  fb::prepareEmbeddedEngine(QDir::tempPath() + QStringLiteral("/lmw-fb-lock-bench"));
  fb::ConnectParams p;
  p.path = dir.filePath(QStringLiteral("bench.fdb"));
  p.user = QStringLiteral("MASTER");
  // A scratch database: the disk's sync on each of the module's thousand
  // commits would measure the disk, not the module.
  p.forcedWrites = false;
  SchemaRunner r(p);
  if (!r.createDatabase()) std::fprintf(stderr, "%s\n", qPrintable(r.memo().join('\n')));
  TDataMod dm;
  globals().FlagSQL = true;
  globals().SQLServerName.clear();
  globals().SQLDBName = p.path;
  dm.TestFormatSQL();
  return p;
}

// Numbers run from 1 to 1000 and the buyer codes cycle through 50 values, so each buyer gets 20
// invoices. The date is 5 March 2024, and 45356.5 is noon of that same day as a day count.
Naklad_1 header(int i) {
  Naklad_1 z;
  z.setN(i + 1);
  z.setKod(1000 + i % 50);
  z.setD(5);
  z.setM(3);
  z.setG(24);
  z.setH(1);
  z.setPl(QStringLiteral("ООО \"Ромашка\""));
  z.setS_time(45356.5);
  z.setKurs(1);
  return z;
}

std::vector<Prihod_2> lines(int i) {
  std::vector<Prihod_2> v(kLines);
  for (int k = 0; k < kLines; ++k) {
    Prihod_2& l = v[static_cast<size_t>(k)];
    l.setNn(10000 + (i * kLines + k) % 5000);
    l.setName(QStringLiteral("Товар номер %1").arg(k));
    l.setKol(k + 1);
    l.setCen(99.95);
    l.setSum(99.95);
    l.setCz(80);
    l.setCzg(85);
    l.setPnds(20);
    l.setDt_r(440305);
    l.setDt_pr(440305);
  }
  return v;
}

void BM_SaveThroughDataModule(benchmark::State& state) {
  for (auto _ : state) {
    ScopedGlobals keep;
    QTemporaryDir dir;
    newDatabase(dir);
    TDataMod dm;
    bench::RunTimer t;
    t.start();
    for (int i = 0; i < kInvoices; ++i) {
      Naklad_1 z = header(i);
      // A result of zero or less counts as a failed save. The header and lines are built inside
      // the timed loop here and in the engine's benchmark, so that cost falls on both sides.
      if (dm.SaveNewNkl(z, lines(i)) <= 0) state.SkipWithError("save failed");
    }
    g_moduleMs = t.run();
    state.SetIterationTime(g_moduleMs.ms / 1000);
  }
  state.counters["invoices"] = kInvoices;
}

void BM_EnginePreparedOneTransaction(benchmark::State& state) {
  for (auto _ : state) {
    ScopedGlobals keep;
    QTemporaryDir dir;
    const fb::ConnectParams p = newDatabase(dir);
    fb::Connection c;
    c.open(p);
    fb::Transaction tr(c, fb::TransOptions::write());
    fb::Query h(c, &tr), l(c, &tr);
    QStringList cols, params;
    // Column and parameter names come from one table, so the two lists keep the same order and
    // length: a column X becomes NZ_X with the parameter :_X. The id and the four totals are added
    // by hand in the statement, and so must be set by hand for each row.
    for (const auto& col : nklColumns()) {
      cols << QStringLiteral("NZ_") + QLatin1String(col.name);
      params << QStringLiteral(":_") + QLatin1String(col.name);
    }
    h.setSql(QStringLiteral("INSERT INTO NZ (NZ_ID, %1, DOCS_CEN, DOCS_SUM, DOCS_CZ, DOCS_CZG) VALUES (:_ID, %2, "
                            ":_DOCS_CEN, :_DOCS_SUM, :_DOCS_CZ, :_DOCS_CZG)")
                 .arg(cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    // Without this the header's columns would run on into the lines' INSERT.
    cols.clear();
    params.clear();
    for (const auto& col : tlColumns()) {
      cols << QLatin1String(col.name);
      params << QStringLiteral(":_") + QLatin1String(col.name);
    }
    l.setSql(QStringLiteral("INSERT INTO NT (ID, %1) VALUES (:_ID, %2)")
                 .arg(cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    bench::RunTimer t;
    t.start();
    for (int i = 0; i < kInvoices; ++i) {
      const Naklad_1 z = header(i);
      const auto ls = lines(i);
      // The benchmark assigns the ids itself, which works because the database is new. The header
      // and its lines carry the same i + 1, which ties them together.
      h.setInt(QStringLiteral("_ID"), i + 1);
      TDataMod::NklZagToParams(z, h, false);
      // NklZagToParams is not relied on for the totals: they are written as zeros, not summed from
      // the lines.
      for (const char* tot : {"_DOCS_CEN", "_DOCS_SUM", "_DOCS_CZ", "_DOCS_CZG"}) h.setDouble(QLatin1String(tot), 0);
      h.execute();
      for (const Prihod_2& line : ls) {
        l.setInt(QStringLiteral("_ID"), i + 1);
        TDataMod::TlToParams(line, l);
        l.execute();
      }
    }
    // Inside the timed span, so the engine's figure includes making all 21,000 rows permanent.
    tr.commit();
    g_engineMs = t.run();
    state.SetIterationTime(g_engineMs.ms / 1000);
  }
  state.counters["invoices"] = kInvoices;
}

}  // namespace

// Manual time leaves the creation of the database, and for the engine also the connection and the
// building of the SQL, out of the figure.
BENCHMARK(BM_SaveThroughDataModule)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePreparedOneTransaction)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);

// Both results are still empty when this call is made; the benchmarks fill them while it runs. The
// module's goes first, the engine's second.
int main(int argc, char** argv) { return runRatioBenchmarks(argc, argv, g_moduleMs, g_engineMs); }
