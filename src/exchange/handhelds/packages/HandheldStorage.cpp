/*
 * Builds both storage sides once, at the first call, and reads globals().FlagSQL at each call to
 * choose which is returned.
 */
#include "exchange/handhelds/packages/HandheldStorage.h"

#include "base/Globals.h"
#include "clients/KlExport.h"
#include "db/DataModSQLite.h"

namespace lmw::reps {

HandheldStorage& handheldStorage() {
  static HandheldStorageSide<StoreSide::File> fileSide;
  static HandheldStorageSide<StoreSide::Sql> sqlSide;
  return globals().FlagSQL ? static_cast<HandheldStorage&>(sqlSide) : fileSide;
}

}  // namespace lmw::reps
