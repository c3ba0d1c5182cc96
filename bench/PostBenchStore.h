#pragma once
// The store that the stock documents' posting benches share: 100,000 goods
// cards with blocks of 101 accounts (5 on accounts 0 and 1), 200 of them
// picked for the document's lines, and a raw read of baza.dat to compare
// against in the same run.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "BenchRatio.h"
#include "base/Globals.h"
#include "store/FileTable.h"
#include "store/RecordsDocs.h"
#include "store/StockRecords.h"

namespace lmw::bench {

constexpr int kCards = 100000;
constexpr int kSlots = 101;
constexpr int kLines = 200;

struct Store {
  QTemporaryDir tmp;
  std::vector<Baz> picked;
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    g.DirTemp = tmp.path();
    g.KSMax = kSlots - 1;
    g.ControlKol = true;
    g.FlagVideoS = false;
    QDir().mkpath(tmp.path() + "/dat");
    QDir().mkpath(tmp.path() + "/COMMON");
    AssignFileNames();
    const FileTable& ft = fileTable();
    fs::RecordFile b(ft.baza.path, Baz::kSize), k(ft.b_kcc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    std::vector<Baz> cards(1000);
    std::vector<Kcc> stock(static_cast<size_t>(1000) * kSlots);
    for (int i = 0; i < kCards; i += 1000) {
      for (int j = 0; j < 1000; ++j) {
        Baz& c = cards[j];
        c.setModel(1000 + i + j + 1);
        c.setZ_c(1);
        c.setP_c(2);
        c.setUk((i + j) * kSlots);
        c.setName(QStringLiteral("Товар %1").arg(i + j));
        for (int s = 0; s < kSlots; ++s) stock[static_cast<size_t>(j) * kSlots + s].setKol(s < 2 ? 5 : 0);
        if ((i + j) % (kCards / kLines) == 7) picked.push_back(c);
      }
      b.writeMany(i, 1000, cards.data());
      k.writeMany(static_cast<qint64>(i) * kSlots, static_cast<qint64>(stock.size()), stock.data());
    }
  }
};

inline Store& store() {
  static Store s;
  return s;
}

// Mean milliseconds of one raw read, for the ratio line.
inline TimedRun g_rawMs;

inline void BM_RawReadBaza(benchmark::State& state) {
  store();
  g_rawMs = meanMs(state, [] {
    uint64_t sum = readFilesRaw({fileTable().baza.path});
    benchmark::DoNotOptimize(sum);
  });
}

// The syncs alone of a posting, as it makes them: its intent log written
// (logBytes) and synced, the stock file's records rewritten where the
// posting writes them (runs of {offset, bytes}, written with the bytes
// already there) and synced, then the log cleared and synced. What a
// posting of the same records cannot do without; the runs' bytes are read
// once, outside the timing.
struct SyncPattern {
  qint64 logBytes = 0;
  std::vector<std::pair<qint64, qint64>> kccRuns;
};
inline TimedRun g_syncsMs;

inline void syncsAloneLoop(benchmark::State& state, const SyncPattern& p) {
  store();
  const QByteArray logPath = QFile::encodeName(fileTable().trigerjrn.path + QStringLiteral(".bench"));
  const int kcc = ::open(QFile::encodeName(fileTable().b_kcc.path).constData(), O_RDWR);
  std::vector<QByteArray> bytes;
  for (auto [at, n] : p.kccRuns) {
    QByteArray b(int(n), '\0');
    if (::pread(kcc, b.data(), size_t(n), at) != n) state.SkipWithError("the stock file is shorter");
    bytes.push_back(b);
  }
  const QByteArray log(int(p.logBytes), 'L');
  const char mark[8] = {3, 0, 0, 0, 0, 0, 0, 0}, none[8] = {};
  g_syncsMs = meanMs(state, [&] {
    const int lf = ::open(logPath.constData(), O_RDWR | O_CREAT, 0644);
    bool ok = ::ftruncate(lf, 0) == 0 && ::pwrite(lf, log.constData(), size_t(log.size()), 0) == log.size() &&
              ::fdatasync(lf) == 0 && ::pwrite(lf, mark, 8, 0) == 8;
    for (size_t i = 0; i < bytes.size(); ++i)
      ok = ok && ::pwrite(kcc, bytes[i].constData(), size_t(bytes[i].size()), p.kccRuns[i].first) == bytes[i].size();
    ok = ok && ::fdatasync(kcc) == 0 && ::pwrite(lf, none, 8, 0) == 8 && ::ftruncate(lf, 0) == 0 && ::fdatasync(lf) == 0;
    ::close(lf);
    if (!ok) state.SkipWithError("a write or sync failed");
  });
  ::close(kcc);
}

// The posting's line against its syncs alone plus one raw read of baza.dat.
inline void printPostingAgainstSyncs(const char* what, const TimedRun& post) {
  TimedRun base = g_syncsMs;
  base += g_rawMs;
  printRatioLine(what, post, base, {}, "program", "syncs + raw read");
  printRatioLine("syncs alone", g_syncsMs, g_rawMs, {}, "syncs", "raw read");
}

}  // namespace lmw::bench
