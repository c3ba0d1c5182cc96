#pragma once
// Two workstations on one data folder: a lock wait that retries until the
// lock is free, and the globals of a workstation on a folder with the store
// lock in force.
#include <QThread>

#include "base/Globals.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"

namespace lmw::test {

// Retries until the lock is free, giving the processor away in between.
class YieldingWait : public FlatLockWaitUi {
 public:
  bool wait(FlatLockWait& w) override {
    w.start();
    for (int i = 0; i < 5000000; ++i) {
      if (w.tick()) return true;
      QThread::yieldCurrentThread();
    }
    return false;
  }
};

inline void useFolder(const QString& base) {
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = base + QStringLiteral("/COMMON");
  g.FlagNetWork = true;
  g.FlagVideoS = false;
  AssignFileNames();
  installStoreLock();
}

}  // namespace lmw::test
