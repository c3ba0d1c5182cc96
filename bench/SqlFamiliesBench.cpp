// The families kept in the database only, on the family store moved into
// the embedded engine as the database service moves a data folder (10,000
// goods, 28,900 invoices of ten lines): the direct-orders portal's base
// price list (every goods item on the portal) as its JSON data set, the routes' client base analysis by
// team over the first quarter, and the information server's stock file
// (price.zz) of every batch by account, the distribution's stock of every
// batch by account and the stock analysis. Each against its own queries fetched bare
// in the same run (the engine's pace: what the family cannot do faster).
#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "BenchSqlDb.h"
#include "FamilyStore.h"
#include "clients/KlientDir.h"
#include "db/dm/Goods.h"
#include "db/dm/SalesForce.h"
#include "db/dm/Trade.h"
#include "exchange/handhelds/routes/ClientBaseAnalysis.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/cloud/CloudStorage.h"
#include "reports/stock/OstSh.h"
#include "reports/stock/ScanOst.h"

using namespace lmw;

namespace {

TimedRun g_portal, g_portalRaw, g_routes, g_routesRaw, g_cloud, g_cloudRaw, g_ostSh, g_scanOst;
fb::ConnectParams g_params;

void setUp() {
  static const bool once = [] {
    bench::familyStore();
    // The other documents' files, empty: the move reads every one.
    const FileTable& ft = fileTable();
    for (const StoreFile* f : {&ft.az_a, &ft.at_a, &ft.vz_a, &ft.vt_a, &ft.wz_a, &ft.wt_a, &ft.pz_arh, &ft.pt_arh,
                               &ft.wz_norm, &ft.wt_norm, &ft.nz_food, &ft.nt_food, &ft.nz_it, &ft.nt_it})
      if (!QFile::exists(f->path)) fs::RecordFile(f->path, 1).rewrite();
    const fb::ConnectParams p = g_params = bench::sqlBenchDbOfStore(bench::familyStore().root() + QStringLiteral("/family.fdb"));
    // Every goods item offered on the portal under its own name and group.
    fb::Connection c;
    c.open(p);
    fb::Transaction t(c, fb::TransOptions::write());
    fb::Query q(c, &t);
    q.setSql(QStringLiteral("INSERT INTO SI_GOODS (CODE, NAME, GRCODE, FLAGUSE) "
                            "SELECT BAZA_MODEL, MAX(BAZA_NAME), MAX(BAZA_S), 1 FROM BAZA GROUP BY BAZA_MODEL"));
    q.execute();
    t.commit();
    KlientDir().Init();
    return true;
  }();
  (void)once;
}

// Every row of the query fetched and nothing read from it.
TimedRun bare(fb::Query* q) {
  bench::RunTimer t;
  int64_t rows = 0;
  if (q) {
    for (q->open(); !q->eof(); q->next()) ++rows;
    q->close();
  }
  benchmark::DoNotOptimize(rows);
  return t.run();
}

void BM_PortalPriceBare(benchmark::State& state) {
  setUp();
  for (auto _ : state) {
    g_portalRaw = bare(DataModTrade().SelectSIPrice(0));
    state.SetIterationTime(g_portalRaw.ms / 1000);
  }
}
void BM_PortalPriceDataSet(benchmark::State& state) {
  setUp();
  QByteArray json;
  bench::timedLoop(state, g_portal, [&] { web::webStorage().PortalDataSet(web::PortalSet::Price, json); });
  state.counters["bytes"] = double(json.size());
}

reps::AkbFilter quarter() {
  reps::AkbFilter f;
  f.from = fromQDate(QDate(2024, 1, 1));
  f.to = fromQDate(QDate(2024, 3, 31));
  return f;
}
void BM_RoutesBare(benchmark::State& state) {
  setUp();
  const reps::AkbFilter f = quarter();
  TDmSalesForce& dm = DataModSalesForce();
  for (auto _ : state) {
    g_routesRaw = bare(dm.SelectListTTPlus(f.type, f.district, f.day));
    g_routesRaw += bare(dm.SelectSaleTT(f.from, f.to));
    state.SetIterationTime(g_routesRaw.ms / 1000);
  }
}
void BM_RoutesClientBase(benchmark::State& state) {
  setUp();
  const reps::AkbFilter f = quarter();
  bench::timedLoop(state, g_routes, [&] {
    reps::ClientBaseAnalysis a;
    a.BuildTeams(f);
  });
}

// The batches and every stock row, fetched bare on a connection of its own.
void BM_CloudPriceBare(benchmark::State& state) {
  setUp();
  fb::Connection c;
  c.open(g_params);
  for (auto _ : state) {
    g_cloudRaw = bare(DataModGoods().SelectBazaFromRep());
    fb::Transaction tr(c, fb::TransOptions::read());
    fb::Query q(c, &tr);
    q.setSql(QStringLiteral("SELECT KCC_ID, KCC_H, KCC_KOL FROM KCC"));
    g_cloudRaw += bare(&q);
    state.SetIterationTime(g_cloudRaw.ms / 1000);
  }
}
void BM_CloudPriceZz(benchmark::State& state) {
  setUp();
  web::AccountNames101 names;
  for (size_t i = 0; i < names.size(); ++i) names[i] = QStringLiteral("Склад %1").arg(i);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("price.zz"));
  bench::timedLoop(state, g_cloud, [&] { web::cloudStorage().WritePriceZz(path, names); });
  state.counters["bytes"] = double(QFile(path).size());
  if (bench::digestOn()) {
    bench::Digest d;
    d.file(path);
    d.print("cloud: price.zz");
  }
}

