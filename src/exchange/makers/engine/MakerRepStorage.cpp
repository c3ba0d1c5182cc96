#include "exchange/makers/engine/MakerRepStorage.h"

#include "base/Globals.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "exchange/makers/engine/StockDays.h"

namespace lmw::maker {

void MakerRepStorage::RunReadSide(StoreTwin file, StoreTwin sql) const {
  side() == StoreSide::Sql && globals().RepSQLMode ? sql() : file();
}

MakerRepStorage& makerRepStorage() {
  static MakerRepStorageSide<StoreSide::File> fileSide;
  static MakerRepStorageSide<StoreSide::Sql> sqlSide;
  return globals().FlagSQL ? static_cast<MakerRepStorage&>(sqlSide) : fileSide;
}

void MakerRepStorage::SaleLines(MakerRun& run, MakerDocLines& rows, const QString& notKl) {
  ForEachSaleLine(run, notKl, [&](TDateTime T, int32_t n, int32_t who, const Prihod_2& t) {
    rows.AddLine(T, n, who, t, &run.LK);
  });
}

void MakerRepStorage::ReceiptLines(MakerRun& run, MakerDocLines& rows) {
  TextKeyMap<bool>* LK = SuppliersAreOutlets() ? &run.LK : nullptr;
  ForEachReceiptLine(run, [&](TDateTime T, int32_t n, int32_t who, const Prihod_2& t) { rows.AddLine(T, n, who, t, LK); });
}

void MakerRepStorage::StockDocuments(const MakerRun& run, StockDays& days) {
  ForEachStockLine(run, [&](TDateTime T, const Prihod_2& t, int sign) { days.AddLine(T, t, sign); });
}

// ---- what each side refuses or asks ----

namespace {
// Family C: the Marvik and Zovuved 2023 runs hold the store's read lock in
// either mode.
bool FamilyCHoldsReadLock(const MakerWindowRow& row) {
  return row.set == MakerSet::Marvik || QLatin1String(row.className) == QLatin1String("TFormRepSaleYa2023");
}
// The XML reports whose every read is a database query.
bool ReadsDatabaseOnly(MakerSet s) {
  return s == MakerSet::Livmor || s == MakerSet::Krzk || s == MakerSet::Medvyana || s == MakerSet::Vestali ||
         s == MakerSet::Qlx;
}
}  // namespace

template <>
bool MakerRepStorageSide<StoreSide::File>::OpensWindow(const MakerWindowRow& row) const {
  return QLatin1String(row.className) != QLatin1String("TFormRepSaleVelden");
}
template <>
bool MakerRepStorageSide<StoreSide::Sql>::OpensWindow(const MakerWindowRow& row) const {
  return row.set != MakerSet::Czu;  // the store files it reads are not kept
}

// OmProd reads the database only: a run in file mode would mail an empty form.
template <>
bool MakerRepStorageSide<StoreSide::File>::RefusesRun(const MakerWindowRow& row) const {
  return row.set == MakerSet::OmProd || ReadsDatabaseOnly(row.set) || row.set == MakerSet::Vodalis ||
         row.set == MakerSet::Folnari || row.set == MakerSet::Zorvin || row.set == MakerSet::Orbinar ||
         row.set == MakerSet::Irvel;  // Irvel reads the database only
}
// Family C: Filvan and Norvel read the store's record files only, which
// SQL mode keeps up to date only when the reports do not run on the database.
namespace {
bool ReadsStoreOnly(MakerSet s) { return s == MakerSet::Filvan || s == MakerSet::NorvelSale; }
}  // namespace
template <>
bool MakerRepStorageSide<StoreSide::Sql>::RefusesRun(const MakerWindowRow& row) const {
  return row.set == MakerSet::Beltan || row.set == MakerSet::Fromvel || row.set == MakerSet::Tormed ||
         row.set == MakerSet::Czu || row.set == MakerSet::Devidudi || row.set == MakerSet::Dadez ||
         row.set == MakerSet::Txw || row.set == MakerSet::Xvm ||
         (ReadsStoreOnly(row.set) && globals().RepSQLMode);
}

// Beltan takes the lock in read-and-write mode itself.
template <>
bool MakerRepStorageSide<StoreSide::File>::HoldsReadLock(const MakerWindowRow& row) const {
  return row.set == MakerSet::Ruzediv2020 || row.set == MakerSet::Vedamor || row.set == MakerSet::Czu ||
         row.set == MakerSet::SixFile || row.set == MakerSet::Devidudi || row.set == MakerSet::Neon ||
         row.set == MakerSet::Dadez || row.set == MakerSet::Scvk || row.set == MakerSet::Txw ||
         row.set == MakerSet::Pelmax || row.set == MakerSet::Mercury || row.set == MakerSet::Halbrin ||
         row.set == MakerSet::Xvm || row.set == MakerSet::K2 || row.set == MakerSet::Tessor ||
         ReadsStoreOnly(row.set) || FamilyCHoldsReadLock(row);
}
// The Ruzediv2020 run holds the lock in either mode: other workstations'
// writers wait for the whole run.
template <>
bool MakerRepStorageSide<StoreSide::Sql>::HoldsReadLock(const MakerWindowRow& row) const {
  return row.set == MakerSet::Ruzediv2020 || FamilyCHoldsReadLock(row);
}

template <>
bool MakerRepStorageSide<StoreSide::File>::ArticleFromCode() const {
  return true;
}
template <>
bool MakerRepStorageSide<StoreSide::Sql>::ArticleFromCode() const {
  return false;
}

template <>
bool MakerRepStorageSide<StoreSide::File>::ZeroesTinySums() const {
  return true;
}
template <>
bool MakerRepStorageSide<StoreSide::Sql>::ZeroesTinySums() const {
  return false;
}

// The receipts' suppliers enter the outlets in file mode only.
template <>
bool MakerRepStorageSide<StoreSide::File>::SuppliersAreOutlets() const {
  return true;
}
template <>
bool MakerRepStorageSide<StoreSide::Sql>::SuppliersAreOutlets() const {
  return false;
}

template <>
bool MakerRepStorageSide<StoreSide::File>::DocKeysDateFirst() const {
  return true;
}
template <>
bool MakerRepStorageSide<StoreSide::Sql>::DocKeysDateFirst() const {
  return false;
}

}  // namespace lmw::maker
