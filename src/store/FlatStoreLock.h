#pragma once
// The multi-user lock of the file store: every access to the store's files is
// wrapped in LockFlatStore / UnlockFlatStore. The lock itself (shared for
// reading, exclusive for writing, the wait window) is a backend the store
// installs at start; without one the calls only keep count, which is enough
// for a single process.
#include <stdexcept>

namespace lmw {

enum FlatLockMode { FlatLockRead = 1, FlatLockWrite = 2 };

// Thrown when the operator gives up waiting for the lock: the operation that
// asked for it must stop, since going on without the lock could corrupt a
// shared data folder.
class StoreLockCancelled : public std::runtime_error {
 public:
  StoreLockCancelled() : std::runtime_error("store lock wait cancelled") {}
};

class FlatStoreLockBackend {
 public:
  virtual ~FlatStoreLockBackend() = default;
  virtual void lock(int mode) = 0;  // returns with the lock held, or throws
  virtual void unlock() = 0;
};

// Takes the lock (mode FlatLockRead or FlatLockWrite) and returns once it is
// held; throws StoreLockCancelled when the wait is given up. No lock is taken
// in read-only media mode.
void LockFlatStore(int mode);
// Releases the lock taken by the last LockFlatStore.
void UnlockFlatStore();

void setFlatStoreLockBackend(FlatStoreLockBackend* backend);  // not owned; nullptr: none
FlatStoreLockBackend* flatStoreLockBackend();
int flatStoreLockDepth();  // locks taken and not yet released

// Holds the lock for a scope; released on every way out, errors included.
class FlatStoreLocker {
 public:
  explicit FlatStoreLocker(int mode) { LockFlatStore(mode); }
  ~FlatStoreLocker() { UnlockFlatStore(); }
  FlatStoreLocker(const FlatStoreLocker&) = delete;
  FlatStoreLocker& operator=(const FlatStoreLocker&) = delete;
};

}  // namespace lmw
