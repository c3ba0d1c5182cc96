#pragma once
// What the order watchers read of the catalogue, by storage mode: each bar
// code's goods group (the record files in file mode, the data module in
// SQL mode). orderStorage() gives the side chosen at start.
#include <QString>
#include <map>

#include "base/StoreSide.h"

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
};

template <StoreSide S>
class OrderStorageSide final : public OrderStorage {
 public:
  StoreSide side() const override { return S; }
  BarGroups GoodsByBarCode() override;
  bool LocksStore() const override { return S == StoreSide::File; }
};

OrderStorage& orderStorage();

}  // namespace lmw::orders
