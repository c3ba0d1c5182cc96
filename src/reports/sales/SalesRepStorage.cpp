#include "reports/sales/SalesRepStorage.h"

#include "base/Globals.h"
#include "reports/sales/HitSale.h"

namespace lmw::reports {

namespace {

class FileSalesRepStorage final : public SalesRepStorage {
 public:
  void LoadShNames(THitSale& r) override { r.LoadShNamesFile(); }
  bool OffersCodesAndSupplierDiscount() const override { return true; }
  bool OffersVatAndClusters() const override { return false; }
  bool HasDatabase() const override { return false; }
};

class SqlSalesRepStorage final : public SalesRepStorage {
 public:
  void LoadShNames(THitSale& r) override { r.LoadShNamesSQL(); }
  bool OffersCodesAndSupplierDiscount() const override { return false; }
  bool OffersVatAndClusters() const override { return true; }
  bool HasDatabase() const override { return true; }
};

}  // namespace

SalesRepStorage& salesRepStorage() {
  static FileSalesRepStorage fileOne;
  static SqlSalesRepStorage sqlOne;
  return globals().FlagSQL ? static_cast<SalesRepStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::reports
