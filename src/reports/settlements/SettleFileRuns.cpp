/*
 * Runs the caller's callback at once, before returning, so what it captured by reference is still
 * alive; a true answer says only that the callback was called.
 */
#include <functional>

#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/lock/FlatStoreLock.h"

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

template <>
void SettlementStorageSide<StoreSide::File>::WithCardsAtHand(const std::function<void()>& fn) {
  // Declared before the kept cards, so it is destroyed after them, also when fn throws.
  FlatStoreLocker lock(FlatLockRead);
  KlientCardsKept cards;
  fn();
}

template <>
void SettlementStorageSide<StoreSide::Sql>::WithCardsAtHand(const std::function<void()>& fn) {
  fn();
}

}  // namespace lmw::reports
