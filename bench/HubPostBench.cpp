// The shop-chain post: a shop's stock on the server (10,000 rows from a
// loopback server) compared with account 2's stock in the family store
// (10,000 goods) and the report written, against, in the same run, reading
// raw the goods files and as many bytes as the server's reply and writing raw
// the report's bytes (what the path reads and writes).
#include <benchmark/benchmark.h>

#include <QFile>

#include "../tests/support/HttpLoopback.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "WrittenFiles.h"
#include "base/CodePage.h"
#include "clients/KlientDir.h"
#include "exchange/web/post/HubOst.h"
#include "exchange/web/post/ServicePost.h"

using namespace lmw;

namespace {

TimedRun g_path, g_raw;
size_t g_rows = 0;
QByteArray g_report;  // the report file the path wrote, for the raw write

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
  const QByteArray out = QFile::encodeName(bench::familyStore().root() + QStringLiteral("/raw-report.txt"));
  bench::timedLoop(state, g_raw, [&] {
    benchmark::DoNotOptimize(bench::readFilesRaw(files));
    benchmark::DoNotOptimize(bench::writeFileRaw(out, g_report));
  });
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
  QFile f(report);
  f.open(QIODevice::ReadOnly);
  g_report = f.readAll();
  state.counters["bytes"] = double(g_report.size());
  // The report's first line holds the clock's time: the digest skips it.
  bench::Digest d;
  d.add(g_report.mid(g_report.indexOf('\n')));
  d.print("post: the comparison's report");
}

}  // namespace

BENCHMARK(BM_CompareShopStock)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadSameBytes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("post: a shop's server stock against its account", g_path, g_raw, {}, "program",
                 "raw read and write");
  return 0;
}
