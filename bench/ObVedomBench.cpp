// The goods turnover sheet over a generated store of 20,000 goods and
// 300,000 document lines of every kind (receipts, sales, transfers,
// revaluations, production): in file mode against reading the same files'
// bytes raw and writing its print synced (and against the read alone), and
// in SQL mode, after the store's transfer into an embedded
// database, against the engine's own count over the same joined rows; both
// in the same run. The statement with prices by sections runs over the same
// files against the same raw read. The store lives in /dev/shm when there
// is one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "BenchSqlDb.h"
#include "NeededBytes.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/moves/ObVedom.h"
#include "reports/turnover/ObVedomDC.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000;
constexpr int kSlots = 11;
constexpr int kDocs = 15000, kPerDoc = 20;  // 300,000 lines
TimedRun g_file, g_raw, g_sql, g_count, g_fetch, g_sek;
// Every run of the file-mode sides: each ratio takes the median of the later runs.
std::vector<TimedRun> g_fileRuns, g_rawRuns, g_sekRuns, g_rawSheetRuns, g_rawSekRuns;
// The print each file-mode statement leaves (its last run's).
QString g_sheetPrint, g_sekPrint;
bench::Digest g_sheetDigest, g_sekDigest;

// A run's print text after its first line (the moment of the run) and its
// grid: its cells, its widths and its fixed rows and columns.
void digestOf(const reports::TObVedom& v, bench::Digest& d) {
  d.reset();
  d.add(v.MemoPrint.mid(1));
  d.add(QString(v.PrintFN));
  const reports::RepGrid& g = v.StGrid;
  d.add(int64_t(g.rows)), d.add(int64_t(g.cols)), d.add(int64_t(g.fixedRows)), d.add(int64_t(g.fixedCols));
  d.add(g.texts);
  for (int w : g.widthsPx) d.add(int64_t(w));
}

void writeCards(const QString& bazaPath, const QString& kccPath) {
  fs::RecordFile b(bazaPath, Baz::kSize), k(kccPath, Kcc::kSize);
  b.rewrite();
  k.rewrite();
  std::vector<Baz> cards(1000);
  std::vector<Kcc> stock(static_cast<size_t>(1000) * kSlots);
  for (int i = 0; i < kGoods; i += 1000) {
    for (int j = 0; j < 1000; ++j) {
      Baz& c = cards[size_t(j)];
      c = Baz();
      c.setModel(i + j + 1);
      c.setZ_c(10 + (i + j) % 7);
      c.setP_c(12 + (i + j) % 9);
      c.setPs(1002 + (i + j) % 5);
      c.setSek(1);
      c.setUk((i + j) * kSlots);
      c.setName(QStringLiteral("Товар %1").arg(i + j));
      for (int s = 0; s < kSlots; ++s) {
        Kcc& r = stock[static_cast<size_t>(j) * kSlots + size_t(s)];
        r = Kcc();
        r.setKol(s >= 1 && s <= 3 ? 5 * s : 0);
      }
    }
    b.writeMany(i, 1000, cards.data());
    k.writeMany(static_cast<qint64>(i) * kSlots, static_cast<qint64>(stock.size()), stock.data());
  }
}

