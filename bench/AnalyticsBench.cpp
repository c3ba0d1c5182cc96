// One month of goods profitability and one turnover analysis over a
// generated store of 20,000 goods and 300,000 document lines (receipts,
// sales, transfers, revaluations, production, money operations), against
// reading raw the bytes each reads (recorded in one run), and against
// reading the same files whole, in the same run. The month's sides by their
// median run, as the month's files are synced and made anew each run. The
// store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "PathIo.h"
#include "base/Globals.h"
#include "platform/fs/RecordFile.h"
#include "reports/analytics/AnalitBlanks.h"
#include "reports/analytics/OLAP.h"
#include "reports/framework/RepConditions.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000;
constexpr int kAccounts = 11;
constexpr int kDocs = 15000, kPerDoc = 20;  // 300,000 lines
TimedRun g_olap, g_turnover, g_rawOlap, g_rawTurnover, g_ioOlap, g_ioTurnover;
bench::Digest g_olapSum;

struct Rng {
  uint32_t seed;
  uint32_t operator()(uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % m;
  }
};

// The opening cards: every goods item on accounts 1 to 3.
void writeOpening(const FileTable& ft) {
  fs::RecordFile b(ft.initbaza.path, Baz::kSize), k(ft.initb_kc.path, Kcc::kSize);
  b.rewrite();
  k.rewrite();
  std::vector<Baz> cards(static_cast<size_t>(kGoods));
  std::vector<Kcc> stock(size_t(kGoods) * kAccounts);
  for (int i = 0; i < kGoods; ++i) {
    Baz& c = cards[size_t(i)];
    c.setModel(i + 1);
    c.setZ_c(10 + i % 7);
    c.setP_c(12 + i % 9);
    c.setS(uint8_t(1 + i % 50));
    c.setUk(i * kAccounts);
    c.setName(QStringLiteral("Товар %1").arg(i));
    for (int s = 1; s <= 3; ++s) stock[size_t(i) * kAccounts + size_t(s)].setKol(5 * s);
  }
  b.writeMany(0, kGoods, cards.data());
  k.writeMany(0, qint64(stock.size()), stock.data());
}

// Headers of one kind (every tenth document of that kind) with their lines.
template <class Head, class Fill>
void writeDocs(const StoreFile& zf, const StoreFile& tf, int kind, Fill fill) {
  static const int kinds[10] = {0, 1, 1, 0, 1, 2, 1, 0, 3, 4};
  fs::RecordFile z(zf.path, Head::kSize), t(tf.path, Prihod_2::kSize);
  z.rewrite();
  t.rewrite();
  std::vector<Prihod_2> lines(kPerDoc + 1);
  Rng rnd{17u + uint32_t(kind)};
  qint64 bp = 0, n = 0;
  for (int d = 0; d < kDocs; ++d) {
    if (kinds[d % 10] != kind) continue;
    for (int l = 1; l <= kPerDoc; ++l) {
      Prihod_2& x = lines[size_t(l)];
      x = Prihod_2();
      const int nn = int(rnd(kGoods)) + 1;
      x.setNn(nn);
      x.setS(uint8_t(1 + nn % 50));
      x.setKol(1 + rnd(4));
      x.setCz(10 + nn % 7);
      x.setCen(12 + nn % 9);
      x.setCzg(13 + nn % 9);
      x.setSum(14 + nn % 9);
      x.setName(QStringLiteral("Товар %1").arg(nn - 1));
    }
    t.writeMany(bp, kPerDoc + 1, lines.data());
    Head h;
    h.setN(int32_t(++n));
    h.setF1(true);
    h.setF2(true);
    h.setD(uint8_t(d % 28 + 1));
    h.setM(uint8_t(1 + d % 4));
    h.setG(24);
    h.setBp(int32_t(bp));
    h.setEp(int32_t(bp + kPerDoc));
    fill(h, d, lines[1]);
    z.writeMany(n - 1, 1, &h);
    bp += kPerDoc + 1;
  }
}

void writeMoney(const FileTable& ft) {
  fs::RecordFile m(ft.balans.path, TAccountRec::kSize);
  m.rewrite();
  std::vector<TAccountRec> recs(3000);
  for (int i = 0; i < int(recs.size()); ++i) {
    TAccountRec& r = recs[size_t(i)];
    r.setN(i + 1);
    r.setD(uint8_t(i % 28 + 1)), r.setM(uint8_t(1 + i % 4)), r.setG(24);
    r.setKodI(1010 + i % 50);
    r.setKodP(3);
    r.setSum(100 + i % 13);
    r.setCodeB(uint8_t(1 + i % 3));
  }
  m.writeMany(0, qint64(recs.size()), recs.data());
}

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-analytics-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = kAccounts - 1;
    g.FlagSQL = false;
    g.RepSQLMode = false;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    writeOpening(ft);
    writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, 0, [](Prihod_1& h, int d, const Prihod_2&) {
      h.setH(int16_t(1 + d % 3));
      h.setK_p(1002 + d % 5);
    });
    writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, 1, [](Naklad_1& h, int d, const Prihod_2&) {
      h.setH(int16_t(1 + d % 3));
      h.setKod(1010 + d % 50);
      h.setKurs(1);
    });
    writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, 2, [](Vdok_1& h, int d, const Prihod_2&) {
      h.setHi(int16_t(1 + d % 3));
      h.setHp(int16_t(1 + (d + 1) % 3));
    });
    writeDocs<Prihod_1>(ft.az_a, ft.at_a, 3, [](Prihod_1& h, int d, const Prihod_2&) { h.setH(int16_t(1 + d % 3)); });
    writeDocs<Work_1>(ft.wz_a, ft.wt_a, 4, [](Work_1& h, int d, const Prihod_2& first) {
      h.setHi(int16_t(1 + d % 3));
      h.setHp(int16_t(1 + d % 3));
      h.setTl(first);
    });
    writeMoney(ft);
  }
};

