#pragma once
// What the Зелмарк-М exchange reads differently in the two storage modes:
// the goods list, the stock of its goods, the period's invoices and the
// client cards. The file side reads the store's record files (the build
// holds the store's write lock), the SQL side the database through the
// data module; zqxStorage() gives the side of the mode chosen at start.
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <span>

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"
#include "exchange/makers/engine/MakerRun.h"
#include "store/records/RecordsGoods.h"

namespace lmw {
struct Naklad_1;
struct Prihod_2;
}  // namespace lmw

namespace lmw::maker {

// A goods row of the list: the card and its stock over every account.
struct ZqxGoods {
  Baz card;
  double OstCount = 0;
};
// The goods list by the decimal text of the code, in the text order of
// the keys.
using ZqxGoodsList = std::map<QString, ZqxGoods>;

// A client card's texts as stored.
struct ZqxClient {
  int32_t kod = 0;
  QString name, adress, inn;
};

class ZqxStorage {
 public:
  virtual ~ZqxStorage() = default;
  virtual StoreSide side() const = 0;
  // Whether the build holds the store's write lock (file mode).
  virtual bool HoldsWriteLock() const = 0;
  // The goods above 1000 of the groups that pass, one card a code: the
  // database's first row of a code, the catalogue's highest record.
  virtual void LoadGoodsList(const GroupSet& groups, ZqxGoodsList& list) = 0;
  // Each listed code's stock over every account: what is above 0.001 on a
  // goods row (database) or a card (store) is added.
  virtual void AddStock(const GroupSet& groups, ZqxGoodsList& list) = 0;
  // The complete sales invoices of [datb, date) with a positive number and
  // their lines: the posted ones, and (the database only) the unposted
  // ones, whose header says so.
  virtual void ForEachInvoice(TDateTime datb, TDateTime date,
                              const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) = 0;
  // The client cards from 1001 in code order.
  virtual void ForEachClient(const std::function<void(const ZqxClient&)>& fn) = 0;
};

template <StoreSide S>
class ZqxStorageSide final : public ZqxStorage {
 public:
  StoreSide side() const override { return S; }
  bool HoldsWriteLock() const override { return S == StoreSide::File; }
  void LoadGoodsList(const GroupSet& groups, ZqxGoodsList& list) override;
  void AddStock(const GroupSet& groups, ZqxGoodsList& list) override;
  void ForEachInvoice(TDateTime datb, TDateTime date,
                      const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) override;
  void ForEachClient(const std::function<void(const ZqxClient&)>& fn) override;
};

// The side of the storage mode the manufacturer reports run in.
ZqxStorage& zqxStorage();

}  // namespace lmw::maker
