#include "store/lock/FlatStoreLock.h"

#include <atomic>
#include <vector>

#include "base/Globals.h"
#include "store/lock/FileSetSwap.h"
#include "store/lock/FlatStoreRecovery.h"

namespace lmw {

namespace {
FlatStoreLockBackend* g_backend = nullptr;
// One entry per open bracket: whether it took a real lock and in which mode,
// so that an unlock matches its lock even when a switch changed in between.
struct Bracket {
  bool held;
  int mode;
};
std::vector<Bracket> g_brackets;
// Their count, for any thread to read: a walk on a thread of its own asks
// whether the lock is held while its starter holds it (the vector is only
// the starter's to read).
std::atomic<int> g_depth{0};
bool g_readOnlyFiles = false;
std::function<void()> g_listener;
std::vector<FlatStoreRecovery> g_recoveries;
int g_making = 0;  // FlatStoreMakingLock scopes open
uint64_t g_outermost = 0;  // outermost brackets opened so far

bool workPending() {
  if (fileSetPending() || postingLogPending()) return true;
  for (const FlatStoreRecovery& r : g_recoveries)
    if (r.pending && r.pending()) return true;
  return false;
}

// Called with the write lock held (or none taken at all).
void finishPending() {
  if (fileSetPending()) finishFileSet();
  // A posting cut short is undone before anything reads the stock.
  if (postingLogPending()) finishPostingLog();
  for (const FlatStoreRecovery& r : g_recoveries)
    if (r.pending && r.pending() && r.finish) r.finish();
}
}  // namespace

void LockFlatStore(int mode) {
  const Globals& g = globals();
  const bool take = g_backend && (g.FlagNetWork || g_making > 0) && !g.FlagCD;
  if (!take) {
    if (g.FlagCD) g_readOnlyFiles = true;
    // A set of files half put in place is finished before anyone reads.
    if (g_brackets.empty() && !g.FlagCD && workPending()) finishPending();
    if (g_brackets.empty()) ++g_outermost;
    g_brackets.push_back({false, mode});
    g_depth.store(int(g_brackets.size()), std::memory_order_release);
    return;
  }
  // A bracket inside a held one uses the lock in force: taking it again
  // would drop the held lock for a moment. Writing under a read lock would
  // be unguarded, so that is refused.
  for (const Bracket& b : g_brackets)
    if (b.held) {
      if (mode != FlatLockRead && b.mode == FlatLockRead)
        throw std::logic_error("store write lock asked for inside a read lock");
      g_brackets.push_back({false, mode});
      g_depth.store(int(g_brackets.size()), std::memory_order_release);
      return;
    }
  g_backend->lock(mode);  // throws when the wait is given up: no bracket then
  // A set of files half put in place is finished under the write lock
  // before anyone reads: no workstation sees a mixed set.
  while (workPending()) {
    if (mode != FlatLockWrite) {
      g_backend->unlock();
      g_backend->lock(FlatLockWrite);
    }
    try {
      finishPending();
    } catch (...) {
      g_backend->unlock();
      throw;
    }
    if (mode != FlatLockWrite) {
      g_backend->unlock();
      g_backend->lock(mode);
    }
  }
  g_readOnlyFiles = mode == FlatLockRead;
  if (g_brackets.empty()) ++g_outermost;
  g_brackets.push_back({true, mode});
  g_depth.store(int(g_brackets.size()), std::memory_order_release);
}

void UnlockFlatStore() {
  if (g_brackets.empty()) return;
  const Bracket b = g_brackets.back();
  g_brackets.pop_back();
  g_depth.store(int(g_brackets.size()), std::memory_order_release);
  if (b.held && g_backend) g_backend->unlock();
  // The files open in the mode of the lock still in force: leaving a nested
  // bracket inside a read lock must not make them writable.
  g_readOnlyFiles = false;
  for (const Bracket& outer : g_brackets)
    if (outer.held) g_readOnlyFiles = outer.mode == FlatLockRead;
  if (g_listener) g_listener();
}

FlatStoreMakingLock::FlatStoreMakingLock() : taken_(!flatStoreLockHeld()) {
  if (!taken_) return;
  ++g_making;
  try {
    LockFlatStore(FlatLockWrite);
  } catch (...) {
    --g_making;
    throw;
  }
  --g_making;  // the bracket keeps what it took
}

FlatStoreMakingLock::~FlatStoreMakingLock() {
  if (taken_) UnlockFlatStore();
}

void setFlatStoreLockBackend(FlatStoreLockBackend* backend) { g_backend = backend; }
FlatStoreLockBackend* flatStoreLockBackend() { return g_backend; }
int flatStoreLockDepth() { return g_depth.load(std::memory_order_acquire); }
uint64_t flatStoreWriteBracket() {
  return !g_brackets.empty() && g_brackets.front().mode == FlatLockWrite ? g_outermost : 0;
}
bool flatRecordFilesReadOnly() { return g_readOnlyFiles || globals().FlagCD; }
void setFlatStoreLockListener(std::function<void()> listener) { g_listener = std::move(listener); }
void addFlatStoreRecovery(FlatStoreRecovery r) { g_recoveries.push_back(std::move(r)); }

}  // namespace lmw
