// The stock list's post-processing on 20,000 rows with many equal codes,
// names and groups (merge, filters, group and name sorting, group headings),
// against reading and writing the same work file raw in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "base/Globals.h"
#include "goods/price/PriceBuild.h"
#include "store/NamedLists.h"

using namespace lmw;

namespace {

constexpr int kRows = 20000;
// The median run of the timed part of each side, for the ratio line: each
// run writes the work file anew, and one run in a few can take several
// times the others.
TimedRun g_workMs, g_rawMs;

struct Work {
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/lmw-workplist-XXXXXX")};  // not the shared disk: its writeback is other programs' too
  std::vector<TListPrice> rows;
  Work() {
    globals().DirTemp = tmp.path();
    for (int i = 1; i <= 200; ++i) namedLists().GrupNamesLong[static_cast<size_t>(i - 1)].setNom(i);
    rows.resize(kRows);
    for (int i = 0; i < kRows; ++i) {
      TListPrice& r = rows[static_cast<size_t>(i)];
      r.setModel(1000 + (i * 7919) % 6000);  // about three batches a code
      r.setKol(1 + i % 5);
      r.setK(1, r.kol());
      r.setP_c(10 + (i % 3));
      r.setS(static_cast<uint8_t>(1 + (i * 31) % 40));
      r.setSek(static_cast<uint8_t>(i % 3));
      r.setName(QStringLiteral("Товар %1").arg((i * 7919) % 6000 / 3));  // equal names across codes
      r.setDt_lp(260101 + i % 2);
    }
  }
};

Work& work() {
  static Work w;
  return w;
}

void BM_WorkPList(benchmark::State& state) {
  Work& w = work();
  goods::TPriceBuild p;
  p.zm.GItog = 1;
  p.zm.FGrName = true;
  p.zm.FSortS = true;
  p.zm.DivSek = true;
  p.conds.EdKMin = "0";
  // The window's first post-processing, untimed: the loop times the ones
  // after it, as the window runs them again.
  p.WriteList(w.rows);
  p.WorkPListFile();
  std::vector<TimedRun> runs;
  for (auto _ : state) {
    state.PauseTiming();
    p.WriteList(w.rows);
    state.ResumeTiming();
    const bench::RunTimer t;
    p.WorkPListFile();
    runs.push_back(t.run());
  }
  g_workMs = bench::medianRun(runs);
  bench::Digest d;
  d.file(p.ListFileName());
  d.print("work list: the list file after its post-processing");
}

void BM_RawReadWriteWorkFile(benchmark::State& state) {
  Work& w = work();
  goods::TPriceBuild p;
  const QByteArray path = QFile::encodeName(p.ListFileName());
  const size_t bytes = w.rows.size() * TListPrice::kSize;
  bench::PageBuffer buf(bytes);
  std::vector<TimedRun> runs;
  for (auto _ : state) {
    state.PauseTiming();
    p.WriteList(w.rows);
    state.ResumeTiming();
    const bench::RunTimer t;
    int fd = ::open(path.constData(), O_RDONLY);
    size_t got = 0;
    ssize_t r;
    while (got < bytes && (r = ::read(fd, buf.data() + got, bytes - got)) > 0) got += static_cast<size_t>(r);
    ::close(fd);
    fd = ::open(path.constData(), O_WRONLY | O_TRUNC);
    benchmark::DoNotOptimize(::write(fd, buf.data(), got));
    ::close(fd);
    runs.push_back(t.run());
  }
  g_rawMs = bench::medianRun(runs);
}

BENCHMARK(BM_RawReadWriteWorkFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkPList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  work();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine(nullptr, g_workMs, g_rawMs, RatioAim{2.6, 3}, "program", "raw read and write");
  return 0;
}