// Documents of one kind: every tenth document from `first` on, of `step`.
template <class Head, class Fill>
void writeDocs(const StoreFile& zf, const StoreFile& tf, int kindOf, const std::vector<int>& kinds, Fill fill) {
  fs::RecordFile z(zf.path, Head::kSize), t(tf.path, Prihod_2::kSize);
  z.rewrite();
  t.rewrite();
  std::vector<Prihod_2> lines(kPerDoc + 1);
  qint64 bp = 0, n = 0;
  uint32_t seed = 11u + uint32_t(kindOf);
  auto rnd = [&](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % m;
  };
  for (int d = 0; d < kDocs; ++d) {
    if (kinds[size_t(d % 10)] != kindOf) continue;
    for (int l = 1; l <= kPerDoc; ++l) {
      Prihod_2& x = lines[size_t(l)];
      x = Prihod_2();
      const int nn = int(rnd(kGoods)) + 1;
      x.setNn(nn);
      x.setKol(1 + rnd(4));
      x.setCz(10 + nn % 7);
      x.setCen(12 + nn % 9);
      x.setCzg(13 + nn % 9);
      x.setSum(14 + nn % 9);
      x.setSek(uint8_t(1 + nn % 2));
      x.setSek_n(uint8_t(1 + (nn + d) % 2));
      x.setName(QStringLiteral("Товар %1").arg(nn - 1));
    }
    t.writeMany(bp, kPerDoc + 1, lines.data());
    Head h;
    h.setN(int32_t(++n));
    h.setF1(true);
    h.setF2(true);
    const int day = d % 28 + 1, month = 1 + d % 4;
    h.setD(uint8_t(day));
    h.setM(uint8_t(month));
    h.setG(24);
    h.setBp(static_cast<int32_t>(bp));
    h.setEp(static_cast<int32_t>(bp + kPerDoc));
    fill(h, d, lines[1]);
    z.writeMany(n - 1, 1, &h);
    bp += kPerDoc + 1;
  }
}

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-obved-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = kSlots - 1;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    writeCards(ft.initbaza.path, ft.initb_kc.path);
    writeCards(ft.baza.path, ft.b_kcc.path);
    // Of every ten documents: 3 receipts, 4 sales, a transfer, a
    // revaluation and a production act.
    const std::vector<int> kinds = {0, 1, 1, 0, 1, 2, 1, 0, 3, 4};
    writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, 0, kinds, [](Prihod_1& h, int d, const Prihod_2&) {
      h.setH(int16_t(1 + d % 3));
      h.setK_p(1002 + d % 5);
    });
    writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, 1, kinds, [](Naklad_1& h, int d, const Prihod_2&) {
      h.setH(int16_t(1 + d % 3));
      h.setKod(1010 + d % 50);
      h.setKurs(1);
    });
    writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, 2, kinds, [](Vdok_1& h, int d, const Prihod_2&) {
      h.setHi(int16_t(1 + d % 3));
      h.setHp(int16_t(1 + (d + 1) % 3));
    });
    writeDocs<Prihod_1>(ft.az_a, ft.at_a, 3, kinds, [](Prihod_1& h, int d, const Prihod_2&) { h.setH(int16_t(1 + d % 3)); });
    writeDocs<Work_1>(ft.wz_a, ft.wt_a, 4, kinds, [](Work_1& h, int d, const Prihod_2& first) {
      h.setHi(int16_t(1 + d % 3));
      h.setHp(int16_t(1 + d % 3));
      h.setTl(first);
    });
  }
};

Store& store() {
  static Store s;
  return s;
}

void conditions() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  reports::SetRepAccount(p, 1, {});
}

struct Timed : reports::TObVedom {
  QElapsedTimer t;
  void lap(const char* what) {
    if (qEnvironmentVariableIsSet("LMW_BENCH_STAGES")) std::printf("%s %lld ms\n", what, (long long)t.restart());
  }
  void SetOst() override { t.start(); TObVedom::SetOst(); lap("opening"); }
  void SetPr() override { TObVedom::SetPr(); lap("receipts"); }
  void SetDk() override { TObVedom::SetDk(); lap("transfers"); }
  void SetWork() override { TObVedom::SetWork(); lap("production"); }
  void SetNk() override { TObVedom::SetNk(); lap("sales"); }
  void SetRePr() override { TObVedom::SetRePr(); lap("revaluations"); }
  void SetPrSQL() override { TObVedom::SetPrSQL(); lap("receipts"); }
  void SetDkSQL() override { TObVedom::SetDkSQL(); lap("transfers"); }
  void SetNkSQL() override { TObVedom::SetNkSQL(); lap("sales"); }
  void SetRePrSQL() override { TObVedom::SetRePrSQL(); lap("revaluations"); }
  void Clear() override { t.restart(); TObVedom::Clear(); lap("clear"); }
  void Print() override { TObVedom::Print(); lap("rows freed"); }
  void VideoGrid() override { lap("text"); TObVedom::VideoGrid(); lap("grid"); }
};

// The statement with prices by sections, stage by stage.
struct TimedSek : reports::TObVedomDivCenDivSek {
  QElapsedTimer t;
  void lap(const char* what) {
    if (qEnvironmentVariableIsSet("LMW_BENCH_STAGES")) std::printf("sections: %s %lld ms\n", what, (long long)t.restart());
  }
  void SetOst() override { t.start(); TObVedomDivCenDivSek::SetOst(); lap("opening"); }
  void SetPr() override { TObVedomDivCenDivSek::SetPr(); lap("receipts"); }
  void SetDk() override { TObVedomDivCenDivSek::SetDk(); lap("transfers"); }
  void SetWork() override { TObVedomDivCenDivSek::SetWork(); lap("production"); }
  void SetNk() override { TObVedomDivCenDivSek::SetNk(); lap("sales"); }
  void SetRePr() override { TObVedomDivCenDivSek::SetRePr(); lap("revaluations"); }
  void Clear() override { t.restart(); TObVedomDivCenDivSek::Clear(); lap("clear"); }
  // The grid is made beside the text, the rows freed after both.
  void Print() override { TObVedomDivCenDivSek::Print(); lap("text, grid and rows freed"); }
  ~TimedSek() override { t.restart(); }
};

