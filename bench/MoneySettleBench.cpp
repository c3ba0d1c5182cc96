// A file-mode refresh of the settlements with one client over 100,000 sales
// invoices of 10 lines and 200,000 money operations, against the bytes the
// refresh reads (the invoice heads, the money file and the client's
// invoices' lines, recorded from one refresh) read raw, and second against
// the three files read whole, in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchRatio.h"
#include "PathIo.h"
#include "base/Globals.h"
#include "docs/money/MoneySettle.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

namespace {

// The store is written in blocks of 1,000, so both kInvoices and kOps must be multiples of 1,000:
// a count of 1,500 would still write 2,000 records.
constexpr int kInvoices = 100000, kLines = 10, kOps = 200000;

// Builds the data files in a temporary directory that lives as long as the object. The global
// directories are set and created first, then AssignFileNames runs, and only after that are paths
// taken from fileTable().
struct Store {
  QTemporaryDir tmp;
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path() + "/base";
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = tmp.path();
    QDir().mkpath(g.DirBase + "/dat");
    QDir().mkpath(g.DirCommon);
    g.FlagVideoS = false;
    AssignFileNames();
    {
      fs::RecordFile h(fileTable().nz_a.path, Naklad_1::kSize);
      fs::RecordFile t(fileTable().nt_a.path, Prihod_2::kSize);
      h.rewrite();
      t.rewrite();
      const Prihod_2 none;  // lines start after record 0
      t.writeMany(0, 1, &none);
      std::vector<Naklad_1> heads(1000);
      std::vector<Prihod_2> lines(1000 * kLines);
      // Filled once and written unchanged for every block of invoices, so only the heads differ
      // between blocks; Czg runs from 10 to 16.
      for (int i = 0; i < kLines * 1000; ++i) lines[size_t(i)].setKol(1), lines[size_t(i)].setCzg(10 + i % 7);
      for (int i = 0; i < kInvoices; i += 1000) {
        for (int k = 0; k < 1000; ++k) {
          Naklad_1& z = heads[size_t(k)];
          const int n = i + k;
          // 100 invoices a day spread the 100,000 over 1,000 days, 01.01.2020 to 26.09.2022.
          const QDate day = QDate(2020, 1, 1).addDays(n / 100);
          z.setN(n + 1), z.setF1(true), z.setF2(true), z.setKod(1001 + n % 500);
          z.setD(uint8_t(day.day())), z.setM(uint8_t(day.month())), z.setG(uint8_t(day.year() - 2000));
          // Bp is the record just before the invoice's first line and Ep is its last line: for n =
          // 1000 they are 10000 and 10010, and the lines are records 10001 to 10010.
          z.setBp(n * kLines), z.setEp(n * kLines + kLines);
        }
        h.writeMany(i, 1000, heads.data());
        // The + 1 skips the blank record 0 and must agree with Bp and Ep above; without it every
        // invoice's range would be one line off.
        t.writeMany(int64_t(i) * kLines + 1, 1000 * kLines, lines.data());
      }
    }
    fs::RecordFile f(fileTable().balans.path, TAccountRec::kSize);
    f.rewrite();
    std::vector<TAccountRec> recs(1000);
    for (int i = 0; i < kOps; i += 1000) {
      for (int k = 0; k < 1000; ++k) {
        TAccountRec& r = recs[size_t(k)];
        r.clearSplit();
        const int n = i + k;
        // 200 operations a day cover the same 1,000 days as the invoices.
        const QDate day = QDate(2020, 1, 1).addDays(n / 200);
        r.setN(n), r.setD(uint8_t(day.day())), r.setM(uint8_t(day.month())), r.setG(uint8_t(day.year() - 2000));
        r.setKodI(1001 + n % 500), r.setKodP(100), r.setSum(10 + n % 1000);
      }
      f.writeMany(i, 1000, recs.data());
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

TimedRun g_module, g_raw, g_rawWhole;

money::SettleParams params() {
  money::SettleParams p;
  // Code 1007 comes from n % 500 == 6, which gives this client 200 of the invoices and 400 of the
  // operations before the dates narrow them.
  p.SelKl = 1007;
  p.datb = 43831 + 365;  // 01.01.2021
  p.date = 43831 + 3 * 365;
  return p;
}

void BM_SettlementsRefresh(benchmark::State& state) {
  store();
  const money::SettleParams p = params();
  for (auto _ : bench::counted(state)) {
    // A new object each time, so no refresh can reuse rows loaded by the one before.
    money::TMagKl m;
    m.Refresh(p);
    benchmark::DoNotOptimize(m.rows.size());
  }
}

// The reads of one refresh, recorded once, done again raw.
void BM_RawReadOfTheRefresh(benchmark::State& state) {
  store();
  const money::SettleParams p = params();
  // Static because the library may call this function several times while it settles the iteration
  // count; the recorded refresh runs once and stays outside the timed loop.
  static const bench::PathIo io = bench::PathIo::record(store().tmp.path(), [&] {
    money::TMagKl m;
    m.Refresh(p);
  });
  state.SetLabel(io.text());
  for (auto _ : bench::counted(state)) benchmark::DoNotOptimize(io.replay());
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  for (auto _ : bench::counted(state)) {
    // Takes in the lines of all 500 clients, so it reads far more than a refresh for one client
    // needs.
    uint64_t sum = bench::readFilesRaw({fileTable().nz_a.path, fileTable().nt_a.path, fileTable().balans.path});
    benchmark::DoNotOptimize(sum);
  }
}

class Collect : public benchmark::ConsoleReporter {
 public:
  // Picks results by a part of the benchmark's name, so renaming a benchmark means changing its
  // string here. The two raw reads need their longer names, as "RawRead" alone would match both.
  // If several runs match, the last one stays.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.benchmark_name().find("Settlements") != std::string::npos) g_module = bench::runOf(r);
      if (r.benchmark_name().find("RawReadOfTheRefresh") != std::string::npos) g_raw = bench::runOf(r);
      if (r.benchmark_name().find("RawReadSameFiles") != std::string::npos) g_rawWhole = bench::runOf(r);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Benchmarks run in the order registered by default, so the recording refresh comes before the
// timed refreshes.
BENCHMARK(BM_RawReadOfTheRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettlementsRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();  // generated once, outside the timings
  Collect rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  benchmark::Shutdown();
  // Both lines divide the same refresh time, first by the replayed reads and then by the whole
  // files; the globals hold results only after the reporter has run.
  printRatioLine("settlements refresh", g_module, g_raw, {}, "program", "raw read of its bytes");
  printRatioLine("settlements refresh", g_module, g_rawWhole, {}, "program", "raw read of the three files whole");
  return 0;
}
