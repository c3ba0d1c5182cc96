// The shop-chain post: a shop's stock on the server (10,000 rows from a
// loopback server) compared with account 2's stock in the family store
// (10,000 goods) and the report written, against reading raw in the same
// run the goods files and as many bytes as the server's reply.
#include <benchmark/benchmark.h>

#include <QFile>

#include "../tests/support/HttpLoopback.h"
#include "FamilyStore.h"
#include "base/CodePage.h"
#include "clients/KlientDir.h"
#include "exchange/web/post/HubOst.h"
#include "exchange/web/post/ServicePost.h"

using namespace lmw;

namespace {

TimedRun g_path, g_raw;
size_t g_rows = 0;

QByteArray serverReply() {
  QString x = QStringLiteral("<xml>");
  for (int n = 0; n < bench::kFamilyGoods; ++n)
    x += QStringLiteral("<row><name>Товар %1</name><kol>%2</kol><cen>%3</cen></row>")
             .arg(n)
             .arg(n % 7 == 0 ? 4 : 5)
             .arg(12 + n % 9);
  return cp::toCp1251(x + QStringLiteral("</xml>"));
}

void setUp() {
  static const bool once = [] {
    bench::familyStore();
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    Pk shop = f.read(2);
    shop.setKod(2);
    shop.setName(QStringLiteral("Магазин"));
    shop.setOkkod01(QStringLiteral(" М01 "));
    f.write(2, shop);
    f.close();
    KlientDir().Init();
    Globals& g = globals();
    g.DiscountShopCode = QStringLiteral("М01");
    g.DiscountRoot = false;
    g.UseServerR = false;
    QFile r(bench::familyStore().root() + QStringLiteral("/reply.xml"));
    r.open(QIODevice::WriteOnly | QIODevice::Truncate);
    r.write(serverReply());
    return true;
  }();
  (void)once;
}

void BM_RawReadSameBytes(benchmark::State& state) {
  setUp();
  std::vector<QString> files = bench::goodsFiles();
  files.push_back(bench::familyStore().root() + QStringLiteral("/reply.xml"));
  bench::rawReadLoop(state, files, g_raw);
}

void BM_CompareShopStock(benchmark::State& state) {
  setUp();
  test::LoopbackHttp hub({{200, serverReply()}});
  globals().DiscountServer = hub.host();
  const QString report = web::THubOst::ReportFile(QStringLiteral("FormWorkHubServer"));
  bench::timedLoop(state, g_path, [&] {
    web::ServicePost post;
    web::THubOst ost(post, [](const QString&) {});
    g_rows = ost.CompareOst(2, false, true, report).rows.size();
  });
  state.counters["rows"] = double(g_rows);
}

}  // namespace

BENCHMARK(BM_RawReadSameBytes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareShopStock)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("post: a shop's server stock against its account", g_path, g_raw);
  return 0;
}
