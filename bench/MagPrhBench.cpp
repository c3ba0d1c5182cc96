// Loading the receipt journal in file mode over 100,000 receipts of 10
// lines (headers, line sums, marking flags, the ordered list), first
// against the least it must do (the headers and the fields of the lines it
// reads, from the mappings it reads through, and its rows written), then
// against reading the same two files whole, raw, in the same run; each side
// by its median run. The store goes to /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/receipts/MagPrh.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kDocs = 100000;
constexpr int kLines = 10;

struct Store {
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/magprh-XXXXXX")};
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path() + "/base";
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = tmp.path();
    QDir().mkpath(g.DirBase + "/dat");
    QDir().mkpath(g.DirCommon);
    g.FlagVideoS = false;
    AssignFileNames();
    TypedFile<Prihod_1> hz(fileTable().pz_a);
    TypedFile<Prihod_2> tl(fileTable().pt_a);
    hz.rewrite();
    tl.rewrite();
    Prihod_2 sep, t;
    t.setNn(1012);
    t.setKol(3);
    t.setCz(10);
    for (int n = 1; n <= kDocs; ++n) {
      Prihod_1 z;
      z.setN(n);
      const QDate d = QDate(2020, 1, 1).addDays(n / 100);
      z.setD(uint8_t(d.day()));
      z.setM(uint8_t(d.month()));
      z.setG(uint8_t(d.year() % 100));
      z.setK_p(1001 + n % 300);
      z.setKurs(1);
      z.setBp(static_cast<int32_t>(tl.append(sep)));
      for (int k = 0; k < kLines; ++k) {
        t.setArt3(uint8_t(k == 0 ? n % 4 : 0));
        tl.append(t);
      }
      z.setEp(static_cast<int32_t>(tl.count() - 1));
      hz.append(z);
    }
    hz.close();
    tl.close();
  }
};

Store& store() {
  static Store s;
  return s;
}

// Each side's runs, for its median (the first load of a process maps the
// files and takes the rows' memory anew; the median is a warm one).
std::vector<TimedRun> g_module, g_needed, g_raw;
bench::Digest g_digest;  // the rows: number, supplier, sum

void BM_LoadReceiptJournal(benchmark::State& state) {
  store();
  for (auto _ : bench::counted(state)) {
    const bench::RunTimer t;
    TStGCollect rows;
    TMagPrh m(rows);
    m.datb = fromQDate(QDate(2020, 1, 1));
    m.date = fromQDate(QDate(2030, 1, 1));
    m.SetData();
    g_module.push_back(t.run());
    benchmark::DoNotOptimize(m.Count());
    if (bench::digestOn()) {
      g_digest.reset();
      for (int i = 0; i < m.Count(); ++i) {
        const TZagPrh& r = *m.Row(i);
        g_digest.add(int64_t(r.Rec.n()));
        g_digest.add(int64_t(r.Rec.k_p()));
        g_digest.add(r.Sum);
      }
    }
  }
}

// What the load must read and write, from the kept mappings it reads
// through: every header whole, of each receipt's lines the quantity and
// price (bytes 251-285) and the marking kind (493), and a row's worth of
// bytes written a receipt into a block kept between runs.
void BM_NeededBytes(benchmark::State& state) {
  store();
  bench::RecordRuns lines;
  {
    TypedFile<Prihod_1> hz(fileTable().pz_a);
    hz.open();
    hz.forEachInPlace(0, hz.count(), [&](const Prihod_1& z, qint64) {
      if (z.ep() > z.bp()) lines.emplace_back(qint64(z.bp()) + 1, qint64(z.ep()) - z.bp());
    });
  }
  const bench::MappedRecords heads(fileTable().pz_a.path, Prihod_1::kSize);
  bench::PageBuffer rows(size_t(kDocs) * sizeof(TZagPrh));
  for (auto _ : bench::counted(state)) {
    const bench::RunTimer t;
    uint64_t sum = heads.fields(nullptr, {{0, Prihod_1::kSize}});
    // The lines' fields asked for some way ahead, as the load asks for them.
    sum += bench::lineFieldsAhead<Prihod_2::kSize, 285>(fileTable().pt_a.path, lines);
    for (size_t i = 0; i < size_t(kDocs); ++i) std::memset(rows.data() + i * sizeof(TZagPrh), int(i), sizeof(TZagPrh));
    g_needed.push_back(t.run());
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(rows.data());
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  for (auto _ : bench::counted(state)) {
    const bench::RunTimer t;
    uint64_t sum = bench::readFilesRaw({fileTable().pz_a.path, fileTable().pt_a.path});
    g_raw.push_back(t.run());
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_NeededBytes)->Iterations(bench::benchIterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadSameFiles)->Iterations(bench::benchIterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadReceiptJournal)->Iterations(bench::benchIterations(3))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const TimedRun load = bench::medianRun(g_module);
  printRatioLine("journal load", load, bench::medianRun(g_needed), {}, "program", "its fields read + rows written");
  printRatioLine("journal load against its files read whole", load, bench::medianRun(g_raw));
  g_digest.print("journal load");
  return 0;
}
