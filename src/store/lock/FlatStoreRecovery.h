#pragma once
// Work another process left half done in the data folder (a journalled
// sale): finished under the write lock before anyone reads, as a half
// swapped file set is. `pending` must be cheap: it runs at every lock.
#include <functional>

namespace lmw {

struct FlatStoreRecovery {
  std::function<bool()> pending;
  std::function<void()> finish;
};
void addFlatStoreRecovery(FlatStoreRecovery r);

}  // namespace lmw
