// Posting one internal transfer of 5,000 lines, each a different goods item
// with stock, from the warehouse (account 0) to the shop (account 1), the
// way the editor's "post" button does it: the checks, the stock check of
// every line and the posting, in file mode (the one stock mover over
// baza.dat and b_kcc.dat) and in SQL mode (one posting transaction on the
// embedded engine). A peer's published figure for one such document is over
// 20 minutes. Each round posts the transfer and cancels it untimed, so the
// stock is the same from round to round; the ratio lines compare the
// posting with its own file work done raw (its reads, the intent log, the
// stock records and the header written, each synced where the posting syncs
// it; the posting once more where the stock file is not mapped, as on a
// network share), with a raw read of the goods and stock files and an
// unsynced raw write of the stock records it changes (and once more with
// the intent log), and with the engine's own statements for the same lines (each
// batch found, its stock read and written, both sides) in one transaction.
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
#include "PathIo.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "db/BazColumns.h"
#include "db/DataMod.h"
#include "docs/transfers/VNkl.h"
#include "model/docs/NkElem.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr int kLines = 5000;
constexpr int kSlots = 11;
constexpr double kPeerMs = 20 * 60 * 1000.0;  // "over 20 minutes"
TimedRun g_fileMs, g_shareMs, g_rawMs, g_rawLogMs, g_ioMs, g_sqlMs, g_engineMs;
std::string g_ioText;

// Goods item i: its own code, name and prices.
Baz goodsCard(int i) {
  Baz c;
  c.setModel(100000 + i);
  c.setName(QStringLiteral("Товар номер %1").arg(i));
  c.setZ_c(50 + i % 40);
  c.setP_c(99.95 + i % 17);
  c.setPs(1002 + i % 5);
  c.setSek(1);
  c.setS(1);
  return c;
}

void commonGlobals(const QString& root) {
  Globals& g = globals();
  g.DirBase = root + QStringLiteral("/base");
  g.DirCommon = g.DirBase + QStringLiteral("/COMMON");
  g.DirTemp = root + QStringLiteral("/temp");
  g.KSMax = kSlots - 1;
  g.ControlKol = true;
  g.FlagVideoS = false;
  g.FlagAuto = false;
  g.CurOperCode = 3;
  g.DefShSkl = 0;
  g.DefShSkl2 = 1;
  g.WorkDay = 15;
  g.WorkMonth = 3;
  g.WorkYear = 2024;
  QDir().mkpath(g.DirBase + QStringLiteral("/dat"));
  QDir().mkpath(g.DirCommon);
  QDir().mkpath(g.DirTemp);
}

// A new transfer of every goods item, 3 pieces each, at the same price.
void fillTransfer(TVNkl& v, const std::vector<Baz>& cards) {
  v.CreateCore();
  v.RedNew();
  v.zv.setHi(0);
  v.zv.setHp(1);
  for (const Baz& c : cards)
    v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create04Plus(c, 3, c.p_c(), 0, 0, 0, c.sek(), c.opt2())));
}

// Posts (timed) and cancels (untimed) the saved transfer once a round.
// The median round's time: on a shared machine any one round, the last as
// much as another, can be far off.
TimedRun postRounds(benchmark::State& state, TVNkl& v, ScopedRecordingPresenter& boxes) {
  std::vector<TimedRun> runs;
  for (auto _ : state) {
    boxes.rec.clear();
    bench::RunTimer t;
    t.start();
    v.WorkClick();
    runs.push_back(t.run());
    if (!v.zv.f1()) state.SkipWithError("the transfer was not posted");
    state.SetIterationTime(runs.back().ms / 1000);
    v.WorkClick();
    if (v.zv.f1()) state.SkipWithError("the transfer was not cancelled");
  }
  state.counters["lines"] = v.StGBody().Count();
  return bench::medianRun(std::move(runs));
}

// ---- File mode ----

