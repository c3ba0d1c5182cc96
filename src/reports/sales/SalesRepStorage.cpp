#include "reports/sales/SalesRepStorage.h"

#include "base/Globals.h"
#include "db/dm/Options.h"
#include "reports/sales/cubes/CubeSh.h"
#include "reports/sales/hits/HitSale.h"
// ---- The stock and sales structures ----
#include "base/messages/MessageCatalog.h"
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
  double TypedFigure(int32_t, const QString&) override { return 0; }
  bool StoreTypedFigure(int32_t, const QString&, double, QString& error) override {
    error = kSqlOnly;
    return false;
  }
  QString TypedText(int32_t, const QString&) override { return {}; }
  bool StoreTypedText(int32_t, const QString&, const QString&, QString& error) override {
    error = kSqlOnly;
    return false;
  }
  inline static const QString kSqlOnly = QStringLiteral("Отчет строится только в режиме SQL.");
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
  double TypedFigure(int32_t kind, const QString& key) override { return DataModOptions().SelectInfoValFloat(kind, key); }
  bool StoreTypedFigure(int32_t kind, const QString& key, double value, QString& error) override {
    TDmOptions& dm = DataModOptions();
    const int before = dm.errorCount();
    dm.UpdateInfoValFloat(kind, key, value);
    return stored(dm, before, error);
  }
  QString TypedText(int32_t kind, const QString& key) override { return DataModOptions().SelectInfoValString(kind, key); }
  bool StoreTypedText(int32_t kind, const QString& key, const QString& value, QString& error) override {
    TDmOptions& dm = DataModOptions();
    const int before = dm.errorCount();
    dm.UpdateInfoVal(kind, key, value);
    return stored(dm, before, error);
  }

  void LoadCubeShNames(std::array<QString, 101>& names) override { LoadCubeShNamesSQL(names); }

 private:
  static bool stored(const TDataModCore& dm, int before, QString& error) {
    if (dm.errorCount() == before) return true;
    error = dm.lastError();
    return false;
  }
};

}  // namespace

SalesRepStorage& salesRepStorage() {
  static FileSalesRepStorage fileOne;
  static SqlSalesRepStorage sqlOne;
  return globals().FlagSQL ? static_cast<SalesRepStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::reports
