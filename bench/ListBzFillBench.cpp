// The goods choice list filled from 100,000 goods cards in file mode (codes
// above 1000, the first card of a code wins, the list ordered by name),
// against what it must read and write in the same run: the goods file read
// whole and each card it keeps copied into an item (the list holds every
// card whole); then against the raw read alone, and against the same read
// finding the first card of each code in a hash set. Every tenth
// card repeats an earlier code; a hash over code and record number checks
// that the fill kept the first card of every code.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "BenchCardFiles.h"
#include "BenchRatio.h"
#include "base/Globals.h"
#include "base/records/RecordBytes.h"
#include "common/StGCollect.h"
#include "goods/ListBz.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kCards = 100000;

struct Store {
  QTemporaryDir tmp;
  Store() {
    bench::pointDataFolder(tmp.path());
    AssignFileNames();
    bench::writeCards(kCards, [](Baz& c, int n, int) {
      c.setModel(n % 10 == 9 ? 1001 + n / 2 : 1001 + n);
      c.setName(QStringLiteral("Товар %1").arg((n * 7919) % kCards, 6, 10, QLatin1Char('0')));
      c.setS(static_cast<uint8_t>(1 + n % 200));
    });
  }
};

Store& store() {
  static Store s;
  return s;
}

TimedRun g_fillMs, g_rawMs, g_firstMs;
uint64_t g_fillHash = 0, g_rawHash = 0;

uint64_t mix(uint64_t h, double code, int64_t rec) {
  return h + static_cast<uint64_t>(code) * 1000003u + static_cast<uint64_t>(rec);
}

void BM_ListBzFill(benchmark::State& state) {
  store();
  for (auto _ : state) {
    TStGCollect grid;
    grid.SetColCount(1);
    const bench::RunTimer t0;
    goods::FillListBz(grid);
    g_fillMs = t0.run();
    g_fillHash = 0;
    for (int i = 0; i < grid.Count(); ++i) g_fillHash = mix(g_fillHash, grid.As<TBzElem>(i)->b.model(), grid.As<TBzElem>(i)->Nom);
    benchmark::DoNotOptimize(grid.Count());
  }
}

void BM_RawReadGoodsFile(benchmark::State& state) {
  store();
  for (auto _ : state) {
    const bench::RunTimer t0;
    const uint64_t sum = bench::readFilesRaw({fileTable().baza.path});
    benchmark::DoNotOptimize(sum);
    g_rawMs = t0.run();
  }
}

// What the list must hold besides: each card it keeps whole in an item. The
// goods file read whole and each kept card (the records the fill kept, found
// outside the timing) copied into an item-sized slot of one block kept
// between runs, as the list keeps its items' block.
TimedRun g_copyMs;
void BM_RawReadAndCardCopies(benchmark::State& state) {
  store();
  std::vector<char> kept;
  {
    TStGCollect grid;
    goods::FillListBz(grid);
    kept.assign(size_t(kCards), 0);
    for (int i = 0; i < grid.Count(); ++i) kept[size_t(grid.As<TBzElem>(i)->Nom)] = 1;
  }
  bench::PageBuffer buf(size_t(Baz::kSize) * 1024);
  bench::PageBuffer items(size_t(kCards) * sizeof(TBzElem));
  for (auto _ : state) {
    const bench::RunTimer t0;
    size_t rec = 0, slot = 0;
    const int fd = ::open(QFile::encodeName(fileTable().baza.path).constData(), O_RDONLY);
    ssize_t r;
    while ((r = ::read(fd, buf.data(), buf.size())) > 0)
      for (ssize_t at = 0; at + Baz::kSize <= r && rec < kept.size(); at += Baz::kSize, ++rec)
        if (kept[rec]) std::memcpy(items.data() + slot++ * sizeof(TBzElem), buf.data() + at, Baz::kSize);
    ::close(fd);
    g_copyMs = t0.run();
    benchmark::DoNotOptimize(items.data());
  }
}

// The bytes of the goods file read whole, the first record of each code
// taken: what the fill must find.
void BM_FirstCardOfEachCode(benchmark::State& state) {
  store();
  std::vector<unsigned char> buf(static_cast<size_t>(Baz::kSize) * 1024);
  for (auto _ : state) {
    const bench::RunTimer t0;
    std::unordered_set<double> seen;
    uint64_t h = 0;
    int64_t rec = 0;
    const int fd = ::open(QFile::encodeName(fileTable().baza.path).constData(), O_RDONLY);
    ssize_t r;
    while ((r = ::read(fd, buf.data(), buf.size())) > 0)
      for (ssize_t off = 0; off + Baz::kSize <= r; off += Baz::kSize, ++rec) {
        const double code = rec::getReal48(buf.data() + off, 4);
        if (code > 1000 && seen.insert(code).second) h = mix(h, code, rec);
      }
    ::close(fd);
    g_firstMs = t0.run();
    g_rawHash = h;
  }
}

}  // namespace

BENCHMARK(BM_ListBzFill)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_RawReadGoodsFile)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_RawReadAndCardCopies)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_FirstCardOfEachCode)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("hash %s\n", g_fillHash == g_rawHash ? "equal" : "DIFFERENT");
  printRatioLine("goods choice fill", g_fillMs, g_copyMs, {}, "program", "raw read with the kept cards' copies");
  printRatioLine("goods choice fill against the read alone", g_fillMs, g_rawMs);
  printRatioLine("goods choice fill against the first cards found", g_fillMs, g_firstMs, {}, "program",
                 "raw read + first card of each code");
  return g_fillHash == g_rawHash ? 0 : 1;
}
