#pragma once
// A data folder of 100,000 goods cards with 100 accounts each, four of them
// holding stock, in the benchmarks' folder: what the stock files of the
// exchanges are made from.
#include <QDir>
#include <QTemporaryDir>
#include <vector>

#include "BenchCardFiles.h"
#include "BenchRatio.h"
#include "base/Globals.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw::bench {

constexpr int kCards = 100000;
constexpr int kAccounts = 100;  // accounts 0..100 per card

struct Store {
  QTemporaryDir tmp{benchRoot() + QStringLiteral("/ostbench-XXXXXX")};
  Store() {
    pointDataFolder(tmp.path());
    lmw::Globals& g = globals();
    g.KSMax = kAccounts;
    g.FlagSQL = false;
    AssignFileNames();
    const int nSlots = kAccounts + 1;
    writeCardsAndStock(
        kCards, nSlots,
        [&](Baz& c, int n, int j) {
          c.setModel(n < 50 ? 500 + n : 1001 + n);  // a few below 1000: never sent
          c.setUk(n * nSlots);
          c.setP_c(10 + j % 50 + 0.25);
          c.setName(QStringLiteral("Товар %1 (упак.)").arg(n, 6, 10, QLatin1Char('0')));
          c.setName6(QStringLiteral("46%1").arg(n, 8, 10, QLatin1Char('0')));
        },
        [](Kcc& kc, int j, int s) {
          if ((j + s) % 25 == 0) kc.setKol(1 + (j + s) % 7);  // four accounts of a hundred hold it
        });
  }
};

inline Store& store() {
  static Store s;
  return s;
}

}  // namespace lmw::bench
