/*
 * Gives callers one shared object of the side that matches the storage mode, read at each call.
 */
#include "exchange/makers/familyc/principals/ZqxStorage.h"

#include "exchange/makers/engine/MakerRepStorage.h"

namespace lmw::maker {

ZqxStorage& zqxStorage() {
  static ZqxStorageSide<StoreSide::File> file;
  static ZqxStorageSide<StoreSide::Sql> sql;
  if (makerRepStorage().side() == StoreSide::Sql) return sql;
  return file;
}

}  // namespace lmw::maker
