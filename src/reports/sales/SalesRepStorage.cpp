#include "reports/sales/SalesRepStorage.h"

#include "base/Globals.h"
#include "reports/sales/CubeSh.h"
#include "reports/sales/HitSale.h"
// ---- The stock and sales structures ----
#include "base/MessageCatalog.h"
#include "reports/framework/RepConditions.h"

namespace lmw::reports {

namespace {

class FileSalesRepStorage final : public SalesRepStorage {
 public:
  void LoadShNames(THitSale& r) override { r.LoadShNamesFile(); }
  bool OffersCodesAndSupplierDiscount() const override { return true; }
  bool OffersVatAndClusters() const override { return false; }
  // ---- The stock and sales structures ----
  bool ReadsDataFolder() const override { return true; }
  bool StockFromDatabase() const override { return false; }
  bool HasDatabase() const override { return false; }
  void LoadCubeShNames(std::array<QString, 101>& names) override { LoadCubeShNamesFile(names); }
};

class SqlSalesRepStorage final : public SalesRepStorage {
 public:
  void LoadShNames(THitSale& r) override { r.LoadShNamesSQL(); }
  bool OffersCodesAndSupplierDiscount() const override { return false; }
  bool OffersVatAndClusters() const override { return true; }
  // ---- The stock and sales structures ----
  bool ReadsDataFolder() const override {
    ShowMessCode(300);
    return false;
  }
  // "Обычный режим" reads the store's files in SQL mode too.
  bool StockFromDatabase() const override { return RepRunsSQL(); }
  bool HasDatabase() const override { return true; }
  void LoadCubeShNames(std::array<QString, 101>& names) override { LoadCubeShNamesSQL(names); }
};

}  // namespace

SalesRepStorage& salesRepStorage() {
  static FileSalesRepStorage fileOne;
  static SqlSalesRepStorage sqlOne;
  return globals().FlagSQL ? static_cast<SalesRepStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::reports
