/*
 * Picks where the discount scale is kept, asking the configuration on each call, so a changed
 * setting switches sides without a restart.
 */
#include "docs/retail/SysSaleStorage.h"

#include "base/Globals.h"
#include "store/records/RecordsLists.h"

namespace lmw {

bool SysSaleInSql() { return globals().UseBonus && globals().FlagCloud; }

SysSaleStorage& sysSaleStorage() {
  static SysSaleStorageSide<StoreSide::File> fileOne;
  static SysSaleStorageSide<StoreSide::Sql> sqlOne;
  return SysSaleInSql() ? static_cast<SysSaleStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw
