/*
 * Chooses between two storage sides, file and SQL, by globals().FlagSQL and holds their answers to
 * the yes/no questions on which the modes differ. Callers take the side from makerRepStorage() and
 * ask it through the common base, so they need not test the flag themselves.
 */
#include "exchange/manufacturer_reports/MakerRepStorage.h"

#include "base/Globals.h"
#include "exchange/manufacturer_reports/MakerWindows.h"

namespace lmw::maker {

// Both sides are built on the first call, whichever is wanted, and last until the program ends.
// The flag is read at each call, so a reference already held stays with the side it was given.
MakerRepStorage& makerRepStorage() {
  static MakerRepStorageSide<StoreSide::File> fileSide;
  static MakerRepStorageSide<StoreSide::Sql> sqlSide;
  return globals().FlagSQL ? static_cast<MakerRepStorage&>(sqlSide) : fileSide;
}

// ---- what each side refuses or asks ----

template <>
bool MakerRepStorageSide<StoreSide::File>::OpensWindow(const MakerWindowRow& row) const {
  // The QLatin1String wrappers compare the characters of the names, where bare char pointers would
  // compare addresses.
  return QLatin1String(row.className) != QLatin1String("TFormRepSaleVelden");
}
template <>
bool MakerRepStorageSide<StoreSide::Sql>::OpensWindow(const MakerWindowRow&) const {
  return true;
}

template <>
bool MakerRepStorageSide<StoreSide::File>::HoldsReadLock(const MakerWindowRow& row) const {
  return row.set != MakerSet::PrintOnly;
}
// The Ruzediv2020 run holds the lock in either mode: other workstations'
// writers wait for the whole run.
template <>
bool MakerRepStorageSide<StoreSide::Sql>::HoldsReadLock(const MakerWindowRow& row) const {
  return row.set == MakerSet::Ruzediv2020;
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

template <>
bool MakerRepStorageSide<StoreSide::File>::DocKeysDateFirst() const {
  return true;
}
template <>
bool MakerRepStorageSide<StoreSide::Sql>::DocKeysDateFirst() const {
  return false;
}

}  // namespace lmw::maker
