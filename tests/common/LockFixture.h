#pragma once
// A store-lock backend that records the locks taken, installed for the
// lifetime of the object.
#include "store/FlatStoreLock.h"

namespace lmw::test {

class CountingLock : public FlatStoreLockBackend {
 public:
  CountingLock() { setFlatStoreLockBackend(this); }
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
