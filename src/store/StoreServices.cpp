/*
 * Holds the single progress-callback set that every scope shares.
 */
#include "store/StoreServices.h"

namespace lmw {

StoreProgress& storeProgress() {
  // Built on first call, its callbacks empty until set.
  static StoreProgress p;
  return p;
}

void setStoreProgress(StoreProgress p) { storeProgress() = std::move(p); }

}  // namespace lmw
