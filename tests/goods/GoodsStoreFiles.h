#pragma once
// Goods and stock files written by the tests: card i gets stock block i of
// ks + 1 records with the quantities given per account.
#include <map>
#include <vector>

#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw::test {

inline Baz goodsCard(double model, const QString& name, double price, int16_t h = 0) {
  Baz b;
  b.setModel(model);
  b.setName(name);
  b.setP_c(price);
  b.setH(h);
  return b;
}

inline void writeGoodsStore(int ks, std::vector<Baz> cards, const std::vector<std::map<int, double>>& stock) {
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.rewrite();
  kcc.rewrite();
  for (size_t i = 0; i < cards.size(); ++i) {
    cards[i].setUk(static_cast<int32_t>(i * static_cast<size_t>(ks + 1)));
    baza.append(cards[i]);
    for (int k = 0; k <= ks; ++k) {
      Kcc r;
      if (i < stock.size() && stock[i].count(k)) r.setKol(stock[i].at(k));
      kcc.append(r);
    }
  }
}

inline std::vector<Baz> readGoodsCards() {
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  return baza.readMany(0, baza.count());
}

}  // namespace lmw::test
