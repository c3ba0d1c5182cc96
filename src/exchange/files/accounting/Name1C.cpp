#include "exchange/files/accounting/Name1C.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/StGCollect.h"
#include "db/dm/Goods.h"
#include "exchange/files/accounting/BuhExportStorage.h"
#include "model/goods/BzElem.h"
#include "base/Identity.h"

namespace lmw::exchange {

bool& NameSortByCode() {
  static bool on = false;
  return on;
}

QString Name1CKey(const TBzElem& e) {
  if (!NameSortByCode()) return e.b.name();
  return QString::asprintf("%05d ", int(e.b.model())) + e.b.name();
}

int Name1CCompare(const TBzElem& a, const TBzElem& b) {
  if (SameBz(BazIdentity(a.b), BazIdentity(b.b))) return 0;
  return Name1CKey(a) <= Name1CKey(b) ? -1 : 1;
}

void LoadName1CRows(TStGCollect& rows, const std::function<void(int)>& progress) {
  auto step = [&](int p) {
    if (progress) progress(p);
  };
  step(10);
  if (rows.Count() == 0) {
    // The goods come one per code: put in unsorted and ordered once by the
    // key, later ones after earlier ones of an equal key, which is where the
    // sorted insert puts them (a sorted insert of each moved the whole
    // list's tail, quadratic in the catalogue).
    rows.CompXE = nullptr;
    rows.Comp = nullptr;
    DataModGoods().SelectBazaUnic(rows, false);
    std::vector<TStGItem> all = rows.DeleteAll();
    std::vector<std::pair<QString, size_t>> keys;
    keys.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) keys.emplace_back(Name1CKey(*static_cast<TBzElem*>(all[i].get())), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& k : keys) rows.AtInsert(rows.Count(), std::move(all[k.second]));
    rows.BindCompare<TBzElem>(Name1CCompare);
  } else {
    rows.BindCompare<TBzElem>(Name1CCompare);
    DataModGoods().SelectBazaUnic(rows, false);
  }
  step(20);
  const std::map<QString, QString> names = LoadName1C();
  step(30);
  for (int i = 0; i < rows.Count(); ++i) {
    TBzElem* e = rows.As<TBzElem>(i);
    const auto it = names.find(QString::number(qint64(e->b.model())));
    e->EditMore().Prim = it == names.end() ? QString() : it->second.left(250);
  }
}

void SaveName1CRows(const TStGCollect& rows, const std::function<void(int, int)>& progress) {
  for (int i = 0; i < rows.Count(); ++i) {
    const TBzElem* e = rows.As<TBzElem>(i);
    if (e->KeySel) SaveName1C(int32_t(e->b.model()), e->More().Prim.trimmed().left(255));
    if (progress) progress(i + 1, rows.Count());
  }
}

}  // namespace lmw::exchange
