// Rebuilding the daily goods turnover in SQL mode: a year of 300,000
// document lines (sales, receipts and transfers over 2,000 models and two
// accounts) through RebuildTovOborot (delete, four grouped reads, one
// upsert per model, day and account, one commit), against the engine's own
// pace for the same work: in one transaction the same delete, the same four
// grouped reads fetched bare, and the same upserts, computed beforehand, by
// one prepared statement a column. Both on one embedded database made for
// the run.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "BenchSqlDb.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/Schema.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

using namespace lmw;

namespace {

constexpr int kLines = 300000;
constexpr int kPerDoc = 30;
constexpr int kModels = 2000;
TimedRun g_moduleMs, g_engineMs, g_upsertsMs;

// (day, account, model) -> quantities in the four columns.
using Key = std::tuple<int, int, int>;
std::map<Key, std::array<double, 4>> g_rows;

std::unique_ptr<QTemporaryDir> g_dir;
fb::ConnectParams g_params;

void prepare() {
  if (g_dir) return;
  g_dir = std::make_unique<QTemporaryDir>();
  g_params = bench::createSqlBenchDb(g_dir->filePath(QStringLiteral("bench.fdb")));
  {
    TDataMod dm;
    dm.TestFormatSQL();
  }
  fb::Connection c;
  c.open(g_params);
  fb::Transaction t(c, fb::TransOptions::write());
  const char* heads[] = {"NZ (NZ_ID, NZ_N, NZ_DAT, NZ_F1, NZ_F2, NZ_H)", "PZ (PZ_ID, PZ_N, PZ_DAT, PZ_F1, PZ_F2, PZ_H)",
                         "VZ (VZ_ID, VZ_N, VZ_DAT, VZ_F1, VZ_F2, VZ_HI, VZ_HP)"};
  const char* lines[] = {"NT", "PT", "VT"};
  std::unique_ptr<fb::Query> hq[3], lq[3];
  for (int k = 0; k < 3; ++k) {
    hq[k] = std::make_unique<fb::Query>(c, &t);
    lq[k] = std::make_unique<fb::Query>(c, &t);
    hq[k]->setSql(QStringLiteral("INSERT INTO %1 VALUES (:ID, :ID, :DAT, 1, 1, :SH%2)")
                      .arg(QLatin1String(heads[k]), k == 2 ? QStringLiteral(", :SH2") : QString()));
    lq[k]->setSql(QStringLiteral("INSERT INTO %1 (ID, NN, KOL) VALUES (:ID, :NN, :KOL)").arg(QLatin1String(lines[k])));
  }
  const QDate d0(2025, 1, 1);
  uint32_t seed = 7;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int doc = 0; doc < kLines / kPerDoc; ++doc) {
    const int kind = doc % 3, day = static_cast<int>(rnd(365)), sh = static_cast<int>(rnd(2));
    const TDateTime dat = fromQDate(d0.addDays(day));
    fb::Query& h = *hq[kind];
    h.setInt(QStringLiteral("ID"), doc + 1);
    h.setDate(QStringLiteral("DAT"), dat);
    h.setInt(QStringLiteral("SH"), sh);
    if (kind == 2) h.setInt(QStringLiteral("SH2"), 1 - sh);
    h.execute();
    for (int i = 0; i < kPerDoc; ++i) {
      const int nn = static_cast<int>(rnd(kModels));
      const double kol = 1 + rnd(10);
      fb::Query& l = *lq[kind];
      l.setInt(QStringLiteral("ID"), doc + 1);
      l.setInt(QStringLiteral("NN"), nn);
      l.setDouble(QStringLiteral("KOL"), kol);
      l.execute();
      // Columns: 0 plus, 1 minus, 2 plus by transfer, 3 minus by transfer.
      if (kind == 0) g_rows[{day, sh, nn}][1] += kol;
      if (kind == 1) g_rows[{day, sh, nn}][0] += kol;
      if (kind == 2) {
        g_rows[{day, 1 - sh, nn}][2] += kol;
        g_rows[{day, sh, nn}][3] += kol;
      }
    }
  }
  t.commit();
  // The table as a rebuild meets it: holding the rows of the last rebuild,
  // which both sides delete first.
  fb::Transaction f(c, fb::TransOptions::write());
  fb::Query ins(c, &f);
  ins.setSql(QStringLiteral("INSERT INTO TOV_OBOROT (DAT, SH, NN, KOL_PLUS, KOL_MINUS, KOL_PLUS_V, KOL_MINUS_V) "
                            "VALUES (:DAT, :SH, :NN, :P, :M, :PV, :MV)"));
  for (const auto& [key, q] : g_rows) {
    ins.setDate(QStringLiteral("DAT"), fromQDate(d0.addDays(std::get<0>(key))));
    ins.setInt(QStringLiteral("SH"), std::get<1>(key));
    ins.setInt(QStringLiteral("NN"), std::get<2>(key));
    ins.setDouble(QStringLiteral("P"), q[0]);
    ins.setDouble(QStringLiteral("M"), q[1]);
    ins.setDouble(QStringLiteral("PV"), q[2]);
    ins.setDouble(QStringLiteral("MV"), q[3]);
    ins.execute();
  }
  f.commit();
}