struct FileStore {
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/lmw-longvnk-XXXXXX")};
  std::vector<Baz> cards;
  FileStore() {
    commonGlobals(tmp.path());
    Globals& g = globals();
    g.FlagSQL = false;
    for (const char* f : {"/dat/blockf.dat", "/dat/binfo.dat"}) QFile(g.DirBase + QLatin1String(f)).open(QIODevice::WriteOnly);
    AssignFileNames();
    const FileTable& ft = fileTable();
    fs::RecordFile b(ft.baza.path, Baz::kSize), k(ft.b_kcc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    // Card 0 is the empty head record.
    std::vector<Baz> all(kLines + 1);
    std::vector<Kcc> stock(static_cast<size_t>(kLines + 1) * kSlots);
    for (int i = 1; i <= kLines; ++i) {
      all[size_t(i)] = goodsCard(i);
      all[size_t(i)].setUk(i * kSlots);
      stock[size_t(i) * kSlots].setKol(100);
      cards.push_back(all[size_t(i)]);
    }
    b.writeMany(0, static_cast<qint64>(all.size()), all.data());
    k.writeMany(0, static_cast<qint64>(stock.size()), stock.data());
  }
};

void BM_PostFileMode(benchmark::State& state) {
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  FileStore s;
  TVNkl v(QStringLiteral("FormVNkl"));
  fillTransfer(v, s.cards);
  v.SaveClick();
  if (!v.zv.f2()) {
    state.SkipWithError("the transfer was not saved");
    return;
  }
  g_fileMs = postRounds(state, v, boxes);

  // The posting's own file work, recorded in one more posting (cancelled
  // after it) and done again raw: the same reads, the intent log, the stock
  // records and the header written and each synced where it syncs them.
  const bench::PathIo io = bench::PathIo::record(s.tmp.path(), [&] { v.WorkClick(); });
  v.WorkClick();
  if (v.zv.f1()) state.SkipWithError("the transfer was not cancelled");
  g_ioText = io.text();

  // With LMW_BENCH_DIGEST set: what a posting and its cancelling leave in
  // the goods, stock and header files and on the lines, the stock file
  // looked at through its mapping and, as on a network share, read.
  if (bench::digestOn()) {
    bench::Digest d;
    const auto take = [&] {
      for (int i = 0; i < v.StGBody().Count(); ++i) {
        const TNkElem& l = *v.BodyItem(i);
        for (int32_t c : {l.c1, l.c2, l.c3, l.c4, l.c5}) d.add(int64_t(c));
      }
      for (const StoreFile* f : {&fileTable().baza, &fileTable().b_kcc, &fileTable().vz_a, &fileTable().trigerjrn})
        d.file(f->path);
    };
    for (const bool refuse : {false, true}) {
      fs::refuseMappings(refuse);
      v.WorkClick();
      take();
      v.WorkClick();
      take();
    }
    fs::refuseMappings(false);
    if (v.zv.f1()) state.SkipWithError("the transfer was not cancelled");
    d.print("file mode, the transfer posted and cancelled");
  }
  {
    // The median replay, as the posting's side takes its median round: the
    // syncs of one replay can take several times their usual.
    constexpr int kReplays = 10;
    bool ok = io.replay();
    std::vector<TimedRun> runs;
    for (int r = 0; r < kReplays; ++r) runs.push_back(bench::timedRun([&] { ok = io.replay() && ok; }));
    g_ioMs = bench::medianRun(std::move(runs));
    if (!ok) state.SkipWithError("a replayed write or sync failed");
  }

  // The posting where the stock file is not mapped (a network share): its
  // file work is the one recorded above.
  {
    std::vector<TimedRun> runs;
    fs::refuseMappings(true);
    for (int r = 0; r < bench::benchIterations(5); ++r) {
      bench::RunTimer t;
      t.start();
      v.WorkClick();
      runs.push_back(t.run());
      v.WorkClick();
    }
    fs::refuseMappings(false);
    if (v.zv.f1()) state.SkipWithError("the transfer was not cancelled");
    g_shareMs = bench::medianRun(std::move(runs));
  }

  // The same goods and stock files read raw, and the two stock records of
  // each line written back in place, one write each, in the same store.
  std::vector<char> kcc;
  bench::RunTimer t;
  t.start();
  constexpr int kReads = 20;
  for (int r = 0; r < kReads; ++r) {
    uint64_t sum = bench::readFilesRaw({fileTable().baza.path});
    const int fd = ::open(QFile::encodeName(fileTable().b_kcc.path).constData(), O_RDWR);
    kcc.resize(size_t(::lseek(fd, 0, SEEK_END)));
    sum += size_t(::pread(fd, kcc.data(), kcc.size(), 0));
    for (const Baz& c : s.cards)
      for (int h : {0, 1}) {
        const off_t at = (off_t(c.uk()) + h) * Kcc::kSize;
        sum += size_t(::pwrite(fd, kcc.data() + at, Kcc::kSize, at));
      }
    ::close(fd);
    benchmark::DoNotOptimize(sum);
  }
  g_rawMs = t.run(kReads);

  // The same, and the posting's intent log written first as the posting
  // must (the old bytes of every record it rewrites, each with its file,
  // place and size, and the header's), then emptied.
  const qint64 logBytes = 48 + (2 * qint64(s.cards.size()) + 1) * (13 + Kcc::kSize);
  std::vector<char> log(size_t(logBytes), '\x5A');
  const QByteArray logPath = QFile::encodeName(fileTable().trigerjrn.path + QStringLiteral(".raw"));
  t.restart();
  for (int r = 0; r < kReads; ++r) {
    uint64_t sum = bench::readFilesRaw({fileTable().baza.path});
    const int fd = ::open(QFile::encodeName(fileTable().b_kcc.path).constData(), O_RDWR);
    sum += size_t(::pread(fd, kcc.data(), kcc.size(), 0));
    const int fl = ::open(logPath.constData(), O_RDWR | O_CREAT, 0644);
    sum += size_t(::pwrite(fl, log.data(), log.size(), 0));
    for (const Baz& c : s.cards)
      for (int h : {0, 1}) {
        const off_t at = (off_t(c.uk()) + h) * Kcc::kSize;
        sum += size_t(::pwrite(fd, kcc.data() + at, Kcc::kSize, at));
      }
    sum += size_t(::ftruncate(fl, 0));
    ::close(fl);
    ::close(fd);
    benchmark::DoNotOptimize(sum);
  }
  g_rawLogMs = t.run(kReads);
  ::unlink(logPath.constData());
  AssignFileNames();
}

// ---- SQL mode ----

void BM_PostSqlMode(benchmark::State& state) {
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  ScopedGlobals keep;
  QTemporaryDir tmp(bench::benchRoot() + QStringLiteral("/lmw-longvnk-db-XXXXXX"));
  commonGlobals(tmp.path());
  AssignFileNames();
  const fb::ConnectParams p = bench::createSqlBenchDb(tmp.filePath(QStringLiteral("bench.fdb")));
  std::vector<Baz> cards;
  {
    fb::Connection c;
    c.open(p);
    fb::Transaction t(c, fb::TransOptions::write());
    fb::Query q(c, &t), k(c, &t);
    q.setSql(batchInsertText(QStringLiteral("BAZA")));
    k.setSql(QStringLiteral("UPDATE OR INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL, KCC_R_KOL) VALUES (:_ID, 0, 100, 0) "
                            "MATCHING (KCC_ID, KCC_H)"));
    for (int i = 1; i <= kLines; ++i) {
      cards.push_back(goodsCard(i));
      q.setInt(QStringLiteral("_ID"), i);
      TDataMod::BazToParams(cards.back(), q);
      q.execute();
      k.setInt(QStringLiteral("_ID"), i);
      k.execute();
    }
    fb::Query g(c, &t);
    g.setSql(QStringLiteral("SET GENERATOR BAZA_GEN TO %1").arg(kLines + 1));
    g.execute();
    t.commit();
  }
  DataMod().DisConnectDB();
  DataMod().TestFormatSQL();
  std::vector<Prihod_2> lines;
  {
    TVNkl v(QStringLiteral("FormVNkl"));
    fillTransfer(v, cards);
    v.SaveClick();
    if (!v.zv.f2()) {
      state.SkipWithError("the transfer was not saved");
      return;
    }
    g_sqlMs = postRounds(state, v, boxes);
    for (int i = 0; i < v.StGBody().Count(); ++i) lines.push_back(v.BodyItem(i)->tl);
  }
  DataMod().DisConnectDB();

  // The engine's own pace: the same lines' statements prepared once, in one
  // transaction, each side's batch found, its stock read, written and read
  // back as the posting does.
  fb::Connection c;
  c.open(p);
  fb::Transaction tr(c, fb::TransOptions{fb::TransOptions::Isolation::Snapshot, false, false, false, false});
  tr.start();
  fb::Query search(c, &tr), kol(c, &tr), put(c, &tr), upd(c, &tr);
  search.setSql(batchSearchText());
  kol.setSql(QStringLiteral("SELECT KCC_KOL AS KOL FROM KCC WHERE (KCC_ID = :_ID)AND(KCC_H = :_H)"));
  put.setSql(QStringLiteral("UPDATE OR INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL, KCC_R_KOL) VALUES (:_ID, :_H, "
                            ":_KOL, 0) MATCHING (KCC_ID, KCC_H)"));
  upd.setSql(QStringLiteral("UPDATE VZ SET VZ_F1 = 1 WHERE (VZ_N = 1)"));
  const auto readKol = [&](int64_t id, int h) {
    kol.setInt(QStringLiteral("_ID"), id);
    kol.setInt(QStringLiteral("_H"), h);
    kol.open();
    const double v = kol.eof() ? 0 : kol.asDouble(QStringLiteral("KOL"));
    kol.close(false);
    return v;
  };
  bench::RunTimer t;
  t.start();
  for (const Prihod_2& l : lines) {
    // Both sides are the same batch here (the same price): each is searched.
    for (const int h : {1, 0}) {
      TDataMod::TlToParamsKey(l, search);
      search.open();
      int64_t id = -1;
      for (; !search.eof(); search.next()) id = search.asInt64(QStringLiteral("BAZA_ID"));
      search.close(false);
      put.setInt(QStringLiteral("_ID"), id);
      put.setInt(QStringLiteral("_H"), h);
      put.setDouble(QStringLiteral("_KOL"), readKol(id, h) + (h == 1 ? 3 : -3));
      put.execute();
      readKol(id, h);
    }
  }
  upd.execute();
  tr.commit();
  g_engineMs = t.run();
}

}  // namespace

