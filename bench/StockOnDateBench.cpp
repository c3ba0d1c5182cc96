// The stock of every batch on every account as of a date, computed from the
// opening stock and 289,000 stock movements (the database service's stock
// at a past date, TFormCBazaTemp, which writes it as tempbaza.dat and
// tempb_kc.dat): 20,000 goods with opening stock on three accounts, and
// posted documents of 50 lines, 3 receipts to 5 sales to a transfer between
// two accounts (a transfer line moves stock twice: out of one account, into
// another). A peer's published figure for a stock balance
// over as many movements is 26.7 s. In file mode against reading the same
// files raw and writing as many bytes as the result; in SQL mode, after the
// store's transfer into an embedded database, against the engine counting
// and fetching the rows of the same statements. The store lives in /dev/shm
// when there is one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "BenchSqlDb.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "service/CBazaTemp.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000;
constexpr int kSlots = 11;
constexpr int kPerDoc = 50;
constexpr int kGroups = 578;  // of 9 documents: 3 receipts, 5 sales, a transfer
constexpr int kMovements = kGroups * (3 + 5 + 2) * kPerDoc;
static_assert(kMovements == 289000);
constexpr double kPeerMs = 26700;
const QString kDate = QStringLiteral("01.12.24");  // every document lies before it
TimedRun g_sql, g_count, g_fetch;
// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_file, g_raw;
qint64 g_outBytes = 0;
// The file mode's result: both files' bytes as the last run wrote them.
bench::Digest g_digest;

Baz goodsCard(int i) {
  Baz c;
  c.setModel(i + 1);
  c.setName(QStringLiteral("Товар %1").arg(i));
  c.setZ_c(10 + i % 7);
  c.setP_c(12 + i % 9);
  c.setPs(1002 + i % 5);
  c.setSek(1);
  c.setS(1);
  return c;
}

// A document line of goods item i as its batch stands on the card.
Prihod_2 lineOf(int i, double kol) {
  const Baz c = goodsCard(i);
  Prihod_2 t;
  t.setNn(c.model());
  t.setName(c.name());
  t.setS(c.s());
  t.setKol(kol);
  t.setCz(c.z_c());
  t.setCen(c.p_c());
  t.setCzg(c.p_c());
  t.setSum(c.p_c() * kol);
  t.setPst(c.ps());
  t.setSek(c.sek());
  t.setSek_n(c.sek());
  return t;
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
      c = goodsCard(i + j);
      c.setUk((i + j) * kSlots);
      for (int s = 0; s < kSlots; ++s) {
        Kcc& r = stock[static_cast<size_t>(j) * kSlots + size_t(s)];
        r = Kcc();
        r.setKol(s >= 1 && s <= 3 ? 50 * s : 0);
      }
    }
    b.writeMany(i, 1000, cards.data());
    k.writeMany(static_cast<qint64>(i) * kSlots, static_cast<qint64>(stock.size()), stock.data());
  }
}

// The posted documents of one kind: `count` of them, the d-th dated in
// January to November 2024, its lines of goods picked by a fixed sequence.
template <class Head, class Fill>
void writeDocs(const StoreFile& zf, const StoreFile& tf, int count, uint32_t seed, Fill fill) {
  fs::RecordFile z(zf.path, Head::kSize), t(tf.path, Prihod_2::kSize);
  z.rewrite();
  t.rewrite();
  std::vector<Prihod_2> lines(kPerDoc + 1);
  auto rnd = [&](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % m;
  };
  qint64 bp = 0;
  for (int d = 0; d < count; ++d) {
    for (int l = 1; l <= kPerDoc; ++l) lines[size_t(l)] = lineOf(int(rnd(kGoods)), 1 + rnd(4));
    t.writeMany(bp, kPerDoc + 1, lines.data());
    Head h;
    h.setN(d + 1);
    h.setF1(true);
    h.setF2(true);
    h.setD(uint8_t(d % 28 + 1));
    h.setM(uint8_t(1 + d % 11));
    h.setG(24);
    h.setBp(static_cast<int32_t>(bp));
    h.setEp(static_cast<int32_t>(bp + kPerDoc));
    fill(h, d);
    z.writeMany(d, 1, &h);
    bp += kPerDoc + 1;
  }
}

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-stockdate-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path() + "/temp";
    g.KSMax = kSlots - 1;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    QDir().mkpath(g.DirTemp);
    AssignFileNames();
    const FileTable& ft = fileTable();
    writeCards(ft.initbaza.path, ft.initb_kc.path);
    writeCards(ft.baza.path, ft.b_kcc.path);
    writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, 3 * kGroups, 11, [](Prihod_1& h, int d) {
      h.setH(int16_t(1 + d % 3));
      h.setK_p(1002 + d % 5);
    });
    writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, 5 * kGroups, 12, [](Naklad_1& h, int d) {
      h.setH(int16_t(1 + d % 3));
      h.setKod(1010 + d % 50);
      h.setKurs(1);
    });
    writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, kGroups, 13, [](Vdok_1& h, int d) {
      h.setHi(int16_t(1 + d % 3));
      h.setHp(int16_t(1 + (d + 1) % 3));
    });
    // The kinds the store holds none of.
    for (const StoreFile* f : {&ft.wz_a, &ft.wt_a, &ft.az_a, &ft.at_a}) QFile(f->path).open(QIODevice::WriteOnly);
  }
};

