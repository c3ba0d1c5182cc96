/*
 * Ties the unlock to what LockForWrite returned, so database storage unlocks nothing.
 */
#include "docs/kind/DocKindStorage.h"

#include "store/lock/FlatStoreLock.h"

namespace lmw {

DocWriteLock::DocWriteLock(DocKindStorage& s) : held_(s.LockForWrite()) {}

DocWriteLock::~DocWriteLock() {
  if (held_) UnlockFlatStore();
}

}  // namespace lmw
