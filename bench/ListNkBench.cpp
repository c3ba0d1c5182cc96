// The sales invoice register over 50,000 invoices of 20 lines: WorkFile
// against the least it must read (every header whole, of each kept
// invoice's lines the fields its sums read, from the kept mappings it reads
// them through), then against reading the same two files' bytes raw in the
// same run; WorkSQL on
// the embedded engine against one prepared statement fetching the same rows
// by a bare cursor; and the handheld debt list over 20,000 invoices and
// 200,000 money operations against a raw read of the files it must read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "BenchSqlDb.h"
#include "NeededBytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fs/RecordFile.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/ListNk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

using namespace lmw;

namespace {

constexpr int kInvoices = 50000;
constexpr int kDebtInvoices = 20000;
constexpr int kLines = 20;
constexpr int kOperations = 200000;
TimedRun g_workMs, g_rawMs, g_neededMs, g_debtMs, g_rawDebtMs;
bench::Digest g_debtDigest;  // the debt rows and the file written
TimedRun g_sqlMs, g_sqlBareMs, g_sqlLinesMs, g_sqlLinesBareMs;

// The data go to memory where the system has it: the stores take some 3 GB,
// and a raw read compared with the run should not meet a full disk.
QString scratch() { return bench::benchRoot() + QStringLiteral("/lmw-listnk-bench-XXXXXX"); }

// The register's period: the last 30 days and today.
void setPeriod() {
  reports::InitParamRec();
  const QDate b = QDate::currentDate().addDays(-30), e = QDate::currentDate().addDays(1);
  TParamRec& p = reports::ParamRec();
  p.db = uint16_t(b.day()), p.mb = uint16_t(b.month()), p.gb = uint16_t(b.year() % 100);
  p.de = uint16_t(e.day()), p.me = uint16_t(e.month()), p.ge = uint16_t(e.year() % 100);
}

std::vector<Prihod_2> lineSet() {
  std::vector<Prihod_2> lines(kLines + 1);  // a filler record, then the lines
  for (int j = 1; j <= kLines; ++j) {
    Prihod_2& t = lines[size_t(j)];
    t.setNn(j);
    t.setS(uint8_t(1 + j % 5));
    t.setSek(1);
    t.setKol(j);
    t.setCen(10);
    t.setCzg(12);
    t.setCz(8);
    t.setPnds(j % 2 ? 20 : 10);
  }
  return lines;
}

// A data folder of invoices of 20 lines dated within the last month (inside
// the run's period and the debt list's), and money operations paying them.
struct Store {
  QTemporaryDir tmp{scratch()};
  explicit Store(int invoices, int operations) {
    QDir().mkpath(tmp.path() + "/base/dat");
    QDir().mkpath(tmp.path() + "/base/COMMON");
    QDir().mkpath(tmp.path() + "/temp");
    for (const char* f : {"/base/dat/blockf.dat", "/base/dat/binfo.dat"}) {
      QFile x(tmp.path() + f);
      x.open(QIODevice::WriteOnly);
    }
    use();
    fs::RecordFile nz(fileTable().nz_a.path, Naklad_1::kSize), nt(fileTable().nt_a.path, Prihod_2::kSize);
    nz.rewrite();
    nt.rewrite();
    const std::vector<Prihod_2> lines = lineSet();
    std::vector<Naklad_1> heads(1000);
    for (int i = 0; i < invoices; i += 1000) {
      for (int k = 0; k < 1000; ++k) {
        Naklad_1& h = heads[size_t(k)];
        h.setN(i + k + 1);
        const QDate d = QDate::currentDate().addDays(-((i + k) % 28));
        h.setD(uint8_t(d.day()));
        h.setM(uint8_t(d.month()));
        h.setG(uint8_t(d.year() % 100));
        h.setF1(true);
        h.setF2(true);
        h.setKod(1002 + (i + k) % 300);
        h.setBp((i + k) * (kLines + 1));
        h.setEp((i + k) * (kLines + 1) + kLines);
        nt.writeMany(qint64(i + k) * (kLines + 1), kLines + 1, lines.data());
      }
      nz.writeMany(i, 1000, heads.data());
    }
    fs::RecordFile bal(fileTable().balans.path, TAccountRec::kSize);
    bal.rewrite();
    std::vector<TAccountRec> ops(1000);
    for (int i = 0; i < operations; i += 1000) {
      for (int k = 0; k < 1000; ++k) {
        TAccountRec& a = ops[size_t(k)];
        const int inv = (i + k) % invoices;
        a.setN(i + k + 1);
        a.setKodI(1002 + inv % 300);
        a.setDNom(inv + 1);
        a.setSum(5);
      }
      bal.writeMany(i, 1000, ops.data());
    }
  }
  // Makes this folder the program's data folder.
  void use() {
    Globals& g = globals();
    g.FlagSQL = false;
    g.RepSQLMode = false;
    g.DirBase = tmp.path() + "/base";
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    g.FlagVideoS = false;
    AssignFileNames();
    setPeriod();
  }
};

// Reads the files' bytes as fast as the system gives them.
qint64 rawRead(std::initializer_list<QString> paths) {
  static bench::PageBuffer buf(1 << 20);
  qint64 total = 0;
  for (const QString& p : paths) {
    const int fd = ::open(p.toLocal8Bit().constData(), O_RDONLY);
    ssize_t n;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0) total += n;
    ::close(fd);
  }
  return total;
}

