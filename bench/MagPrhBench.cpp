// Loading the receipt journal in file mode over 100,000 receipts of 10
// lines (headers, line sums, marking flags, the ordered list), against
// reading the same two files raw in the same run. The store goes to
// /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchDigest.h"
#include "BenchRatio.h"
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

TimedRun g_module, g_raw;
bench::Digest g_digest;  // the rows: number, supplier, sum

void BM_LoadReceiptJournal(benchmark::State& state) {
  store();
  for (auto _ : bench::counted(state)) {
    TStGCollect rows;
    TMagPrh m(rows);
    m.datb = fromQDate(QDate(2020, 1, 1));
    m.date = fromQDate(QDate(2030, 1, 1));
    m.SetData();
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

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  for (auto _ : bench::counted(state)) {
    uint64_t sum = bench::readFilesRaw({fileTable().pz_a.path, fileTable().pt_a.path});
    benchmark::DoNotOptimize(sum);
  }
}

class Collect : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.benchmark_name().find("LoadReceiptJournal") != std::string::npos) g_module = bench::runOf(r);
      if (r.benchmark_name().find("RawRead") != std::string::npos) g_raw = bench::runOf(r);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

BENCHMARK(BM_RawReadSameFiles)->Iterations(bench::benchIterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadReceiptJournal)->Iterations(bench::benchIterations(3))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();
  Collect rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  benchmark::Shutdown();
  printRatioLine("journal load", g_module, g_raw);
  g_digest.print("journal load");
  return 0;
}
