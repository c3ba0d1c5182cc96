// Loading a money journal of 200,000 operations in file mode (the list with
// its order and the balance line), against reading the journal file's bytes
// where the journal reads them, in the same run.
#include <benchmark/benchmark.h>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "docs/money/MoneyJournal.h"
#include "docs/money/MoneyViews.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kOps = 200000;  // at size 1

// The journal's size factor (LMW_BENCH_SIZE "1,2,4": 200,000, 400,000 and
// 800,000 operations, each measured in turn).
int g_size = 1;

struct Store {
  QTemporaryDir tmp;
  int ops = kOps * g_size;
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path() + "/base";
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = tmp.path();
    QDir().mkpath(g.DirBase + "/dat");
    QDir().mkpath(g.DirCommon);
    g.FlagVideoS = false;
    g.Video100 = false;
    AssignFileNames();
    fs::RecordFile f(fileTable().balans.path, TAccountRec::kSize);
    f.rewrite();
    std::vector<TAccountRec> recs(1000);
    for (int i = 0; i < ops; i += 1000) {
      for (int k = 0; k < 1000; ++k) {
        TAccountRec& r = recs[size_t(k)];
        r.clearSplit();
        const int n = i + k;
        r.setN(n);
        // A journal grows by date, 200 operations a day; one in twenty is
        // entered a few days late.
        const QDate day = QDate(2020, 1, 1).addDays(n / 200 - (n % 20 == 0 ? 3 : 0));
        r.setD(uint8_t(day.day()));
        r.setM(uint8_t(day.month()));
        r.setG(uint8_t(day.year() - 2000));
        r.setKodI(n % 3 ? 1001 + n % 500 : 100);
        r.setKodP(n % 3 ? 100 : 1001 + n % 500);
        r.setSum(10 + n % 1000);
        r.setNameI(QStringLiteral("Клиент %1").arg(n % 500));
        r.setComent(QStringLiteral("оплата"));
      }
      f.writeMany(i, 1000, recs.data());
    }
  }
};

Store& store() {
  static std::unique_ptr<Store> s;
  if (!s || s->ops != kOps * g_size) {
    s.reset();
    s = std::make_unique<Store>();
  }
  return *s;
}

TimedRun g_module, g_raw, g_refresh;
bench::Digest g_loadDigest, g_refreshDigest;

// What the window shows: every item's record, access, organisation and
// date in the list's order, and the balance line.
void digestOf(const money::TMoneyJournal& j, const money::BalanceLine& line, bench::Digest& d) {
  if (!bench::digestOn()) return;
  d.reset();
  for (size_t i = 0; i < j.StGList.size(); ++i) {
    const TAccElem e = j.StGList[i];
    d.bytes(e.bl.data(), TAccountRec::kSize);
    d.add(int64_t(e.RAccess));
    d.add(e.NOrg);
    d.add(e.Dat);
  }
  for (const double v : j.Init100) d.add(v);
  d.add(line.caption);
}

void BM_LoadJournalAndBalance(benchmark::State& state) {
  store();
  for (auto _ : bench::counted(state)) {
    money::TMoneyJournal j;
    j.StGListSetData();
    const auto line = money::Video100(j);
    benchmark::DoNotOptimize(line.caption);
    digestOf(j, line, g_loadDigest);
  }
}

// What the window does after every change in file mode: the same journal
// emptied and loaded again.
void BM_RefreshJournalAndBalance(benchmark::State& state) {
  store();
  money::TMoneyJournal j;
  j.StGListSetData();
  for (auto _ : bench::counted(state)) {
    j.StGListSetData();
    const auto line = money::Video100(j);
    benchmark::DoNotOptimize(line.caption);
    digestOf(j, line, g_refreshDigest);
  }
}

// The journal looks at every byte of every record (the list keeps what
// differs from an empty record) where the store's kept mapping shows them:
// each record's every cache line read there, or the file read whole where
// it cannot be mapped, as the journal then reads it.
void BM_RawReadSameFile(benchmark::State& state) {
  store();
  const bench::MappedRecords journal(fileTable().balans.path, TAccountRec::kSize);
  for (auto _ : bench::counted(state)) {
    FlatStoreLocker lock(FlatLockRead);
    uint64_t sum = journal.fields(nullptr, {{0, TAccountRec::kSize}});
    benchmark::DoNotOptimize(sum);
  }
}

class Collect : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const TimedRun ms = bench::runOf(r);
      if (r.benchmark_name().find("LoadJournal") != std::string::npos) g_module = ms;
      if (r.benchmark_name().find("RefreshJournal") != std::string::npos) g_refresh = ms;
      if (r.benchmark_name().find("RawRead") != std::string::npos) g_raw = ms;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

BENCHMARK(BM_RawReadSameFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJournalAndBalance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshJournalAndBalance)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> lines;
  for (int size : bench::benchSizes()) {
    g_size = size;
    store();  // generated once per size, outside the timings
    Collect rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    printRatioLine("journal load", g_module, g_raw, {8.94, 3}, "program", "raw read");
    printRatioLine("journal refresh", g_refresh, g_raw, {5.33, 3}, "program", "raw read");
    g_loadDigest.print("journal load");
    g_refreshDigest.print("journal refresh");
    char line[200];
    std::snprintf(line, sizeof line, "size %dx (%d operations): load %.1f ms / %s, refresh %.1f ms, raw read %.1f ms",
                  size, kOps * size, g_module.ms, faultsText(g_module.faults).c_str(), g_refresh.ms, g_raw.ms);
    lines.emplace_back(line);
  }
  benchmark::Shutdown();
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  return 0;
}