Store& store() {
  static Store s(kInvoices, 0);
  s.use();
  return s;
}

Store& debtStore() {
  static Store s(kDebtInvoices, kOperations);
  s.use();
  return s;
}

// The same register in a database of the embedded engine: one invoice of 20
// lines saved by the data module, copied by the engine to 50,000.
struct Db {
  QTemporaryDir dir{scratch()};
  fb::ConnectParams p;
  Db() {
    p = bench::createSqlBenchDb(dir.filePath(QStringLiteral("bench.fdb")));
    use();
    TDataMod dm;
    dm.TestFormatSQL();
    Naklad_1 z;
    const QDate d = QDate::currentDate().addDays(-3);
    z.setN(1);
    z.setD(uint8_t(d.day()));
    z.setM(uint8_t(d.month()));
    z.setG(uint8_t(d.year() % 100));
    z.setF1(true);
    z.setF2(true);
    z.setKurs(1);
    z.setKod(1002);
    std::vector<Prihod_2> lines = lineSet();
    lines.erase(lines.begin());
    bench::copyInvoices(p, dm.SaveNewNkl(z, lines), kInvoices, [](int i) { return 1002 + (i - 1) % 300; });
    DataMod().DisConnectDB();
  }
  void use() {
    Globals& g = globals();
    g.FlagSQL = true;
    g.RepSQLMode = true;
    g.SQLServerName.clear();
    g.SQLDBName = p.path;
    setPeriod();
  }
};

Db& database() {
  static std::unique_ptr<Db> db;
  if (!db) db = std::make_unique<Db>();
  db->use();
  return *db;
}

void BM_WorkFile(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    reports::TListNk nk;
    nk.ReadConditions();
    nk.WorkFile();
    g_workMs = t.run();
    benchmark::DoNotOptimize(nk.StGRep.size());
  }
}
BENCHMARK(BM_WorkFile)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

