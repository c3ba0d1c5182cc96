#include <functional>

#include "base/messages/MessageCatalog.h"
#include "reports/settlements/SettlementStorage.h"

namespace lmw::reports {

template <>
bool SettlementStorageSide<StoreSide::File>::RunOnStoreFiles(const std::function<void()>& run) {
  run();
  return true;
}

// The database keeps none of the files these reports read.
template <>
bool SettlementStorageSide<StoreSide::Sql>::RunOnStoreFiles(const std::function<void()>&) {
  ShowMessCode(300);
  return false;
}

}  // namespace lmw::reports
