// The stock list build over the store's files: 100,000 goods cards with
// their stock on 100 accounts, summed over every account (the whole stock
// file is read) and taken from one account, and the whole build of one
// account with its work file, against reading the same two files' bytes raw
// in the same run; and the whole build against reading the same files raw
// and writing the work file's number of bytes raw beside it, since the build
// must also write that file (180 MB against the 517 MB read). The first
// line is against the least the build of one account must do: each card
// and its one stock record of the account copied out of the files' kept
// mappings, as the build takes them, and the work file's writes of one
// build (recorded) done raw at the same places.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "PathIo.h"
#include "base/Globals.h"
#include "goods/price/PriceBuild.h"
#include "platform/fs/MappedFile.h"
#include "store/FileTable.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr int kCards = 100000;  // at size 1
constexpr int kSlots = 101;
// The goods' size factor (LMW_BENCH_SIZE "1,2,4": 100,000, 200,000 and
// 400,000 cards, each measured in turn).
int g_size = 1;
TimedRun g_build, g_raw, g_rawRw, g_io;  // the last iteration of each, in ms
long long g_buildExceptions = -1;   // the page-fault exceptions of g_build's run

// The store lies in the memory-backed folder (benchRoot), as the other
// benchmarks' do: at 4x the store and the work file are 3 GB, and on a disk
// shared with other builds their writing-back came into the figures.
struct Store {
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/lmw-pricebuild-XXXXXX")};
  int cards = kCards * g_size;
  double generatedMs = 0;
  Store() {
    bench::RunTimer t;
    Globals& g = globals();
    g.KSMax = kSlots - 1;
    g.DirBase = tmp.path() + "/base";
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    g.OperGrupRights[0] = 1;
    QDir().mkpath(g.DirBase + "/dat");
    QDir().mkpath(g.DirCommon);
    QDir().mkpath(g.DirTemp);
    AssignFileNames();
    fs::RecordFile b(fileTable().baza.path, Baz::kSize), k(fileTable().b_kcc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    std::vector<Baz> cards(1000);
    std::vector<Kcc> stock(static_cast<size_t>(1000) * kSlots);
    for (int i = 0; i < this->cards; i += 1000) {
      for (int j = 0; j < 1000; ++j) {
        Baz& c = cards[j];
        c = Baz();
        c.setModel(i + j + 1000);
        c.setUk((i + j) * kSlots);
        c.setS(static_cast<uint8_t>(1 + (i + j) % 200));
        c.setP_c(10 + (i + j) % 50);
        c.setName(QStringLiteral("Товар %1").arg(i + j));
        for (int s = 0; s < kSlots; ++s) stock[static_cast<size_t>(j) * kSlots + s].setKol((j + s) % 7);
      }
      b.writeMany(i, 1000, cards.data());
      k.writeMany(static_cast<qint64>(i) * kSlots, static_cast<qint64>(stock.size()), stock.data());
    }
    // On a disk (LMW_BENCH_ROOT) the store's pages would otherwise be
    // written back while the builds run, and the kernel would map them in
    // smaller pieces meanwhile.
    b.syncData();
    k.syncData();
    generatedMs = t.ms();
  }
};

Store& store() {
  static std::unique_ptr<Store> s;
  if (!s || s->cards != kCards * g_size) {
    s.reset();
    s = std::make_unique<Store>();
  }
  return *s;
}

void collect(int sh, benchmark::State& state) {
  store();
  for (auto _ : state) {
    goods::TPriceBuild p;
    p.zm.sh = sh;
    p.zm.NulKol = 1;
    std::vector<TListPrice> rows;
    rows.reserve(size_t(store().cards));
    FlatStoreLocker lock(FlatLockRead);
    p.SelectTovFile(rows);
    benchmark::DoNotOptimize(rows.data());
  }
}

void BM_SelectTovFileAllAccounts(benchmark::State& state) {
  collect(-1, state);
}
void BM_SelectTovFileOneAccount(benchmark::State& state) {
  collect(0, state);
}

// The whole build of one account: collection, work file, post-processing
// (merge, name sort) and the rewritten work file.
// The line's run is a later one: a first build of the process, before the
// loop, takes the heap's pages; every build after must find them again.
void BM_BuildListOneAccount(benchmark::State& state) {
  store();
  {
    goods::TPriceBuild first;
    first.zm.sh = 0;
    first.BuildList();
  }
  for (auto _ : state) {
    bench::RunTimer t;
    const long long e0 = bench::faultExceptions();
    t.start();
    goods::TPriceBuild p;
    p.zm.sh = 0;
    p.BuildList();
    g_build = t.run();
    const long long e1 = bench::faultExceptions();
    g_buildExceptions = e0 < 0 || e1 < 0 ? -1 : e1 - e0;
  }
  if (bench::digestOn()) {
    bench::Digest d;
    d.file(goods::TPriceBuild().ListFileName());
    d.print("stock list of one account: its work file");
  }
}

// The cards and their stock records of the account read out of the kept
// mappings, and one build's writes (recorded) done raw.
void BM_RawBuildIo(benchmark::State& state) {
  store();
  const bench::PathIo io = bench::PathIo::record(store().tmp.path(), [] {
    goods::TPriceBuild p;
    p.zm.sh = 0;
    p.BuildList();
  });
  const auto baza = fs::mapKept(fileTable().baza.path), kcc = fs::mapKept(fileTable().b_kcc.path);
  if (!baza || !kcc) {
    state.SkipWithError("the store's files are not mapped");
    return;
  }
  const qint64 cards = qint64(baza->size()) / Baz::kSize;
  bench::PageBuffer card(Baz::kSize), stock(Kcc::kSize);
  state.SetLabel(io.text() + " (its writes done; its reads: " + std::to_string(cards) + " cards and stock records)");
  // The twins written once before the loop, as the build's own work file is
  // by its first build: a loop the library ends after one run (a slow first
  // one, beside other programs) would else time the twins' pages taken anew.
  benchmark::DoNotOptimize(io.replay(false));
  for (auto _ : state) {
    bench::RunTimer t;
    for (qint64 i = 1; i < cards; ++i) {
      std::memcpy(card.data(), baza->data() + i * Baz::kSize, Baz::kSize);
      const qint64 at = (i * kSlots + 1) * Kcc::kSize;
      if (at + Kcc::kSize <= qint64(kcc->size())) std::memcpy(stock.data(), kcc->data() + at, Kcc::kSize);
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(io.replay(false));
    g_io = t.run();
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    uint64_t sum = bench::readFilesRaw({fileTable().baza.path, fileTable().b_kcc.path});
    benchmark::DoNotOptimize(sum);
    g_raw = t.run();
  }
}

// The raw read, then as many bytes as the build's work file holds written to
// a file in the same folder, over the last run's file in place and cut to
// length, as the build writes its own.
void BM_RawReadAndWrite(benchmark::State& state) {
  store();
  bench::PageBuffer buf(1 << 20, 1);
  const QString out = globals().DirTemp + "/raw-write.tmp";
  const auto writeOut = [&](qint64 bytes) {
    const int fd = ::open(QFile::encodeName(out).constData(), O_WRONLY | O_CREAT, 0666);
    for (qint64 left = bytes; left > 0;) {
      const ssize_t w = ::write(fd, buf.data(), static_cast<size_t>(std::min<qint64>(left, qint64(buf.size()))));
      if (w <= 0) break;
      left -= w;
    }
    const bool cut = ::ftruncate(fd, bytes) == 0;
    ::close(fd);
    return cut;
  };
  const auto listBytes = [] {
    const qint64 bytes = QFile(goods::TPriceBuild().ListFileName()).size();
    return bytes > 0 ? bytes : qint64(store().cards) * TListPrice::kSize;  // no build run yet
  };
  // Written once before the loop, as the build's work file is (see BM_RawBuildIo).
  writeOut(listBytes());
  for (auto _ : state) {
    const qint64 bytes = listBytes();
    bench::RunTimer t;
    t.start();
    uint64_t sum = bench::readFilesRaw({fileTable().baza.path, fileTable().b_kcc.path});
    if (!writeOut(bytes)) sum = 0;
    benchmark::DoNotOptimize(sum);
    g_rawRw = t.run();
  }
}

BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectTovFileAllAccounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectTovFileOneAccount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildListOneAccount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBuildIo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> lines;
  for (int size : bench::benchSizes()) {
    g_size = size;
    store();  // generated once per size, outside the timings
    // A reporter of each size's own: the library's default one is freed at
    // the end of the first run and would be used again by the next.
    benchmark::ConsoleReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    printRatioLine("stock list of one account (BuildList)", g_build, g_io, {}, "program",
                   "its records read and its work file written raw");
    printRatioLine("the same build against its files read whole", g_build, g_raw, {17.0, 3});
    printRatioLine("the same build with its work file", g_build, g_rawRw, {}, "program",
                   "raw read + raw write of the work file's bytes");
    // The build maps both store files populated: its minor faults are
    // mostly those maps, the exceptions what it touched unmapped.
    char line[300];
    std::snprintf(line, sizeof line,
                  "size %dx (%d cards): BuildList %.1f ms / %s (%s of them exceptions, the rest the populated maps "
                  "of the store's files), raw read %.1f ms (store made in %.0f ms)",
                  size, kCards * size, g_build.ms, faultsText(g_build.faults).c_str(),
                  g_buildExceptions < 0 ? "not counted" : std::to_string(g_buildExceptions).c_str(), g_raw.ms,
                  store().generatedMs);
    lines.emplace_back(line);
  }
  benchmark::Shutdown();
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  return 0;
}