void BM_RawRead(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    const qint64 total = rawRead({fileTable().nz_a.path, fileTable().nt_a.path});
    g_rawMs = t.run();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

// The headers whole (the register reads most of their fields); of the lines
// of every posted invoice in the period (all of the store's) the fields a
// line's sums read: the volume, the goods group, quantity to the prices,
// the boxes and markups to the section, VAT, weight and the mark.
void BM_NeededRead(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const bench::RecordRuns runs =
      bench::lineRuns<Naklad_1>(ft.nz_a.path, [](const Naklad_1& h) { return bench::postedHead(h); });
  const bench::MappedRecords heads(ft.nz_a.path, Naklad_1::kSize), lines(ft.nt_a.path, Prihod_2::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    uint64_t sum = heads.fields(nullptr, {{0, Naklad_1::kSize}});
    sum += lines.fields(&runs, {{25, 6}, {248, 1}, {251, 12}, {267, 6}, {279, 30}, {345, 14}, {368, 1}, {431, 12},
                                {493, 1}});
    g_neededMs = t.run();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_NeededRead)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

// The debt list sums each kept invoice's lines and matches every operation:
// the raw read takes the headers, the lines and the operations.
void BM_DebtList(benchmark::State& state) {
  debtStore();
  std::array<int32_t, 25> all{};
  all[0] = -1;
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    reports::TListNk nk;
    nk.ExportInPPC(all, globals().DirTemp + "/ppc", false);
    g_debtMs = t.run();
    if (bench::digestOn()) {
      g_debtDigest.reset();
      for (const TRecReport& r : nk.StGRep) {
        g_debtDigest.add(int64_t(r.n));
        g_debtDigest.add(int64_t(r.ik));
        g_debtDigest.add(r.sump);
        g_debtDigest.add(r.plata);
      }
      g_debtDigest.file(globals().DirTemp + "/ppc/FDAT/dolg.zz");
    }
  }
}
BENCHMARK(BM_DebtList)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

void BM_RawDebtRead(benchmark::State& state) {
  debtStore();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    const qint64 total = rawRead({fileTable().nz_a.path, fileTable().nt_a.path, fileTable().balans.path});
    g_rawDebtMs = t.run();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_RawDebtRead)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

// WorkSQL with no line condition takes the header totals; with the VAT
// columns it reads every invoice's lines.
void runSql(benchmark::State& state, bool lines, TimedRun& ms) {
  database();
  for (auto _ : state) {
    reports::TListNk nk;
    nk.C.CBoxRNDS = lines;
    nk.ReadConditions();
    bench::RunTimer t;
    t.start();
    nk.WorkSQL();
    ms = t.run();
    state.counters["rows"] = double(nk.StGRep.size());
    state.counters["line queries"] = nk.LineQueries;
  }
}
void BM_WorkSQL(benchmark::State& state) { runSql(state, false, g_sqlMs); }
void BM_WorkSQLLines(benchmark::State& state) { runSql(state, true, g_sqlLinesMs); }

// The engine's pace: one prepared statement over the same rows, every row
// fetched by a bare cursor. The headers: the register's own statement; the
// lines: the headers of the period joined with their lines.
void runBare(benchmark::State& state, bool lines, TimedRun& ms) {
  database();
  reports::TListNk nk;
  nk.ReadConditions();
  QString sql;
  if (lines) {
    sql = QStringLiteral(
        "SELECT z.*, t.* FROM NZ z JOIN NT t ON t.ID = z.NZ_ID WHERE (z.NZ_F2 = 1) AND (z.NZ_F1 = 1) AND (z.NZ_N > 0) "
        "AND (z.NZ_DAT >= :DATB) AND (z.NZ_DAT < :DATE) ORDER BY z.NZ_DAT");
  } else if (fb::Query* built = DataMod().SelectRepNklSumForListNoBuf(nk.db, nk.de, 0, -1, -1, -1, false, false, false)) {
    sql = built->sql();
  }
  DataMod().DisConnectDB();
  fb::Connection c;
  c.open(database().p);
  int64_t rows = 0;
  for (auto _ : state) ms = bench::bareFetch(c, sql, nk.db, nk.de, rows);
  state.counters["rows"] = double(rows);
}
void BM_SqlHeadersBare(benchmark::State& state) { runBare(state, false, g_sqlBareMs); }
void BM_SqlLinesBare(benchmark::State& state) { runBare(state, true, g_sqlLinesBareMs); }

BENCHMARK(BM_WorkSQL)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(2));
BENCHMARK(BM_SqlHeadersBare)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(2));
BENCHMARK(BM_WorkSQLLines)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(1));
BENCHMARK(BM_SqlLinesBare)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(1));

}  // namespace

int main(int argc, char** argv) {
  const int rc = runRatioBenchmarks(argc, argv, g_workMs, g_neededMs, "program", "fields read");
  printRatioLine(nullptr, g_workMs, g_rawMs, {}, "program", "raw read");
  printRatioLine("debt list (headers, lines, operations)", g_debtMs, g_rawDebtMs, {2.92, 3});
  g_debtDigest.print("debt list");
  printRatioLine("WorkSQL by the header totals", g_sqlMs, g_sqlBareMs, {}, "data module", "bare fetch");
  printRatioLine("WorkSQL reading the lines", g_sqlLinesMs, g_sqlLinesBareMs, {}, "data module", "bare fetch");
  return rc;
}
