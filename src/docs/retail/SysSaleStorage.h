#pragma once
// Where the discount scale by document sum is kept: "\dat\fsyssale.dat", or
// SYS_SALE of the database with bonuses in cloud mode. sysSaleStorage()
// picks the side from the configuration; each side's methods sit beside the
// code they serve (the list editor's rows, the sale rules' look-up).
#include <vector>

#include "base/StoreSide.h"

namespace lmw {

struct TSysSale;

// Whether the scale lives in SYS_SALE (bonuses and cloud mode both on)
// rather than in "\dat\fsyssale.dat".
bool SysSaleInSql();

class SysSaleStorage {
 public:
  virtual ~SysSaleStorage() = default;
  // The scale's rows for the list editor, in the order they are kept.
  virtual std::vector<TSysSale> LoadRows() = 0;
  // Replaces the scale whole; a failure keeps the old one and raises.
  virtual void SaveRows(const std::vector<TSysSale>& rows) = 0;
  // The percent of the last threshold strictly below the document sum.
  virtual double Proc(double DocSum) = 0;
};

template <StoreSide S>
class SysSaleStorageSide final : public SysSaleStorage {
 public:
  std::vector<TSysSale> LoadRows() override;
  void SaveRows(const std::vector<TSysSale>& rows) override;
  double Proc(double DocSum) override;
};

SysSaleStorage& sysSaleStorage();

}  // namespace lmw
