/*
 * Keeps one object of each side for the whole process; the two choosers by mode go through the
 * function that takes a side.
 */
#include "reports/settlements/SettlementStorage.h"

#include "base/Globals.h"
#include "reports/framework/RepConditions.h"

namespace lmw::reports {

SettlementStorage& settlementStorage(StoreSide side) {
  static SettlementStorageSide<StoreSide::File> fileOne;
  static SettlementStorageSide<StoreSide::Sql> sqlOne;
  // The cast gives both arms a common type, the base.
  return side == StoreSide::Sql ? static_cast<SettlementStorage&>(sqlOne) : fileOne;
}

SettlementStorage& settlementStorage() {
  return settlementStorage(globals().FlagSQL ? StoreSide::Sql : StoreSide::File);
}

SettlementStorage& settlementReportStorage() {
  return settlementStorage(RepRunsSQL() ? StoreSide::Sql : StoreSide::File);
}

}  // namespace lmw::reports
