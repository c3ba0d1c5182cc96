#include "exchange/files/accounting/Name1C.h"

#include "common/StGCollect.h"
#include "db/DataMod.h"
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
  rows.BindCompare<TBzElem>(Name1CCompare);
  DataMod().SelectBazaUnic(rows, false);
  step(20);
  const std::map<QString, QString> names = LoadName1C();
  step(30);
  for (int i = 0; i < rows.Count(); ++i) {
    TBzElem* e = rows.As<TBzElem>(i);
    const auto it = names.find(QString::number(qint64(e->b.model())));
    e->Prim = it == names.end() ? QString() : it->second.left(250);
  }
}

void SaveName1CRows(const TStGCollect& rows, const std::function<void(int, int)>& progress) {
  for (int i = 0; i < rows.Count(); ++i) {
    const TBzElem* e = rows.As<TBzElem>(i);
    if (e->KeySel) SaveName1C(int32_t(e->b.model()), e->Prim.trimmed().left(255));
    if (progress) progress(i + 1, rows.Count());
  }
}

}  // namespace lmw::exchange
