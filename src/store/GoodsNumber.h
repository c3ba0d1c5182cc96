#pragma once
// The counter of goods numbers shared by the workstations.
#include "base/StoreSide.h"

namespace lmw {

// A new goods number: the database generator in SQL mode; in file mode the
// number N of "l_nn.dat" (N + 1 is written back), taken under the store's
// write lock and a lock of the file itself, so two workstations never get
// the same number. Throws std::overflow_error at the largest number and
// FileIoError on input or output errors.
double GetNextLNN();

// Where the counter lives: "l_nn.dat" of the data folder, or the database's
// generator (through the data module's hook).
class GoodsNumberStorage {
 public:
  virtual ~GoodsNumberStorage() = default;
  virtual double NextNumber() = 0;
};

template <StoreSide S>
class GoodsNumberStorageSide final : public GoodsNumberStorage {
 public:
  double NextNumber() override;
};

// The side of the mode in force (asked on each call).
GoodsNumberStorage& goodsNumberStorage();

}  // namespace lmw
