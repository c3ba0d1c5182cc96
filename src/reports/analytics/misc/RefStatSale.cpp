/*
 * Passes the rebuild of the sales statistics to the storage, whose SQL side leaves it to the
 * journals module.
 */
#include "reports/analytics/misc/RefStatSale.h"

#include "db/dm/Journals.h"
#include "reports/analytics/AnalyticsStorage.h"

namespace lmw::reports {

bool RebuildSalesStatistics() { return analyticsStorage().RebuildStatSale(); }

template <>
bool AnalyticsStorageSide<StoreSide::Sql>::RebuildStatSale() {
  return DataModJournals().RebuildStatSale();
}

}  // namespace lmw::reports