void BM_SheetFileMode(benchmark::State& state) {
  store();
  globals().FlagSQL = false;
  conditions();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    Timed v;
    v.Work();
    g_file = t.run();
    g_fileRuns.push_back(g_file);
    state.SetIterationTime(g_file.ms / 1000);
    state.counters["lines"] = static_cast<double>(v.MemoPrint.size());
    g_sheetPrint = globals().DirTemp + QLatin1Char('/') + v.PrintFN;
  }
  if (!bench::digestOn()) return;
  // One more run, not timed.
  Timed v;
  v.Work();
  digestOf(v, g_sheetDigest);
}

// The statement with prices by sections, both price switches on.
void BM_SectionsWithPricesFileMode(benchmark::State& state) {
  store();
  globals().FlagSQL = false;
  conditions();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    TimedSek v;
    v.CBoxZC = v.CBoxRC = true;
    v.Work();
    g_sek = t.run();
    g_sekRuns.push_back(g_sek);
    state.SetIterationTime(g_sek.ms / 1000);
    state.counters["lines"] = static_cast<double>(v.MemoPrint.size());
    g_sekPrint = globals().DirTemp + QLatin1Char('/') + v.PrintFN;
  }
  if (!bench::digestOn()) return;
  TimedSek v;
  v.CBoxZC = v.CBoxRC = true;
  v.Work();
  digestOf(v, g_sekDigest);
}

std::vector<QString> sheetFiles() {
  const FileTable& ft = fileTable();
  return {ft.initbaza.path, ft.initb_kc.path, ft.pz_a.path, ft.pt_a.path, ft.vz_a.path, ft.vt_a.path,
          ft.wz_a.path,     ft.wt_a.path,     ft.nz_a.path, ft.nt_a.path, ft.az_a.path, ft.at_a.path};
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const std::vector<QString> files = sheetFiles();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    const uint64_t sum = bench::readFilesRaw(files);
    benchmark::DoNotOptimize(sum);
    g_raw = t.run();
    g_rawRuns.push_back(g_raw);
    state.SetIterationTime(g_raw.ms / 1000);
  }
}

// The same files read raw and then, as the statement ends, its print (as
// its last run left it) written anew and synced, as the statement replaces
// it: a temporary file, its data synced, then named. Runs after the
// statement.
void readAndWritePrint(benchmark::State& state, const QString& print, std::vector<TimedRun>& runs) {
  store();
  const std::vector<QString> files = sheetFiles();
  const QByteArray bytes = bench::fileBytes(print);
  if (bytes.isEmpty()) state.SkipWithError("the statement left no print");
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    uint64_t sum = bench::readFilesRaw(files);
    sum += bench::writeOutput(print + QStringLiteral(".raw"), bytes, true);
    benchmark::DoNotOptimize(sum);
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
  state.counters["written"] = double(bytes.size());
}
void BM_RawReadWriteSheetPrint(benchmark::State& state) { readAndWritePrint(state, g_sheetPrint, g_rawSheetRuns); }
void BM_RawReadWriteSectionsPrint(benchmark::State& state) { readAndWritePrint(state, g_sekPrint, g_rawSekRuns); }

// ---- SQL mode ----

std::unique_ptr<QTemporaryDir> g_dbDir;
fb::ConnectParams g_params;

void database() {
  if (g_dbDir) return;
  store();
  g_dbDir = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-obved-db-XXXXXX"));
  g_params = bench::sqlBenchDbOfStore(g_dbDir->filePath(QStringLiteral("bench.fdb")));
  reports::SetRepDataModeSQL(true);
}

void BM_SheetSqlMode(benchmark::State& state) {
  database();
  globals().FlagSQL = true;
  conditions();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    Timed v;
    v.Work();
    g_sql = t.run();
    state.SetIterationTime(g_sql.ms / 1000);
  }
}