void BM_RebuildThroughDataModule(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    TDataMod dm;
    bench::RunTimer t;
    t.start();
    if (!dm.RebuildTovOborot(0, 0, false)) state.SkipWithError("rebuild failed");
    g_moduleMs = t.run();
    state.SetIterationTime(g_moduleMs.ms / 1000);
  }
  state.counters["rows"] = static_cast<double>(g_rows.size());
}

void BM_EnginePreparedOneTransaction(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    fb::Connection c;
    c.open(g_params);
    fb::Transaction tr(c, fb::TransOptions::write());
    fb::Query del(c, &tr);
    del.setSql(QStringLiteral("DELETE FROM TOV_OBOROT"));
    // The rebuild's reads: each kind's lines summed by model, day and account.
    const char* reads[][4] = {{"NZ", "NT", "NZ_DAT", "NZ_H"},
                              {"PZ", "PT", "PZ_DAT", "PZ_H"},
                              {"VZ", "VT", "VZ_DAT", "VZ_HP"},
                              {"VZ", "VT", "VZ_DAT", "VZ_HI"}};
    std::unique_ptr<fb::Query> sel[4];
    for (int k = 0; k < 4; ++k) {
      const auto [z, l, dat, sh] = std::tuple(reads[k][0], reads[k][1], reads[k][2], reads[k][3]);
      sel[k] = std::make_unique<fb::Query>(c, &tr);
      sel[k]->setSql(QStringLiteral("SELECT t.NN, z.%1 AS DAT, z.%2 AS SH, SUM(CAST(t.KOL AS DOUBLE PRECISION)) AS ITKOL "
                                    "FROM %3 z, %4 t WHERE ((z.%3_ID = t.ID)AND(z.%3_F1 = 1)AND(z.%3_N > 0)) "
                                    "GROUP BY t.NN, z.%1, z.%2")
                         .arg(QLatin1String(dat), QLatin1String(sh), QLatin1String(z), QLatin1String(l)));
    }
    const char* cols[] = {"KOL_PLUS", "KOL_MINUS", "KOL_PLUS_V", "KOL_MINUS_V"};
    std::unique_ptr<fb::Query> up[4];
    for (int k = 0; k < 4; ++k) {
      up[k] = std::make_unique<fb::Query>(c, &tr);
      up[k]->setSql(QStringLiteral("UPDATE OR INSERT INTO TOV_OBOROT (DAT, SH, NN, %1) VALUES (:DAT, :SH, :NN, :KOL) "
                                   "MATCHING (DAT, SH, NN)")
                        .arg(QLatin1String(cols[k])));
    }
    const QDate d0(2025, 1, 1);
    bench::RunTimer t;
    t.start();
    del.execute();
    int64_t read = 0;
    for (auto& q : sel) {
      for (q->open(); !q->eof(); q->next()) ++read;
      q->close();
    }
    benchmark::DoNotOptimize(read);
    bench::RunTimer u;
    u.start();
    // The same order as the rebuild: every sales row, then receipts, then
    // the two transfer columns.
    for (int k : {1, 0, 2, 3}) {
      for (const auto& [key, q] : g_rows) {
        if (q[k] == 0) continue;
        fb::Query& u = *up[k];
        u.setDate(QStringLiteral("DAT"), fromQDate(d0.addDays(std::get<0>(key))));
        u.setInt(QStringLiteral("SH"), std::get<1>(key));
        u.setInt(QStringLiteral("NN"), std::get<2>(key));
        u.setDouble(QStringLiteral("KOL"), q[k]);
        u.execute();
      }
    }
    g_upsertsMs = u.run();
    tr.commit();
    g_engineMs = t.run();
    state.SetIterationTime(g_engineMs.ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_EnginePreparedOneTransaction)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildThroughDataModule)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine(nullptr, g_moduleMs, g_engineMs, {}, "data module", "engine");
  printRatioLine("against the upserts alone", g_moduleMs, g_upsertsMs, {}, "data module", "engine's upserts");
  return 0;
}
