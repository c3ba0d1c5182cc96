#include "exchange/orders/OrderStorage.h"

#include "base/Globals.h"
#include "db/dm/Goods.h"
#include "model/goods/BzListRec.h"
#include "store/FileTable.h"
#include "store/RecordsGoods.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::orders {

OrderStorage& orderStorage() {
  static OrderStorageSide<StoreSide::File> fileSide;
  static OrderStorageSide<StoreSide::Sql> sqlSide;
  return globals().FlagSQL ? static_cast<OrderStorage&>(sqlSide) : fileSide;
}

template <>
BarGroups OrderStorageSide<StoreSide::File>::GoodsByBarCode() {
  BarGroups out;
  try {
    FlatStoreLockerIfFree lock(FlatLockRead);
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    const qint64 n = f.count();
    for (qint64 i = 1; i < n; ++i) {
      const Baz b = f.read(i);
      const QString bar = b.name6().trimmed();
      if (!bar.isEmpty()) out.emplace(bar, b.s());  // the first card of a bar code
    }
    f.close();
  } catch (...) {
    out.clear();  // no catalogue: every line is in section 0
  }
  return out;
}

template <>
BarGroups OrderStorageSide<StoreSide::Sql>::GoodsByBarCode() {
  BarGroups out;
  TDmGoods::TBzListRecs l;
  DataModGoods().SelectBazaUnicBarCode(l);
  for (const auto& [bar, rec] : l) out.emplace(bar.trimmed(), rec.BzRec.s());
  return out;
}

template <>
std::vector<Naklad_1> OrderStorageSide<StoreSide::File>::InvoiceHeaders() {
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  if (!hz.tryOpen()) return {};
  std::vector<Naklad_1> out = hz.readMany(0, hz.count());
  hz.close();
  return out;
}

template <>
std::vector<Naklad_1> OrderStorageSide<StoreSide::Sql>::InvoiceHeaders() {
  return {};
}

}  // namespace lmw::orders
