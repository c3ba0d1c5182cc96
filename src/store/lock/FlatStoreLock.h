#pragma once
// The multi-user lock of the file store: every access to the store's files is
// wrapped in LockFlatStore / UnlockFlatStore. With the network switch on the
// installed backend takes the lock itself (shared for reading, exclusive for
// writing, the wait window); with it off, or in read-only media mode, the
// calls only fix the open mode of the record files and keep count.
#include <cstdint>
#include <functional>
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
// with the network switch off or in read-only media mode.
void LockFlatStore(int mode);
// Releases the lock taken by the last LockFlatStore.
void UnlockFlatStore();

void setFlatStoreLockBackend(FlatStoreLockBackend* backend);  // not owned; nullptr: none
FlatStoreLockBackend* flatStoreLockBackend();
int flatStoreLockDepth();  // locks taken and not yet released
// The number of the outermost bracket open now when it is a write one, 0
// when none is open or it reads: a number again means the same bracket has
// stayed open between, so what was found under it still holds.
uint64_t flatStoreWriteBracket();
// True while this program is inside a LockFlatStore bracket: a procedure that
// may run inside or outside one takes the read lock itself only when false.
inline bool flatStoreLockHeld() { return flatStoreLockDepth() > 0; }

// Holds the write lock for a scope whatever the network switch says (not on
// read-only media): the making of a store's missing files, which several
// workstations starting on one new folder do at the same moment, must never
// interleave, and it costs a lone workstation one lock. Inside a held
// bracket it uses the lock in force.
class FlatStoreMakingLock {
 public:
  FlatStoreMakingLock();
  ~FlatStoreMakingLock();
  FlatStoreMakingLock(const FlatStoreMakingLock&) = delete;
  FlatStoreMakingLock& operator=(const FlatStoreMakingLock&) = delete;

 private:
  bool taken_;
};

// Open mode of the store's record files under the lock in force: read-only
// under a read lock (and always in read-only media mode), read-write else.
bool flatRecordFilesReadOnly();

// Called after every release, so the main window can show the lock depth.
void setFlatStoreLockListener(std::function<void()> listener);

// Holds the lock for a scope; released on every way out, errors included.
class FlatStoreLocker {
 public:
  explicit FlatStoreLocker(int mode) { LockFlatStore(mode); }
  ~FlatStoreLocker() { UnlockFlatStore(); }
  FlatStoreLocker(const FlatStoreLocker&) = delete;
  FlatStoreLocker& operator=(const FlatStoreLocker&) = delete;
};

// Takes the lock for a scope only when this program holds none yet; inside
// a held bracket it uses the lock in force.
class FlatStoreLockerIfFree {
 public:
  explicit FlatStoreLockerIfFree(int mode) : taken_(!flatStoreLockHeld()) {
    if (taken_) LockFlatStore(mode);
  }
  ~FlatStoreLockerIfFree() {
    if (taken_) UnlockFlatStore();
  }
  FlatStoreLockerIfFree(const FlatStoreLockerIfFree&) = delete;
  FlatStoreLockerIfFree& operator=(const FlatStoreLockerIfFree&) = delete;

 private:
  bool taken_;
};

}  // namespace lmw
