// Posting sales invoices into stock in SQL mode: 200 invoices of 50 lines
// over 100,000 goods batches through PostDocumentSQL (one no-wait
// transaction per invoice: header re-read, each line's batch found, its
// stock read, written and read back, header rewritten, commit), against the
// engine's own pace: the same statements prepared once, all invoices in one
// transaction. Both on the embedded engine, one new database each.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "base/Globals.h"
#include "db/BazColumns.h"
#include "db/DataMod.h"
#include "db/docs/DocPost.h"
#include "db/Schema.h"
#include "model/goods/BzElem.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

using namespace lmw;

namespace {

// 200 invoices of 50 lines make 10,000 stock movements per pass.
constexpr int kInvoices = 200;
constexpr int kLines = 50;
constexpr int kBatches = 100000;
TimedRun g_moduleMs, g_engineMs;

// Builds both the stored batch and the invoice line for a model, so that the search by line fields
// finds the batch. A field changed for one side only would break that match. Model 7919 gives code
// 17919, price 113.95 and Pst 1039.
Prihod_2 lineOf(int model, double kol) {
  Prihod_2 l;
  l.setNn(10000 + model);
  l.setName(QStringLiteral("Товар номер %1").arg(model));
  l.setKol(kol);
  l.setCen(99.95 + model % 17);
  l.setSum(l.cen());
  l.setCz(80.5);
  l.setCzg(85);
  l.setPst(1000 + model % 40);
  l.setDt_r(440305);
  l.setDt_pr(440305);
  return l;
}

std::vector<Prihod_2> linesOf(int invoice) {
  std::vector<Prihod_2> v;
  // Multiplying by 7919, which shares no factor with 100,000, scatters the lines over the table
  // without repeating a batch: all 10,000 line numbers give different models. Invoice 0 starts
  // with models 0, 7919 and 15838 in quantities 1, 2 and 3; invoice 1 starts at model 95950. The
  // largest product, about 79 million, still fits an int.
  for (int k = 0; k < kLines; ++k) v.push_back(lineOf((invoice * kLines + k) * 7919 % kBatches, 1 + k % 3));
  return v;
}

// Used both to save an invoice and to post it, so the two headers agree; numbers run from 1 to
// 200.
Naklad_1 storedHeader(int i) {
  Naklad_1 z;
  z.setN(i + 1);
  z.setKod(2001);
  z.setH(1);
  z.setD(5);
  z.setM(3);
  z.setG(24);
  z.setF2(true);
  return z;
}

// A new database with the batches and the saved, unposted invoices.
fb::ConnectParams prepare(QTemporaryDir& dir) {
  fb::prepareEmbeddedEngine(QDir::tempPath() + QStringLiteral("/lmw-fb-lock-bench"));
  fb::ConnectParams p;
  p.path = dir.filePath(QStringLiteral("bench.fdb"));
  p.user = QStringLiteral("MASTER");
  p.forcedWrites = false;  // a scratch database
  SchemaRunner r(p);
  if (!r.createDatabase()) std::fprintf(stderr, "%s\n", qPrintable(r.memo().join('\n')));
  // The data module below takes its database from these globals, so they are set before it is
  // used. The callers hold a ScopedGlobals around this call.
  globals().FlagSQL = true;
  globals().SQLServerName.clear();
  globals().SQLDBName = p.path;
  {
    fb::Connection c;
    c.open(p);
    fb::Transaction t(c, fb::TransOptions::write());
    fb::Query q(c, &t);
    q.setSql(batchInsertText(QStringLiteral("BAZA")));
    for (int m = 0; m < kBatches; ++m) {
      q.setInt(QStringLiteral("_ID"), m + 1);
      // The batch comes from the same lineOf as the invoice lines, with quantity 0, and gets id m
      // + 1, so ids run from 1 to 100000.
      TDataMod::BazToParams(TBzElem::Create03(lineOf(m, 0)).b, q);
      q.execute();
    }
    fb::Query g(c, &t);
    // The ids above were given by hand, so the generator is moved past them; otherwise a batch
    // numbered by it later could repeat an existing id.
    g.setSql(QStringLiteral("SET GENERATOR BAZA_GEN TO %1").arg(kBatches + 1));
    g.execute();
    t.commit();
  }
  TDataMod dm;
  dm.TestFormatSQL();
  for (int i = 0; i < kInvoices; ++i) {
    Naklad_1 z = storedHeader(i);
    if (dm.SaveNewNkl(z, linesOf(i)) <= 0) std::fprintf(stderr, "save failed\n");
  }
  return p;
}

void BM_PostThroughDataModule(benchmark::State& state) {
  for (auto _ : state) {
    ScopedGlobals keep;
    // Posting changes the stock and marks the invoices, so each pass needs its own database.
    // Locals are destroyed in reverse order: the module goes before the folder that holds its
    // database file.
    QTemporaryDir dir;
    prepare(dir);
    TDataMod dm;
    bench::RunTimer t;
    t.start();
    for (int i = 0; i < kInvoices; ++i) {
      Naklad_1 z = storedHeader(i);
      // Both sides build their lines inside the timing, so this cost weighs on each alike.
      const auto lines = linesOf(i);
      const DocPostResult r = PostDocumentSQL(dm, DocPostKind::Nkl, z, true, [&](TDataMod& d, QStringList&) {
        // A sale takes goods out, hence the minus: a line of 3 moves the stock by -3.
        for (const Prihod_2& l : lines) MoveLineStock(d, l, 1, -l.kol());
      });
      if (r.status != DocPostResult::Posted) state.SkipWithError("posting failed");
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
    const fb::ConnectParams p = prepare(dir);
    fb::Connection c;
    c.open(p);
    fb::Transaction tr(c, fb::TransOptions{fb::TransOptions::Isolation::Snapshot, false, false, false, false});
    // Started before the timer, while the single commit for all invoices falls inside it.
    tr.start();
    // Each statement is set once and then run again with new parameters; separate queries let one
    // keep its parameters while another runs.
    fb::Query head(c, &tr), search(c, &tr), kol(c, &tr), put(c, &tr), upd(c, &tr);
    head.setSql(QStringLiteral("SELECT * FROM NZ z WHERE (z.NZ_N = :_N)"));
    search.setSql(batchSearchText());
    kol.setSql(QStringLiteral("SELECT KCC_KOL AS KOL FROM KCC WHERE (KCC_ID = :_ID)AND(KCC_H = :_H)"));
    put.setSql(QStringLiteral("UPDATE OR INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL, KCC_R_KOL) VALUES (:_ID, :_H, "
                              ":_KOL, 0) MATCHING (KCC_ID, KCC_H)"));
    upd.setSql(QStringLiteral("UPDATE NZ SET NZ_F1 = 1, NZ_LASTWORK = :_W WHERE (NZ_N = :_N)"));
    const auto readKol = [&](int64_t id) {
      kol.setInt(QStringLiteral("_ID"), id);
      kol.setInt(QStringLiteral("_H"), 1);
      kol.open();
      // A batch without a stock row counts as zero. The UPDATE OR INSERT then creates the row, so
      // a first sale of 2 leaves -2.
      const double v = kol.eof() ? 0 : kol.asDouble(QStringLiteral("KOL"));
      kol.close(false);
      return v;
    };
    bench::RunTimer t;
    t.start();
    for (int i = 0; i < kInvoices; ++i) {
      head.setInt(QStringLiteral("_N"), i + 1);
      head.open();
      const Naklad_1 z = TDataMod::FieldsToZagNkl(head);
      head.close(false);
      for (const Prihod_2& l : linesOf(i)) {
        TDataMod::TlToParamsKey(l, search);
        search.open();
        int64_t id = -1;
        // The cursor is read to its end, and the last row found gives the id.
        for (; !search.eof(); search.next()) id = search.asInt64(QStringLiteral("BAZA_ID"));
        search.close(false);
        put.setInt(QStringLiteral("_ID"), id);
        put.setInt(QStringLiteral("_H"), 1);
        // The old stock is read before the write is executed, and readKol closes its cursor before
        // returning.
        put.setDouble(QStringLiteral("_KOL"), readKol(id) - l.kol());
        put.execute();
        // The result is dropped on purpose: this is the read-back after the write, which a
        // transaction sees even before its commit.
        readKol(id);
      }
      // Uses the header fetched before the lines, so the counter goes up by one from its stored
      // value.
      upd.setInt(QStringLiteral("_W"), z.LastWork() + 1);
      upd.setInt(QStringLiteral("_N"), i + 1);
      upd.execute();
    }
    tr.commit();
    g_engineMs = t.run();
    state.SetIterationTime(g_engineMs.ms / 1000);
  }
  state.counters["invoices"] = kInvoices;
}

}  // namespace

BENCHMARK(BM_PostThroughDataModule)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePreparedOneTransaction)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runRatioBenchmarks(argc, argv, g_moduleMs, g_engineMs); }
