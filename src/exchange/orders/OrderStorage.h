#pragma once
// What the order watchers read of the catalogue, by storage mode: each bar
// code's goods group (the record files in file mode, the data module in
// SQL mode). orderStorage() gives the side chosen at start.
#include <QString>
#include <map>
#include <vector>

#include "base/StoreSide.h"
#include "store/RecordsDocs.h"

namespace lmw::orders {

// Trimmed bar code to goods group (1..200; 0 none), one card a bar code.
using BarGroups = std::map<QString, int>;

class OrderStorage {
 public:
  virtual ~OrderStorage() = default;
  virtual StoreSide side() const = 0;
  // Empty when the catalogue cannot be read.
  virtual BarGroups GoodsByBarCode() = 0;
  // Saving and posting an invoice: file mode holds the store's write lock.
  virtual bool LocksStore() const = 0;
  // The batch order and print runs and the supplier mailing work on the
  // data folder's documents; the marketplace order list is a table of the
  // database. The other side refuses (message 300).
  virtual bool ServesFileBatches() const = 0;
  virtual bool ServesMarketplace() const = 0;
  // The sales-invoice headers in file order, read under the store's read
  // lock (file side; the database side has none). Throws on a read error.
  virtual std::vector<Naklad_1> InvoiceHeaders() = 0;
};

template <StoreSide S>
class OrderStorageSide final : public OrderStorage {
 public:
  StoreSide side() const override { return S; }
  BarGroups GoodsByBarCode() override;
  bool LocksStore() const override { return S == StoreSide::File; }
  bool ServesFileBatches() const override { return S == StoreSide::File; }
  bool ServesMarketplace() const override { return S == StoreSide::Sql; }
  std::vector<Naklad_1> InvoiceHeaders() override;
};

OrderStorage& orderStorage();

}  // namespace lmw::orders
