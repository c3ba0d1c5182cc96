// The seven-file walk of the goods attribute editors: 1,000,000 document
// lines (and the production acts and opening cards) against a grid of 50,000
// goods rows, each record looked up by its goods code through the index that
// keeps the last row of a code (unit barcodes) or the first (units), against
// a raw read and rewrite of the same files' bytes in the same run. The store
// lies in /dev/shm when there is one and is removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "BenchRatio.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "goods/editors/BarCodes.h"
#include "goods/editors/CodesUnits.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

constexpr int kRows = 50000;
constexpr int kLines = 1000000;

struct Store {
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/attrwalk-XXXXXX")};
  TStGCollect grid;
  std::vector<QString> files;
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    QDir().mkpath(tmp.path() + "/dat");
    AssignFileNames();
    for (int i = 0; i < kRows; ++i) {
      Baz b;
      b.setModel(1001 + i);
      b.setName6(QStringLiteral("46%1").arg(i, 11, 10, QLatin1Char('0')));
      b.setName7(QStringLiteral("шт"));
      grid.AtInsert(grid.Count(), TBzElem::New05(b, true, i));
    }
    const FileTable& t = fileTable();
    // 40 % invoices, 30 % receipts, 10 % each of the rest; a tenth of the
    // codes are not in the grid.
    const std::pair<const StoreFile*, int> lineFiles[] = {
        {&t.nt_a, 400000}, {&t.pt_a, 300000}, {&t.vt_a, 100000}, {&t.at_a, 100000}, {&t.wt_a, 100000}};
    uint32_t x = 12345;
    auto next = [&] { return x = x * 1103515245u + 12345u; };
    std::vector<Prihod_2> block(4096);
    for (const auto& [f, n] : lineFiles) {
      fs::RecordFile rf(f->path, Prihod_2::kSize);
      rf.rewrite();
      for (int at = 0; at < n; at += static_cast<int>(block.size())) {
        const int m = std::min<int>(static_cast<int>(block.size()), n - at);
        for (int k = 0; k < m; ++k) block[k].setNn(1001 + (next() >> 8) % (kRows + kRows / 10));
        rf.writeMany(at, m, block.data());
      }
      rf.close();
      files.push_back(f->path);
    }
    TypedFile<Work_1> wz(t.wz_a);
    wz.rewrite();
    for (int i = 0; i < 2000; ++i) {
      Work_1 h;
      Prihod_2 tl;
      tl.setNn(1001 + i * 7);
      h.setTl(tl);
      wz.append(h);
    }
    wz.close();
    TypedFile<Baz> init(t.initbaza);
    init.rewrite();
    for (int i = 0; i < kRows; ++i) {
      Baz b;
      b.setModel(1001 + i);
      init.append(b);
    }
    init.close();
    files.push_back(t.wz_a.path);
    files.push_back(t.initbaza.path);
  }
};

Store& store() {
  static Store s;
  return s;
}

TimedRun walkMs, walkFirstMs, rawMs;

void BM_WalkLastRow(benchmark::State& state) {
  Store& s = store();
  for (auto _ : state) walkMs = bench::timedRun([&] { WalkSevenFiles(Name6Writer(s.grid)); });
}

void BM_WalkFirstRow(benchmark::State& state) {
  Store& s = store();
  for (auto _ : state) walkFirstMs = bench::timedRun([&] { WalkSevenFiles(MeraWriter(s.grid)); });
}

void BM_RawReadRewrite(benchmark::State& state) {
  Store& s = store();
  bench::PageBuffer buf(1 << 20);
  for (auto _ : state) {
    rawMs = bench::timedRun([&] {
      for (const QString& p : s.files) {
        const int fd = ::open(QFile::encodeName(p).constData(), O_RDWR);
        off_t at = 0;
        ssize_t r;
        while ((r = ::pread(fd, buf.data(), buf.size(), at)) > 0) {
          if (::pwrite(fd, buf.data(), static_cast<size_t>(r), at) != r) break;
          at += r;
        }
        ::close(fd);
      }
    });
  }
}

BENCHMARK(BM_RawReadRewrite)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_WalkLastRow)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_WalkFirstRow)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();  // generated once, outside the timings
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine("walk (last row)", walkMs, rawMs, {2.91, 2}, "program", "raw read and rewrite");
  printRatioLine("walk (first row)", walkFirstMs, rawMs, {2.35, 2}, "program", "raw read and rewrite");
  return 0;
}