// The distribution over accounts' stock pass: every batch's stock by
// account, against the same bare fetch as the stock file.
void BM_OstShStock(benchmark::State& state) {
  setUp();
  reports::OstShPasses p;
  bench::Digest d;
  int64_t rows = 0;
  bench::timedLoop(state, g_ostSh, [&] {
    d.reset();
    rows = 0;
    p.stock(true, [&](const QString& t, const Baz& b, int a, double kol) {
      ++rows;
      if (!bench::digestOn()) return;
      d.add(t);
      d.add(b.model());
      d.add(int64_t(a));
      d.add(kol);
    });
  });
  state.counters["rows"] = double(rows);
  if (bench::digestOn()) d.print("distribution: stock by account");
}
// The stock analysis, whole: its stock pass, the receipts' and transfers'
// lines.
void BM_ScanOstSql(benchmark::State& state) {
  setUp();
  reports::ShNames names;
  for (int a = 0; a <= 100; ++a) names[size_t(a)] = QStringLiteral("Счет %1").arg(a % 60);
  reports::TRepScanOst v;
  bench::timedLoop(state, g_scanOst, [&] {
    v.ShName = names;
    v.SelDat = 45366;
    v.Work(true);
  });
  state.counters["rows"] = double(v.RowCount());
  if (bench::digestOn()) {
    bench::Digest d;
    for (int r = 0; r < v.RowCount(); ++r)
      for (int c = 0; c < v.ColCount(); ++c) d.add(v.AsString(c, r));
    d.print("stock analysis: grid");
  }
}

}  // namespace

BENCHMARK(BM_PortalPriceBare)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortalPriceDataSet)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutesBare)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutesClientBase)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloudPriceBare)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloudPriceZz)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OstShStock)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanOstSql)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("portal: the base price list's data set", g_portal, g_portalRaw, {}, "program", "bare fetch");
  printRatioLine("routes: the client base by team, a quarter", g_routes, g_routesRaw, {}, "program", "bare fetch");
  printRatioLine("cloud: the information server's stock file", g_cloud, g_cloudRaw, {}, "program", "bare fetch");
  printRatioLine("distribution: the stock of every batch by account", g_ostSh, g_cloudRaw, {}, "program", "bare fetch");
  printRatioLine("stock analysis, whole, against the stock's fetch", g_scanOst, g_cloudRaw, {}, "program", "bare fetch");
  return 0;
}
