#pragma once
// A data folder of 100,000 goods cards with 100 accounts each, four of them
// holding stock, in the benchmarks' folder: what the stock files of the
// exchanges are made from.
#include <QDir>
#include <QTemporaryDir>
#include <vector>

#include "BenchRatio.h"
#include "base/Globals.h"
#include "store/FileTable.h"
#include "store/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw::bench {

constexpr int kCards = 100000;
constexpr int kAccounts = 100;  // accounts 0..100 per card

struct Store {
  QTemporaryDir tmp{benchRoot() + QStringLiteral("/ostbench-XXXXXX")};
  Store() {
    lmw::Globals& g = globals();
    g.DirBase = tmp.path() + "/base";
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    QDir().mkpath(g.DirBase + "/dat");
    QDir().mkpath(g.DirCommon);
    QDir().mkpath(g.DirTemp);
    g.KSMax = kAccounts;
    g.FlagSQL = false;
    AssignFileNames();
    fs::RecordFile b(fileTable().baza.path, Baz::kSize), k(fileTable().b_kcc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    const int nSlots = kAccounts + 1;
    std::vector<Baz> cards(1000);
    std::vector<Kcc> stock(static_cast<size_t>(1000) * nSlots);
    for (int i = 0; i < kCards; i += 1000) {
      for (int j = 0; j < 1000; ++j) {
        Baz& c = cards[static_cast<size_t>(j)];
        c = Baz();
        c.setModel(i + j < 50 ? 500 + i + j : 1001 + i + j);  // a few below 1000: never sent
        c.setUk((i + j) * nSlots);
        c.setP_c(10 + j % 50 + 0.25);
        c.setName(QStringLiteral("Товар %1 (упак.)").arg(i + j, 6, 10, QLatin1Char('0')));
        c.setName6(QStringLiteral("46%1").arg(i + j, 8, 10, QLatin1Char('0')));
        for (int s = 0; s < nSlots; ++s) {
          Kcc& kc = stock[static_cast<size_t>(j) * nSlots + s];
          kc = Kcc();
          if ((j + s) % 25 == 0) kc.setKol(1 + (j + s) % 7);  // four accounts of a hundred hold it
        }
      }
      b.writeMany(i, 1000, cards.data());
      k.writeMany(static_cast<qint64>(i) * nSlots, static_cast<qint64>(stock.size()), stock.data());
    }
  }
};

inline Store& store() {
  static Store s;
  return s;
}

}  // namespace lmw::bench
