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

// The stock mover's intent log of a posting cut short, or the stock block of
// a new card lost by a power cut: whether there is one to look at (cheap,
// runs at every lock), and putting the old state back (the lost block: its
// zero records) under the write lock. The lock calls both before anything
// else, by name, so that every program that locks the store finishes them;
// the mover defines them beside its log.
bool postingLogPending();
void finishPostingLog();

}  // namespace lmw