Store& store() {
  static Store s;
  return s;
}

// One computer for every run, as a caller that keeps it runs it again.
TimedRun runOnDate() {
  static TFormCBazaTemp c;
  bench::RunTimer t;
  t.start();
  c.DTxt = kDate;
  c.Work();
  return t.run();
}

qint64 resultBytes() {
  return QFileInfo(fileTable().tempbaza.path).size() + QFileInfo(fileTable().tempb_kc.path).size();
}

void BM_OnDateFileMode(benchmark::State& state) {
  store();
  globals().FlagSQL = false;
  runOnDate();  // the first run, untimed
  for (auto _ : state) {
    g_file.push_back(runOnDate());
    state.SetIterationTime(g_file.back().ms / 1000);
  }
  g_outBytes = resultBytes();
  if (bench::digestOn()) {
    g_digest.reset();
    g_digest.file(fileTable().tempbaza.path);
    g_digest.file(fileTable().tempb_kc.path);
  }
  state.counters["movements"] = kMovements;
  state.counters["result_kb"] = static_cast<double>(g_outBytes) / 1024;
}

// The files the file mode reads, read raw, and as many bytes as its result
// written to a new file.
void BM_RawReadWriteSameBytes(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const std::vector<QString> files{ft.initbaza.path, ft.initb_kc.path, ft.pz_a.path, ft.pt_a.path,
                                   ft.vz_a.path,    ft.vt_a.path,    ft.nz_a.path, ft.nt_a.path};
  bench::PageBuffer buf(1 << 20);
  const QByteArray out = QFile::encodeName(globals().DirTemp + QStringLiteral("/raw.out"));
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    uint64_t sum = bench::readFilesRaw(files);
    const int fd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (qint64 left = g_outBytes; left > 0; left -= qint64(buf.size()))
      sum += size_t(::write(fd, buf.data(), size_t(std::min<qint64>(left, qint64(buf.size())))));
    ::close(fd);
    benchmark::DoNotOptimize(sum);
    g_raw.push_back(t.run());
    state.SetIterationTime(g_raw.back().ms / 1000);
  }
}

// ---- SQL mode ----

std::unique_ptr<QTemporaryDir> g_dbDir;
fb::ConnectParams g_params;

void database() {
  if (g_dbDir) return;
  store();
  g_dbDir = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-stockdate-db-XXXXXX"));
  g_params = bench::sqlBenchDbOfStore(g_dbDir->filePath(QStringLiteral("bench.fdb")));
  AssignFileNames();
}

void BM_OnDateSqlMode(benchmark::State& state) {
  database();
  globals().FlagSQL = true;
  for (auto _ : state) {
    g_sql = runOnDate();
    state.SetIterationTime(g_sql.ms / 1000);
  }
  state.counters["movements"] = kMovements;
}

// The statements the SQL collectors read (the opening stock, receipts,
// transfers, sales before the date), counted or fetched by the engine.
void engineSide(benchmark::State& state, bool count, TimedRun& ms) {
  database();
  TDataMod& dm = DataMod();
  QStringList sqls;
  for (fb::Query* q : {dm.SelectRepPrhForMoveNoBuf(-1, -1, -1, -1, {}), dm.SelectRepVnkForMoveNoBuf(-1, -1, -1, {}),
                       dm.SelectRepNklDadezNoBuf(-1)})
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
      if (count) {
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM (") + s + QStringLiteral(")"));
        q.open();
        rows += q.asText(q.fieldName(0)).toLongLong();
      } else {
        q.setSql(s);
        for (q.open(); !q.eof(); q.next()) ++rows;
      }
      q.close();
    }
    ms = t.run();
    state.SetIterationTime(ms.ms / 1000);
    state.counters["rows"] = static_cast<double>(rows);
  }
}

void BM_EngineCountSameRows(benchmark::State& state) { engineSide(state, true, g_count); }
void BM_EngineFetchSameRows(benchmark::State& state) { engineSide(state, false, g_fetch); }

}  // namespace

BENCHMARK(BM_OnDateFileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadWriteSameBytes)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFetchSameRows)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCountSameRows)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnDateSqlMode)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("file mode, stock as of a date", bench::medianRun(g_file), bench::medianRun(g_raw), RatioAim{8.9, 3},
                 "program", "raw read and write");
  g_digest.print("file mode, stock as of a date");
  // The positions need the rows (each keyed by its whole batch identity and
  // account, with the card's fields for the result files): the aim is to
  // the bare fetch; the count is for comparison.
  printRatioLine("SQL mode, stock as of a date", g_sql, g_fetch, RatioAim{1.3, 2}, "program", "bare fetch");
  printRatioLine("SQL mode, stock as of a date", g_sql, g_count, {}, "program", "engine count");
  for (const auto& [mode, ms] : {std::pair{"file", bench::medianRun(g_file)}, std::pair{"SQL", g_sql}})
    if (ms.ms > 0)
      std::printf("%s mode: stock over %d movements %.0f ms, the peer %.0f ms (%.0f times as long)\n", mode, kMovements,
                  ms.ms, kPeerMs, kPeerMs / ms.ms);
  g_dbDir.reset();
  return 0;
}
