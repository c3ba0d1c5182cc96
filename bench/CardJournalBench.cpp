// The discount-card window's journal view: 1,000,000 card sales of ten
// shops over a year, the view of one month with the shop list rebuilt and
// the buyers' rating, against what it reads in the same run: of every sale
// the fields its filter looks at (its identity, card, shop and date, bytes
// 0-34, and its sum and discount, 206-218), and the month's sales whole, as
// it copies them, from the journal's kept mapping as the view looks at
// them; then against reading the journal file raw.
#include <benchmark/benchmark.h>

#include "BenchCardFiles.h"
#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"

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

TimedRun g_viewMs, g_rawMs, g_neededMs;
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

// The sales of [from, to), which the view copies whole: the journal is in
// date order, so they are one run, found outside the timing.
std::pair<qint64, qint64> salesOf(TDateTime from, TDateTime to) {
  fs::RecordFile f(fileTable().dissale.path, TDisSale::kSize);
  f.open(fs::RecordFile::ReadOnly);
  std::vector<TDisSale> all(size_t(f.count()));
  f.readMany(0, qint64(all.size()), all.data());
  qint64 first = -1, end = -1;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].dat() >= from && all[i].dat() < to) {
      if (first < 0) first = qint64(i);
      end = qint64(i) + 1;
    }
  return {std::max<qint64>(first, 0), std::max<qint64>(end, 0)};
}

void BM_NeededFieldsInPlace(benchmark::State& state) {
  store();
  const auto [first, end] = salesOf(fromQDate(QDate(2026, 6, 1)), fromQDate(QDate(2026, 7, 1)));
  const bench::RecordRuns before{{0, first}}, month{{first, end - first}}, after{{end, kSales}};
  const bench::MappedRecords sales(fileTable().dissale.path, TDisSale::kSize);
  for (auto _ : state) {
    const bench::RunTimer t0;
    uint64_t sum = sales.fields(&before, {{0, 35}, {206, 13}});
    sum += sales.fields(&month, {{0, TDisSale::kSize}});
    sum += sales.fields(&after, {{0, 35}, {206, 13}});
    g_neededMs = t0.run();
    benchmark::DoNotOptimize(sum);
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
BENCHMARK(BM_NeededFieldsInPlace)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_RawReadSameFile)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("card journal view", g_viewMs, g_neededMs, {}, "journal view",
                 "fields read in place + the month whole");
  printRatioLine("card journal view against the whole file read raw", g_viewMs, g_rawMs, {3.25, 3}, "journal view",
                 "raw read");
  g_sum.print("card journal view");
  return 0;
}
