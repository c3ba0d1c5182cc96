// The shop-chain post: a shop's stock on the server (10,000 rows from a
// loopback server) compared with account 2's stock in the family store
// (10,000 goods) and the report written, against, in the same run, the
// least the path must do: reading raw the goods files (it reads them whole,
// through its read windows), fetching the same reply from the same loopback
// server by one plain HTTP GET (the request cannot be left out: the reply
// is only had from the server) and writing raw the report's bytes; then
// against the same without the round trip, the reply's bytes read from a
// file.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "../tests/support/HttpLoopback.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "WrittenFiles.h"
#include "base/text/CodePage.h"
#include "clients/KlientDir.h"
#include "exchange/web/post/HubOst.h"
#include "exchange/web/post/ServicePost.h"

using namespace lmw;

namespace {

// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_path, g_raw, g_fetched;
size_t g_rows = 0;
QByteArray g_report;  // the report file the path wrote, for the raw write
std::unique_ptr<test::LoopbackHttp> g_hub;  // the server both the path and the raw fetch ask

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
    g_hub = std::make_unique<test::LoopbackHttp>(std::vector<test::HttpReply>{{200, serverReply()}});
    return true;
  }();
  (void)once;
}

// One plain HTTP GET of the server's reply on a connection of its own, the
// whole answer read into buf; the body's length, or -1.
qint64 fetchRaw(int port, bench::PageBuffer& buf) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const QByteArray ask = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                         "\r\nConnection: close\r\n\r\n";
  size_t got = 0;
  bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 &&
            ::send(s, ask.constData(), size_t(ask.size()), 0) == ask.size();
  while (ok && got < buf.size()) {
    const ssize_t r = ::recv(s, buf.data() + got, buf.size() - got, 0);
    if (r < 0) ok = false;
    if (r <= 0) break;
    got += size_t(r);
  }
  ::close(s);
  const char* end = ok ? static_cast<const char*>(::memmem(buf.data(), got, "\r\n\r\n", 4)) : nullptr;
  return end ? qint64(buf.data() + got - end - 4) : -1;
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

void BM_RawReadFetchWrite(benchmark::State& state) {
  setUp();
  const std::vector<QString> files = bench::goodsFiles();
  const QByteArray out = QFile::encodeName(bench::familyStore().root() + QStringLiteral("/raw-report.txt"));
  const qint64 body = serverReply().size();
  bench::PageBuffer buf(size_t(body) + (64 << 10));
  bool same = true;
  bench::timedLoop(state, g_fetched, [&] {
    benchmark::DoNotOptimize(bench::readFilesRaw(files));
    same = same && fetchRaw(g_hub->port(), buf) == body;
    benchmark::DoNotOptimize(bench::writeFileRaw(out, g_report));
  });
  if (!same) state.SkipWithError("the raw fetch did not get the server's reply whole");
}

void BM_CompareShopStock(benchmark::State& state) {
  setUp();
  globals().DiscountServer = g_hub->host();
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

BENCHMARK(BM_CompareShopStock)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadSameBytes)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadFetchWrite)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("post: a shop's server stock against its account", bench::medianRun(g_path),
                 bench::medianRun(g_fetched), {}, "program", "raw read, fetch and write");
  printRatioLine("post against the reply read from a file, no round trip", bench::medianRun(g_path),
                 bench::medianRun(g_raw), {}, "program", "raw read and write");
  g_hub.reset();
  return 0;
}
