/*
 * Picks the file or SQL storage object by the current side of makerRepStorage(), asked again on
 * each call.
 */
#include "exchange/manufacturer_reports_c/principal/ZqxStorage.h"

#include "exchange/manufacturer_reports/MakerRepStorage.h"

namespace lmw::maker {

ZqxStorage& zqxStorage() {
  static ZqxStorageSide<StoreSide::File> file;
  static ZqxStorageSide<StoreSide::Sql> sql;
  if (makerRepStorage().side() == StoreSide::Sql) return sql;
  return file;
}

}  // namespace lmw::maker
