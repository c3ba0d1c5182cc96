#pragma once
// A store-lock backend that records the locks taken, installed for the
// lifetime of the object; the store takes its lock only on a network
// workstation, so the object switches that on (declare it after the
// ScopedGlobals that restores the settings).
#include "base/Globals.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::test {

class CountingLock : public FlatStoreLockBackend {
 public:
  CountingLock() {
    globals().FlagNetWork = true;
    setFlatStoreLockBackend(this);
  }
  ~CountingLock() override { setFlatStoreLockBackend(nullptr); }
  void lock(int mode) override {
    ++locks;
    lastMode = mode;
    if (cancel) {
      ++refused;
      throw StoreLockCancelled();
    }
  }
  void unlock() override { ++unlocks; }
  // Every lock that was granted was released.
  bool balanced() const { return locks - refused == unlocks && flatStoreLockDepth() == 0; }
  int locks = 0, unlocks = 0, refused = 0, lastMode = 0;
  bool cancel = false;  // the operator gives up waiting
};

}  // namespace lmw::test
