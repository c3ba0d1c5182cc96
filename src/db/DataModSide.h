#pragma once
// What the data module keeps on the side chosen at start-up: the client tags
// and the user log are tables of the database only, so on the file side
// their methods read nothing and write nothing (a neutral value), as the
// module's other methods do when they fail.
#include "base/StoreSide.h"

namespace lmw {

class DataModStorage {
 public:
  virtual ~DataModStorage() = default;
  virtual bool KeepsTables() const = 0;
};

template <StoreSide S>
class DataModStorageSide final : public DataModStorage {
 public:
  bool KeepsTables() const override { return S == StoreSide::Sql; }
};

// The side of the mode in force (asked on each call: the configuration, or
// a test, sets the mode).
const DataModStorage& dataModStorage();

}  // namespace lmw
