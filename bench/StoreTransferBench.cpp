// Moving a store's current documents into a new database: 20,000 sales
// invoices of 20 lines through the transfer (data module inserts, batch
// commits, indices off and on), against the same rows inserted by one
// prepared statement per table in one transaction. Both on the embedded
// engine, one new database each.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/docs/DocMappers.h"
#include "db/Schema.h"
#include "db/upkeep/StoreTransfer.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

// Builds a store of invoices and an empty database for each iteration, then times only the move of
// the rows. One side hands the store to the transfer; the other reads the same two files itself
// and runs two INSERT statements row by row. Both start from prepare, which points the globals at
// the new folder and database, so each iteration holds a ScopedGlobals around it.
constexpr int kInvoices = 20000;
constexpr int kLines = 20;
TimedRun g_moduleMs, g_engineMs;

Prihod_2 lineOf(int i, int k) {
  Prihod_2 l;
  l.setNn(10000 + (i * kLines + k) % 5000);
  l.setName(QStringLiteral("Товар номер %1").arg(k));
  l.setKol(1 + k % 3);
  l.setCen(99.95 + k);
  l.setSum(l.cen());
  l.setCz(80.5);
  l.setCzg(85);
  return l;
}

Naklad_1 headerOf(int i) {
  Naklad_1 z;
  z.setN(i + 1);
  z.setKod(2001);
  z.setH(1);
  z.setD(5);
  z.setM(3);
  z.setG(24);
  // bp is the record before the first line and ep the last line, as the lines lie with no gap
  // between invoices. Invoice 0 has -1 and 19 (records 0 to 19), invoice 1 has 19 and 39 (records
  // 20 to 39).
  z.setBp(i * kLines - 1);
  z.setEp(i * kLines + kLines - 1);
  return z;
}

// A store folder with the invoices (the other document files empty) and a
// new database.
fb::ConnectParams prepare(QTemporaryDir& dir) {
  fb::prepareEmbeddedEngine(QDir::tempPath() + QStringLiteral("/lmw-fb-lock-bench"));
  Globals& g = globals();
  g.DirBase = dir.filePath(QStringLiteral("base"));
  g.DirCommon = g.DirBase + QStringLiteral("/COMMON");
  QDir().mkpath(g.DirBase + QStringLiteral("/dat"));
  QDir().mkpath(g.DirCommon);
  AssignFileNames();
  const FileTable& ft = fileTable();
  // Opening for writing creates each file with no records.
  for (const StoreFile* f : {&ft.pz_a, &ft.pt_a, &ft.az_a, &ft.at_a, &ft.vz_a, &ft.vt_a}) {
    QFile e(f->path);
    e.open(QIODevice::WriteOnly);
  }
  {
    TypedFile<Naklad_1> h(ft.nz_a);
    TypedFile<Prihod_2> l(ft.nt_a);
    h.rewrite();
    l.rewrite();
    for (int i = 0; i < kInvoices; ++i) {
      h.append(headerOf(i));
      // Lines must be appended in invoice order, since headerOf works out bp and ep from the
      // invoice number alone.
      for (int k = 0; k < kLines; ++k) l.append(lineOf(i, k));
    }
  }
  fb::ConnectParams p;
  p.path = dir.filePath(QStringLiteral("bench.fdb"));
  p.user = QStringLiteral("MASTER");
  p.forcedWrites = false;  // a scratch database
  SchemaRunner r(p);
  if (!r.createDatabase()) std::fprintf(stderr, "%s\n", qPrintable(r.memo().join('\n')));
  // Set before the data module is made: it is passed no parameters here.
  g.FlagSQL = true;
  g.SQLServerName.clear();
  g.SQLDBName = p.path;
  TDataMod dm;
  dm.TestFormatSQL();
  return p;
}

void BM_MoveDocThroughTransfer(benchmark::State& state) {
  for (auto _ : state) {
    // Declared first, so destroyed last: the data module goes before the folder that holds its
    // database, and the folder before the globals are put back.
    ScopedGlobals keep;
    QTemporaryDir dir;
    prepare(dir);
    TDataMod dm;
    QStringList memo;
    bench::RunTimer t;
    t.start();
    TStoreTransfer(dm, memo).MoveDoc();
    g_moduleMs = t.run();
    // The transfer reports through the memo, so a line in it with this word marks the iteration as
    // failed.
    if (memo.filter(QStringLiteral("Ошибок")).size() > 0) state.SkipWithError("rows failed");
    // Manual time is given in seconds, and the run is in milliseconds.
    state.SetIterationTime(g_moduleMs.ms / 1000);
    AssignFileNames();
  }
  state.counters["invoices"] = kInvoices;
}

void BM_EnginePreparedOneTransaction(benchmark::State& state) {
  for (auto _ : state) {
    ScopedGlobals keep;
    QTemporaryDir dir;
    const fb::ConnectParams p = prepare(dir);
    fb::Connection c;
    c.open(p);
    fb::Transaction tr(c, fb::TransOptions::write());
    fb::Query head(c, &tr), line(c, &tr);
    // The column list and the parameter list grow side by side from one table of columns, so they
    // stay in the same order. A column X adds NZ_X to the first and :_X to the second.
    QString h = QStringLiteral("INSERT INTO NZ ( NZ_ID"), hv = QStringLiteral(" VALUES ( :_ID");
    for (const auto& col : nklColumns()) {
      h += QStringLiteral(", NZ_") + QLatin1String(col.name);
      hv += QStringLiteral(", :_") + QLatin1String(col.name);
    }
    head.setSql(h + QStringLiteral(" )") + hv + QStringLiteral(" )"));
    // The line table's columns take no prefix, unlike the header's.
    QString l = QStringLiteral("INSERT INTO NT ( ID"), lv = QStringLiteral(" VALUES ( :_ID");
    for (const auto& col : tlColumns()) {
      l += QStringLiteral(", ") + QLatin1String(col.name);
      lv += QStringLiteral(", :_") + QLatin1String(col.name);
    }
    line.setSql(l + QStringLiteral(" )") + lv + QStringLiteral(" )"));
    bench::RunTimer t;
    t.start();
    // Opened after the timer starts, so reading the store counts on this side too.
    TypedFile<Naklad_1> hf(fileTable().nz_a);
    TypedFile<Prihod_2> lf(fileTable().nt_a);
    hf.open();
    lf.open();
    for (int i = 0; i < kInvoices; ++i) {
      const Naklad_1 z = hf.read(i);
      head.setInt(QStringLiteral("_ID"), i + 1);
      TDataMod::NklZagToParams(z, head, false);
      head.execute();
      // Starts one past bp: for invoice 1 that is record 20, and 20 records are read.
      for (const Prihod_2& r : lf.readMany(qint64(z.bp()) + 1, kLines)) {
        // Every line of an invoice carries its header's ID, which ties the NT rows to the NZ row.
        line.setInt(QStringLiteral("_ID"), i + 1);
        TDataMod::TlToParams(r, line);
        line.execute();
      }
    }
    // The commit of all 420,000 rows (20,000 headers and 400,000 lines) is part of the timed work.
    tr.commit();
    g_engineMs = t.run();
    state.SetIterationTime(g_engineMs.ms / 1000);
    AssignFileNames();
  }
  state.counters["invoices"] = kInvoices;
}

}  // namespace

// With manual time only the value passed to SetIterationTime counts, which leaves out the building
// of the store and database in prepare.
BENCHMARK(BM_MoveDocThroughTransfer)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePreparedOneTransaction)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runRatioBenchmarks(argc, argv, g_moduleMs, g_engineMs); }