BENCHMARK(BM_PostFileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostSqlMode)->Iterations(lmw::bench::benchIterations(2))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  // The least the posting must do: its reads, its log, its records and its
  // syncs.
  printRatioLine("file mode, one transfer of 5,000 lines", g_fileMs, g_ioMs, {}, "posting",
                 "its reads, writes and syncs done raw");
  if (!g_ioText.empty()) std::printf("file mode: the posting's file work: %s\n", g_ioText.c_str());
  printRatioLine("file mode, one transfer of 5,000 lines, the stock file not mapped", g_shareMs, g_ioMs, {}, "posting",
                 "its reads, writes and syncs done raw");
  printRatioLine("file mode, one transfer of 5,000 lines, against unsynced writes", g_fileMs, g_rawMs,
                 RatioAim{11.7, 3}, "posting", "raw read and write");
  // What the posting must write besides the records: its intent log.
  printRatioLine("file mode, one transfer of 5,000 lines, against unsynced writes", g_fileMs, g_rawLogMs, {},
                 "posting", "raw read and write with the intent log");
  printRatioLine("SQL mode, one transfer of 5,000 lines", g_sqlMs, g_engineMs, RatioAim{1.1, 2}, "posting", "engine");
  for (const auto& [mode, ms] : {std::pair{"file", g_fileMs}, std::pair{"SQL", g_sqlMs}})
    if (ms.ms > 0)
      std::printf("%s mode: posting %.0f ms, the peer over %.0f ms (%.0f times as long)\n", mode, ms.ms, kPeerMs,
                  kPeerMs / ms.ms);
  return 0;
}
