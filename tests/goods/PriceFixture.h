#pragma once
// A data folder with a small goods catalogue and its stock, written with the
// store's record classes, for the stock list's tests.
#include <QString>
#include <functional>
#include <vector>

#include "base/Globals.h"
#include "goods/price/PriceBuild.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/StockRecords.h"
#include "support/StoreFixture.h"
#include "support/SharedState.h"
#include "store/TypedFile.h"

namespace lmw::test {

// One goods card with its stock on some accounts.
struct GoodsRow {
  double model;
  QString name;
  int group = 1;
  double price = 10;
  // account, quantity, containers 1..3, reserved
  struct Stock {
    int sh;
    double kol;
    int box1 = 0, box2 = 0, box3 = 0;
    double rKol = 0;
    double second = 0;
  };
  std::vector<Stock> stock;
  int ps = 0;
  TDateTime datReal = 0;
};

inline Baz cardOf(const GoodsRow& g) {
  Baz b;
  b.setModel(g.model);
  b.setName(g.name + QString(120 - g.name.size(), QLatin1Char('_')));
  b.setS(static_cast<uint8_t>(g.group));
  b.setP_c(g.price);
  b.setPs(g.ps);
  b.setDat_real(g.datReal);
  b.setSize_code(1);
  return b;
}

// Writes baza.dat (record 0 a blank card) and b_kcc.dat; dress, when given,
// sets further fields of card i before it is written.
inline void writeCatalogue(const std::vector<GoodsRow>& goods,
                           const std::function<void(Baz&, size_t)>& dress = {}) {
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kccf(fileTable().b_kcc);
  baza.rewrite();
  kccf.rewrite();
  Baz zero;
  AppendGoodsCard(baza, kccf, zero);
  for (const GoodsRow& g : goods) {
    Baz b = cardOf(g);
    if (dress) dress(b, static_cast<size_t>(&g - goods.data()));
    AppendGoodsCard(baza, kccf, b);
    for (const auto& s : g.stock) {
      Kcc k;
      k.setKol(s.kol);
      k.setCen(s.second);
      k.setBox1(s.box1);
      k.setBox2(s.box2);
      k.setBox3(s.box3);
      k.setR_kol(s.rKol);
      kccf.write(b.uk() + s.sh, k);
    }
  }
  baza.close();
  kccf.close();
}

struct PriceFolder : StoreFolder {
  ScopedSharedLists keepLists;
  PriceFolder() : StoreFolder(10) {
    globals().OperGrupRights[0] = 1;
    globals().DefShSkl = 0;
    for (int i = 1; i <= 200; ++i) {
      namedLists().GrupNamesLong[static_cast<size_t>(i - 1)].setNom(i);
      namedLists().GrupNamesLong[static_cast<size_t>(i - 1)].setName(QStringLiteral("Группа %1").arg(i));
      namedLists().GrupNames[static_cast<size_t>(i - 1)].setName(QStringLiteral("Гр%1").arg(i));
      namedLists().SizeNames[static_cast<size_t>(i - 1)].setName(QStringLiteral("Р%1").arg(i));
    }
  }
};

}  // namespace lmw::test