void BM_EngineCountSameRows(benchmark::State& state) {
  database();
  TDataMod& dm = DataMod();
  // The statements the sheet reads, and the opening balances it starts from.
  QStringList sqls;
  for (fb::Query* q : {dm.SelectRepPrhForMoveNoBuf(-1, -1, -1, -1, {}), dm.SelectRepVnkForMoveNoBuf(-1, -1, -1, {}),
                       dm.SelectRepNklForMoveDadezNoBuf(-1, -1, -1, -1, {}),
                       dm.SelectRepRePrForMoveNoBuf(-1, -1, -1, -1, {})})
    if (q) sqls << q->sql();
  sqls << QStringLiteral("SELECT * FROM INIT_BAZA b, INIT_KCC k WHERE b.INIT_BAZA_ID = k.INIT_KCC_ID");
  fb::Connection c;
  c.open(g_params);
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    int64_t rows = 0;
    for (const QString& s : sqls) {
      fb::Transaction tr(c, fb::TransOptions::read());
      fb::Query q(c, &tr);
      q.setSql(QStringLiteral("SELECT COUNT(*) FROM (") + s + QStringLiteral(")"));
      q.open();
      rows += q.asText(q.fieldName(0)).toLongLong();
      q.close();
    }
    g_count = t.run();
    state.SetIterationTime(g_count.ms / 1000);
    state.counters["rows"] = static_cast<double>(rows);
  }
}

// For comparison: the same statements' rows fetched by a bare cursor.
void BM_EngineFetchSameRows(benchmark::State& state) {
  database();
  TDataMod& dm = DataMod();
  QStringList sqls;
  for (fb::Query* q : {dm.SelectRepPrhForMoveNoBuf(-1, -1, -1, -1, {}), dm.SelectRepVnkForMoveNoBuf(-1, -1, -1, {}),
                       dm.SelectRepNklForMoveDadezNoBuf(-1, -1, -1, -1, {}),
                       dm.SelectRepRePrForMoveNoBuf(-1, -1, -1, -1, {})})
    if (q) sqls << q->sql();
  fb::Connection c;
  c.open(g_params);
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    int64_t rows = 0;
    for (const QString& s : sqls) {
      fb::Transaction tr(c, fb::TransOptions::read());
      fb::Query q(c, &tr);
      q.setSql(s);
      for (q.open(); !q.eof(); q.next()) ++rows;
      q.close();
    }
    g_fetch = t.run();
    state.SetIterationTime(g_fetch.ms / 1000);
    state.counters["rows"] = static_cast<double>(rows);
  }
}

}  // namespace

BENCHMARK(BM_EngineFetchSameRows)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetFileMode)->Iterations(lmw::bench::benchIterations(10))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadWriteSheetPrint)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionsWithPricesFileMode)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadWriteSectionsPrint)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCountSameRows)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetSqlMode)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  // One run of either side can be far off on a shared machine: the file-mode
  // ratios compare each side's median run after its first (which meets the
  // files and the memory cold).
  auto later = [](const std::vector<TimedRun>& runs) {
    return bench::medianRun(runs.size() > 1 ? std::vector<TimedRun>(runs.begin() + 1, runs.end()) : runs);
  };
  if (!g_fileRuns.empty()) g_file = later(g_fileRuns);
  if (!g_sekRuns.empty()) g_sek = later(g_sekRuns);
  if (!g_rawRuns.empty()) g_raw = later(g_rawRuns);
  const TimedRun rawSheet = g_rawSheetRuns.empty() ? TimedRun{} : later(g_rawSheetRuns),
                 rawSek = g_rawSekRuns.empty() ? TimedRun{} : later(g_rawSekRuns);
  // The ratios before were measured on this machine from one run of the
  // sheet as it was. In SQL mode the sheet needs every line, not sums (see
  // the SQL readers), so its aim is against the bare fetch of the same rows;
  // the engine's count is printed beside it for scale.
  // Each statement against the least it must do: read its files and write
  // its print synced; against the read alone after.
  printRatioLine("file mode", g_file, rawSheet, {}, "sheet", "raw read + print written");
  g_sheetDigest.print("file mode: the sheet's print and grid");
  printRatioLine("file mode, against the read alone", g_file, g_raw, {2.17, 3}, "sheet", "raw read");
  printRatioLine("file mode", g_sek, rawSek, {}, "with prices by sections", "raw read + print written");
  g_sekDigest.print("file mode: with prices by sections, print and grid");
  printRatioLine("file mode, against the read alone", g_sek, g_raw, {5.07, 3}, "with prices by sections",
                 "raw read");
  printRatioLine("SQL mode", g_sql, g_count, {}, "sheet", "engine count");
  printRatioLine("SQL mode", g_sql, g_fetch, {1.43, 2}, "sheet", "bare fetch");
  g_dbDir.reset();
  return 0;
}
