#pragma once
// The lock of the COMMON folder's logs: "blockf.dat" of the COMMON folder
// held exclusively while a journal reads or rewrites a log. A held lock is
// waited for through the installed wait window, which retries on the
// scheduler and lets the operator give up; never a busy loop.
#include <functional>
#include <stdexcept>

#include "platform/fs/LockFile.h"

namespace lmw::shell {

class CommonBlockWaitUi {
 public:
  virtual ~CommonBlockWaitUi() = default;
  // Retries Attempt until it answers true (then true) or the operator gives
  // up (false).
  virtual bool wait(const std::function<bool()>& attempt) = 0;
};
void setCommonBlockWaitUi(CommonBlockWaitUi* ui);  // not owned; nullptr: give up at once

// A bounded wait gave up: another workstation kept the lock, or the COMMON
// folder cannot be reached.
class CommonFolderUnreachable : public std::runtime_error {
 public:
  CommonFolderUnreachable();
};

// Holds the lock for a scope; nothing is taken in read-only media mode.
// Throws StoreLockCancelled when the wait is given up.
class CommonBlockLock {
 public:
  CommonBlockLock();
  // Without a window: Attempts tries PauseMs apart on the program's sleeper,
  // then CommonFolderUnreachable.
  CommonBlockLock(int attempts, int pauseMs);
  ~CommonBlockLock() = default;
  CommonBlockLock(const CommonBlockLock&) = delete;
  CommonBlockLock& operator=(const CommonBlockLock&) = delete;

 private:
  fs::LockFile f_;
};

}  // namespace lmw::shell
