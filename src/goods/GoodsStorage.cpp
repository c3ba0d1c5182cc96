#include "goods/GoodsStorage.h"

#include "base/Globals.h"
#include "db/dm/Options.h"
#include "store/FileTable.h"
#include "goods/GoodsStorageImpl.h"

namespace lmw::goods {

GoodsStorage& goodsStorage() {
  static FileGoodsStorage fileOne;
  static SqlGoodsStorage sqlOne;
  return globals().FlagSQL ? static_cast<GoodsStorage&>(sqlOne) : fileOne;
}

// ---- Values that only the database keeps ----

int32_t FileGoodsStorage::infoInt(int32_t, const QString&) { return 0; }
void FileGoodsStorage::setInfo(int32_t, const QString&, int32_t) {}
int32_t SqlGoodsStorage::infoInt(int32_t code, const QString& key) { return DataModOptions().SelectInfoValInt(code, key); }
void SqlGoodsStorage::setInfo(int32_t code, const QString& key, int32_t value) {
  DataModOptions().UpdateInfoVal(code, key, value);
}
bool FileGoodsStorage::keepsNetMarks() const { return false; }
bool SqlGoodsStorage::keepsNetMarks() const { return true; }

// Nothing keeps the legal details of the facets in the database: they are
// shown there, not edited.
bool FileGoodsStorage::keepsFacetDetails() const { return true; }
bool SqlGoodsStorage::keepsFacetDetails() const { return false; }

// The database keeps its own row locks; the shared files need the window's.
bool FileGoodsStorage::listEditorsLock() const { return true; }
bool SqlGoodsStorage::listEditorsLock() const { return false; }

// ---- The attribute editors ----

void FileGoodsStorage::loadAttrRows(const std::function<void()>& fileSide, const std::function<void()>&) { fileSide(); }
void SqlGoodsStorage::loadAttrRows(const std::function<void()>&, const std::function<void()>& sqlSide) { sqlSide(); }
void FileGoodsStorage::saveAttrRows(const std::function<void()>& fileSide, const std::function<void()>&) { fileSide(); }
void SqlGoodsStorage::saveAttrRows(const std::function<void()>&, const std::function<void()>& sqlSide) { sqlSide(); }
bool FileGoodsStorage::attrSaveTakesStoreLock() const { return true; }
bool SqlGoodsStorage::attrSaveTakesStoreLock() const { return false; }
bool FileGoodsStorage::setsValuesInDocuments() const { return true; }
bool SqlGoodsStorage::setsValuesInDocuments() const { return false; }
bool FileGoodsStorage::importsNotes() const { return false; }
bool SqlGoodsStorage::importsNotes() const { return true; }

// ---- The quick stock window ----

bool FileGoodsStorage::showsLastSales() const { return true; }
bool SqlGoodsStorage::showsLastSales() const { return false; }

}  // namespace lmw::goods
