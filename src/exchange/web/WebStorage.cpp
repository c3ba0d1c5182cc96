#include "exchange/web/WebStorage.h"

#include "base/Globals.h"
#include "db/dm/Trade.h"
#include "model/exchange/RecDocHub.h"

namespace lmw::web {

// A shop's data folder has no table of the shops' state: only the central
// office sends transfers and asks what became of them.
template <>
bool WebStorageSide<StoreSide::File>::SaveDocOutStatus(const TRecDocHub&) {
  return false;
}
template <>
bool WebStorageSide<StoreSide::Sql>::SaveDocOutStatus(const TRecDocHub& rec) {
  return DataModTrade().UpdateHubDocStatus(rec);
}

WebStorage& webStorage() {
  static WebStorageSide<StoreSide::File> fileSide;
  static WebStorageSide<StoreSide::Sql> sqlSide;
  return globals().FlagSQL ? static_cast<WebStorage&>(sqlSide) : fileSide;
}

}  // namespace lmw::web
