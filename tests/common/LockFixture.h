#pragma once
// A store-lock backend that records the locks taken, installed for the
// lifetime of the object.
#include "common/Globals.h"
#include "store/FlatStoreLock.h"

namespace lmw::test {

class CountingLock : public FlatStoreLockBackend {
 public:
  // The store takes its lock only on a networked data folder.
  CountingLock() : savedNetWork_(globals().FlagNetWork) {
    globals().FlagNetWork = true;
    setFlatStoreLockBackend(this);
  }
  ~CountingLock() override {
    setFlatStoreLockBackend(nullptr);
    globals().FlagNetWork = savedNetWork_;
  }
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

 private:
  bool savedNetWork_;
};

}  // namespace lmw::test
