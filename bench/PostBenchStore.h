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
#include "PostingSyncs.h"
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

// The posting's line against its syncs alone plus one raw read of baza.dat.
inline void printPostingAgainstSyncs(const char* what, const TimedRun& post) {
  TimedRun base = g_syncsMs;
  base += g_rawMs;
  printRatioLine(what, post, base, {}, "program", "syncs + raw read");
  printRatioLine("syncs alone", g_syncsMs, g_rawMs, {}, "syncs", "raw read");
}

}  // namespace lmw::bench