Store& store() {
  static Store s;
  return s;
}

std::vector<QString> documentFiles() {
  const FileTable& ft = fileTable();
  return {ft.pz_a.path, ft.pt_a.path, ft.vz_a.path, ft.vt_a.path, ft.nz_a.path,
          ft.nt_a.path, ft.az_a.path, ft.at_a.path, ft.wz_a.path, ft.wt_a.path};
}

void profitabilityMonth() {
  reports::TRepOLAPRun r;
  r.Month = 3;
  r.EdYear = QStringLiteral("2024");
  r.Accounts = {1};
  r.Work();
}

void BM_ProfitabilityMonth(benchmark::State& state) {
  store();
  std::vector<TimedRun> runs;
  for (auto _ : state) {
    bench::RunTimer t;
    profitabilityMonth();
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
  g_olap = bench::medianRun(runs);
  if (!bench::digestOn()) return;
  // The month's two files the calculation leaves.
  g_olapSum.reset();
  const QString stem = reports::OlapFolder() + QLatin1Char('/') + reports::OlapStem(3, 2024);
  for (const char* ext : {".ol1", ".it"}) g_olapSum.file(stem + QLatin1String(ext));
}

// The calculation reads of its files only the documents of its period and
// before: the bytes one run reads (recorded once, untimed), read again raw.
// Its month files are written aside and put in place of the last ones, so
// the raw writes go to fresh files put in place of their twins likewise.
void BM_ReplayProfitabilityReads(benchmark::State& state) {
  static const bench::PathIo io = bench::PathIo::record(store().tmp->path(), profitabilityMonth);
  state.SetLabel(io.text());
  std::vector<TimedRun> runs;
  for (auto _ : state) {
    bench::RunTimer t;
    benchmark::DoNotOptimize(io.replay(true, true));
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
  g_ioOlap = bench::medianRun(runs);
}

// The calculation reads the opening cards and every document file once.
void BM_RawReadProfitabilityFiles(benchmark::State& state) {
  store();
  std::vector<QString> files = documentFiles();
  files.push_back(fileTable().initbaza.path);
  files.push_back(fileTable().initb_kc.path);
  std::vector<TimedRun> runs;
  bench::rawReadLoop(state, files, runs);
  g_rawOlap = bench::medianRun(runs);
}

void turnoverPeriod() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  p.h = -1;
}

void BM_TurnoverAnalysis(benchmark::State& state) {
  store();
  turnoverPeriod();
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TAnalitOborot a;
    a.Compute();
    g_turnover = t.run();
    state.SetIterationTime(g_turnover.ms / 1000);
    state.counters["rows"] = double(a.LstOb.size());
  }
}

// The bytes one analysis reads (recorded once, untimed), read again raw.
void BM_ReplayTurnoverReads(benchmark::State& state) {
  turnoverPeriod();
  static const bench::PathIo io = bench::PathIo::record(store().tmp->path(), [] {
    reports::TAnalitOborot a;
    a.Compute();
  });
  bench::replayLoop(state, io, g_ioTurnover);
}

// The analysis reads the documents three times (the turnover and the two
// balances) and the invoices a fourth, and the opening cards and the money
// operations: the raw read reads the same.
void BM_RawReadTurnoverFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  std::vector<QString> files;
  for (int pass = 0; pass < 3; ++pass)
    for (const QString& f : documentFiles()) files.push_back(f);
  for (const QString& f : {ft.nz_a.path, ft.nt_a.path, ft.balans.path, ft.balans.path, ft.balans.path,
                           ft.initbaza.path, ft.initb_kc.path})
    files.push_back(f);
  for (auto _ : state) {
    bench::RunTimer t;
    benchmark::DoNotOptimize(bench::readFilesRaw(files));
    g_rawTurnover = t.run();
    state.SetIterationTime(g_rawTurnover.ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_RawReadProfitabilityFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfitabilityMonth)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayProfitabilityReads)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadTurnoverFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnoverAnalysis)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayTurnoverReads)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  // Before: the rows searched from the first one for every card and line,
  // measured on this machine (102). The turnover analysis looks its rows up
  // by key as it always did; its aim is the same.
  // Each first against the bytes it reads, then against its files read whole.
  printRatioLine("profitability", g_olap, g_ioOlap, {}, "one month", "its reads done raw");
  printRatioLine("profitability against whole files", g_olap, g_rawOlap, {102, 3}, "one month", "raw read");
  g_olapSum.print("profitability: the month's files");
  printRatioLine("turnover analysis", g_turnover, g_ioTurnover, {}, "four passes", "its reads done raw");
  printRatioLine("turnover analysis against whole files", g_turnover, g_rawTurnover, {}, "four passes", "raw read");
  std::printf("turnover analysis: aim <= 3\n");
  return 0;
}
