// The manufacturer reports' day stock in file mode over a generated store
// of 20,000 goods (opening balances) and 200,000 document lines (receipts
// and sales over three months), 45 days back from the report date, against
// the least it must do in the same run: the opening cards and stock read
// whole, and of the mapped documents the header and line fields it reads;
// then against reading the same files' bytes whole. The store lives in
// /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/Globals.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/StockDays.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000;
constexpr int kSlots = 11;
constexpr int kDocs = 10000, kPerDoc = 20;  // 200,000 lines
TimedRun g_days, g_raw, g_needed;
bench::Digest g_sum;
int64_t g_rows = 0;

void writeOpening(const QString& bazaPath, const QString& kccPath) {
  fs::RecordFile b(bazaPath, Baz::kSize), k(kccPath, Kcc::kSize);
  b.rewrite();
  k.rewrite();
  std::vector<Baz> cards(1000);
  std::vector<Kcc> stock(size_t(1000) * kSlots);
  for (int i = 0; i < kGoods; i += 1000) {
    for (int j = 0; j < 1000; ++j) {
      Baz& c = cards[size_t(j)];
      c = Baz();
      c.setModel(1001 + i + j);
      c.setZ_c(10 + (i + j) % 7);
      c.setS(uint8_t(1 + (i + j) % 5));
      c.setUk((i + j) * kSlots);
      for (int s = 0; s < kSlots; ++s) {
        Kcc& r = stock[size_t(j) * kSlots + size_t(s)];
        r = Kcc();
        r.setKol(s == 1 ? 50 : 0);
      }
    }
    b.writeMany(i, 1000, cards.data());
    k.writeMany(qint64(i) * kSlots, qint64(stock.size()), stock.data());
  }
}

template <class Head>
void writeDocs(const StoreFile& zf, const StoreFile& tf, uint32_t seed) {
  fs::RecordFile z(zf.path, Head::kSize), t(tf.path, Prihod_2::kSize);
  z.rewrite();
  t.rewrite();
  std::vector<Prihod_2> lines(kPerDoc + 1);
  auto rnd = [&](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % m;
  };
  qint64 bp = 0;
  for (int d = 0; d < kDocs / 2; ++d) {
    for (int l = 1; l <= kPerDoc; ++l) {
      Prihod_2& x = lines[size_t(l)];
      x = Prihod_2();
      x.setNn(1001 + int(rnd(kGoods)));
      x.setKol(1 + rnd(4));
      x.setCz(10);
      x.setS(uint8_t(1 + rnd(5)));
    }
    t.writeMany(bp, kPerDoc + 1, lines.data());
    Head h;
    h.setN(d + 1);
    h.setF1(true);
    h.setF2(true);
    const QDate day = QDate(2024, 1, 1).addDays(d % 75);  // 01.01 to 15.03
    h.setD(uint8_t(day.day()));
    h.setM(uint8_t(day.month()));
    h.setG(24);
    h.setBp(int32_t(bp));
    h.setEp(int32_t(bp + kPerDoc));
    z.writeMany(d, 1, &h);
    bp += kPerDoc + 1;
  }
}

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-stockdays-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = kSlots - 1;
    g.FlagSQL = false;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    writeOpening(ft.initbaza.path, ft.initb_kc.path);
    writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, 7u);
    writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, 11u);
  }
};

Store& store() {
  static Store s;
  return s;
}

// LMW_BENCH_STAGES=1 prints the time into the run at each stage.
void stage(const bench::RunTimer& t, const char* what) {
  if (qEnvironmentVariableIsSet("LMW_BENCH_STAGES")) std::printf("%s at %.1f ms\n", what, t.ms());
}

void BM_StockDaysFileMode(benchmark::State& state) {
  store();
  maker::MakerRun run;
  run.date = fromQDate(QDate(2024, 3, 15));
  for (int c = 1001; c < 1001 + kGoods; ++c) run.LT.add(QString::number(c), true);
  for (auto _ : state) {
    bench::RunTimer t;
    // The sets that make day stock hold the store's read lock over the run.
    FlatStoreLocker lock(FlatLockRead);
    maker::StockDaysOptions o;
    o.zeroTinySums = true;
    maker::StockDays days(run.date, {}, o);
    maker::makerRepStorage().OpeningBalances(days);
    stage(t, "opening balances");
    maker::makerRepStorage().StockDocuments(run, days);
    stage(t, "documents");
    int64_t rows = 0;
    g_sum.reset();
    days.ForEachRow(run.LT, [&](const TRecMarvik& r) {
      ++rows;
      if (!bench::digestOn()) return;
      g_sum.add(int64_t(r.Code));
      for (double x : {r.Dat, r.Kol, r.Sum, r.KolPlus, r.SumPlus, r.KolMinus, r.SumMinus, r.ProcNDS, r.Mip2})
        g_sum.add(x);
      g_sum.add(r.Name);
    });
    stage(t, "rows written");
    g_days = t.run();
    g_rows = rows;
    state.SetIterationTime(g_days.ms / 1000);
    state.counters["rows"] = double(rows);
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const std::vector<QString> files{ft.initbaza.path, ft.initb_kc.path, ft.pz_a.path,
                                   ft.pt_a.path,     ft.nz_a.path,     ft.nt_a.path};
  bench::rawReadLoop(state, files, g_raw);
}

// Of every opening card its code, stock block, price and group, and of
// every stock record its quantity (the path looks at both files where they
// lie); of every receipt and invoice header its date, lines, account,
// number and flags; of the lines of each posted one before the report date
// the goods code, group, quantity, price and weight.
void BM_ReadNeeded(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  auto before = [](const auto& h) {
    return bench::postedHead(h) && QDate(2000 + h.g(), h.m(), h.d()) < QDate(2024, 3, 15);
  };
  const bench::RecordRuns pLines = bench::lineRuns<Prihod_1>(ft.pz_a.path, before);
  const bench::RecordRuns nLines = bench::lineRuns<Naklad_1>(ft.nz_a.path, before);
  const bench::MappedRecords pz(ft.pz_a.path, Prihod_1::kSize), pt(ft.pt_a.path, Prihod_2::kSize),
      nz(ft.nz_a.path, Naklad_1::kSize), nt(ft.nt_a.path, Prihod_2::kSize);
  const bench::MappedRecords cards(ft.initbaza.path, Baz::kSize), stock(ft.initb_kc.path, Kcc::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = cards.fields(nullptr, {{4, 10}, {26, 6}, {280, 1}}) + stock.fields(nullptr, {{0, 6}});
    sum += pz.fields(nullptr, {{4, 3}, {64, 10}, {78, 2}, {102, 4}}) + pt.fields(&pLines, {{242, 43}, {437, 6}});
    sum += nz.fields(nullptr, {{6, 3}, {62, 10}, {76, 2}, {149, 4}}) + nt.fields(&nLines, {{242, 43}, {437, 6}});
    benchmark::DoNotOptimize(sum);
    g_needed = t.run();
    state.SetIterationTime(g_needed.ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_ReadNeeded)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockDaysFileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  // Before: the first form of the accumulator, a row object per code and
  // day found by its own key, measured here in the same way.
  printRatioLine("day stock", g_days, g_needed, {}, "program", "fields read");
  printRatioLine("day stock against whole files", g_days, g_raw, {11.6, 3});
  g_sum.print("day stock");
  return 0;
}
