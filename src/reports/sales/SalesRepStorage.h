#pragma once
// What the sales report reads differently in the two storage modes.
// salesRepStorage() gives the side of the mode the configuration chose.
#include <QString>
#include <cstdint>
#include <array>

#include "base/StoreSide.h"

namespace lmw::reports {

class THitSale;

class SalesRepStorage {
 public:
  virtual ~SalesRepStorage() = default;

  // The account names (its LoadShNamesFile and LoadShNamesSQL twins).
  virtual void LoadShNames(THitSale& r) = 0;
  // The universal codes and the supplier's discount come from the store's
  // files only.
  virtual bool OffersCodesAndSupplierDiscount() const = 0;
  // The sums without VAT and the clusters of goods groups come from the
  // database only.
  virtual bool OffersVatAndClusters() const = 0;

  // ---- The stock and sales structures ----
  // The reports of the data folder only: the SQL side refuses them with
  // message 300 and answers false.
  virtual bool ReadsDataFolder() const = 0;
  // A deed done one way over the store's files and another over the
  // database (the reports that read and keep their figures in the database
  // only) runs the one of this side.
  virtual void RunSide(StoreTwin file, StoreTwin sql) = 0;
  template <class File, class Sql>
  void RunTwin(File&& file, Sql&& sql) {
    RunSide(StoreTwin(file), StoreTwin(sql));
  }

  // ---- Figures typed into the profit-and-loss and stock-by-sums grids ----
  // The key-value table of the database (kind, key); 0 or empty when
  // missing. A store that fails answers false with the reason in `error`
  // (the file side has no such table and always refuses).
  virtual double TypedFigure(int32_t kind, const QString& key) = 0;
  virtual bool StoreTypedFigure(int32_t kind, const QString& key, double value, QString& error) = 0;
  virtual QString TypedText(int32_t kind, const QString& key) = 0;
  virtual bool StoreTypedText(int32_t kind, const QString& key, const QString& value, QString& error) = 0;
  // ---- The sales structure by accounting accounts ----
  // The names of accounts 0..100: the directory's, or the database's, which
  // then also keeps them in its account-name tables.
  virtual void LoadCubeShNames(std::array<QString, 101>& names) = 0;
};

// The two sides. The account names are read beside the reports they serve
// (hits/HitSale.cpp, cubes/CubeSh.cpp), the rest in SalesRepStorage.cpp.
template <StoreSide S>
class SalesRepStorageSide final : public SalesRepStorage {
 public:
  void LoadShNames(THitSale& r) override;
  bool OffersCodesAndSupplierDiscount() const override { return S == StoreSide::File; }
  bool OffersVatAndClusters() const override { return S == StoreSide::Sql; }
  bool ReadsDataFolder() const override;
  void RunSide(StoreTwin file, StoreTwin sql) override { S == StoreSide::Sql ? sql() : file(); }
  double TypedFigure(int32_t kind, const QString& key) override;
  bool StoreTypedFigure(int32_t kind, const QString& key, double value, QString& error) override;
  QString TypedText(int32_t kind, const QString& key) override;
  bool StoreTypedText(int32_t kind, const QString& key, const QString& value, QString& error) override;
  void LoadCubeShNames(std::array<QString, 101>& names) override;
};

// The storage of the mode in force (picked at each call: the configuration,
// or a test, sets the mode).
SalesRepStorage& salesRepStorage();

// Tells the user that a report of the database alone is not built over the
// store's files (the file twin of those reports' windows).
void WarnDatabaseOnly();

}  // namespace lmw::reports
