// The discount-card window's journal view: 1,000,000 card sales of ten
// shops over a year, the view of one month with the shop list rebuilt and
// the buyers' rating, against reading the journal file raw in the same run.
#include <benchmark/benchmark.h>

#include "BenchCardFiles.h"
#include "BenchDigest.h"
#include "BenchRatio.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <vector>

#include "base/Globals.h"
#include "exchange/web/cards/DiscountJournal.h"
#include "model/journals/RecordsJournal.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"

using namespace lmw;

namespace {

constexpr int kSales = 1000000;

struct Store {
  QTemporaryDir tmp{lmw::bench::benchRoot() + QStringLiteral("/cardbench-XXXXXX")};
  Store() {
    bench::pointDataFolder(tmp.path());
    globals().FlagSQL = false;
    AssignFileNames();
    fs::RecordFile f(fileTable().dissale.path, TDisSale::kSize);
    f.rewrite();
    const TDateTime first = fromQDate(QDate(2026, 1, 1));
    std::vector<TDisSale> block(10000);
    for (int i = 0; i < kSales; i += 10000) {
      for (int j = 0; j < 10000; ++j) {
        const int n = i + j;
        TDisSale& r = block[size_t(j)];
        r = TDisSale();
        r.setID(n + 1);
        r.setNumber(100000 + n % 20000);
        r.setTypecard(2);
        r.setCode_shop(QStringLiteral("М%1").arg(n % 10, 2, 10, QLatin1Char('0')));
        r.setDat(first + 365.0 * n / kSales);
        r.setDocum(n / 3);
        r.setName(QStringLiteral("Товар %1").arg(n % 5000));
        r.setCode1(QString::number(1000 + n % 5000));
        r.setCount(1 + n % 3);
        r.setSum(n % 17 == 0 ? 1 : 50 + n % 900);
        r.setProc(n % 4 == 0 ? 5 : 0);
        r.setFlagLoad(n % 9 != 0);
      }
      f.writeMany(i, 10000, block.data());
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

TimedRun g_viewMs, g_rawMs;
bench::Digest g_sum;

void BM_JournalViewOfAMonth(benchmark::State& state) {
  store();
  web::TJournalFilter flt;
  flt.from = fromQDate(QDate(2026, 6, 1));
  flt.to = fromQDate(QDate(2026, 7, 1));
  for (auto _ : state) {
    const bench::RunTimer t0;
    web::TJournalView v = web::LoadJournalView(flt, true);
    g_viewMs = t0.run();
    benchmark::DoNotOptimize(v.rows.size() + v.rating.size());
    // What the window shows of the view: its rows and rating, each sale's
    // bytes with its figure, the shop list and the greatest ID.
    if (bench::digestOn()) {
      g_sum.reset();
      for (const auto* list : {&v.rows, &v.rating}) {
        for (const TDisSaleElem& e : *list) {
          g_sum.bytes(e.Rec.data(), TDisSale::kSize);
          g_sum.add(e.SumSale);
        }
        g_sum.add(int64_t(list->size()));
      }
      g_sum.add(v.shops);
      g_sum.add(int64_t(v.MaxID));
    }
  }
}

void BM_RawReadSameFile(benchmark::State& state) {
  store();
  for (auto _ : state) {
    const bench::RunTimer t0;
    uint64_t sum = bench::readFilesRaw({fileTable().dissale.path});
    g_rawMs = t0.run();
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(BM_JournalViewOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_RawReadSameFile)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("card journal view", g_viewMs, g_rawMs, {3.25, 3}, "journal view", "raw read");
  g_sum.print("card journal view");
  return 0;
}
