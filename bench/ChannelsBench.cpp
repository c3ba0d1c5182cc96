// The handhelds' channels: the stock list of account 1 over the family
// store's 10,000 goods (with 1,000 substitutes named in replace_viro.ini)
// written as the handhelds' price file into both of a profile's folders,
// against, in the same run, reading raw baza.dat, b_kcc.dat and the ini file
// and writing raw the two files' bytes (what the path reads and writes).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "BenchRatio.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "exchange/handhelds/channels/AutoOst.h"

using namespace lmw;

namespace {

// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_path, g_raw;
QByteArray g_made;  // the price file the path wrote, for the raw write

QString dir(const char* name) { return bench::familyStore().root() + QLatin1Char('/') + QLatin1String(name); }
QString iniPath() { return globals().DirCommon + QStringLiteral("/replace_viro.ini"); }

void setUp() {
  static const bool once = [] {
    bench::familyStore();
    QByteArray ini = "[Viro]\r\n";
    for (int i = 0; i < 1000; ++i) ini += QByteArray::number(2 + i * 10) + '=' + QByteArray::number(3 + i * 10) + "\r\n";
    QFile f(iniPath());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(ini);
    QDir().mkpath(dir("NewOst1"));
    QDir().mkpath(dir("NewOst2"));
    return true;
  }();
  (void)once;
}

void BM_RawReadSameFiles(benchmark::State& state) {
  setUp();
  std::vector<QString> files = bench::goodsFiles();
  files.push_back(iniPath());
  const QByteArray out[] = {QFile::encodeName(dir("raw1.zz")), QFile::encodeName(dir("raw2.zz"))};
  bench::timedLoop(state, g_raw, [&] {
    benchmark::DoNotOptimize(bench::readFilesRaw(files));
    for (const QByteArray& path : out) {
      const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      benchmark::DoNotOptimize(::write(fd, g_made.constData(), size_t(g_made.size())));
      ::close(fd);
    }
  });
}

void BM_StockPriceFile(benchmark::State& state) {
  setUp();
  size_t rows = 0;
  bench::timedLoop(state, g_path, [&] {
    // A run object of its own each run, as the unattended job makes it: its
    // reading of the substitutes file is the run's, as in the baseline.
    reps::TAutoOst core;
    const reps::OstList& l = core.BuildOstList(1, {});
    core.RunPrice(dir("NewOst1"), dir("NewOst2"), l, 1);
    rows = l.size();
  });
  state.counters["rows"] = double(rows);
  QFile f(dir("NewOst1") + QStringLiteral("/price.zz"));
  f.open(QIODevice::ReadOnly);
  g_made = f.readAll();
  state.counters["bytes"] = double(g_made.size());
  bench::Digest d;
  d.add(g_made);
  d.file(dir("NewOst2") + QStringLiteral("/prc.zz"));
  d.print("channels: the two price files");
}

}  // namespace

BENCHMARK(BM_StockPriceFile)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("channels: account 1's stock as the handhelds' price file", bench::medianRun(g_path),
                 bench::medianRun(g_raw), {}, "program", "raw read and write");
  return 0;
}
