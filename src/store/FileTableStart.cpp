// What a data folder's file names start: every program binds them through
// AssignFileNames, so every program (the tests' too) gets the lock and the
// goods file's watch with them, and no start-up step of its own can be
// missed. Apart from FileTable.cpp because the lock and the index read the
// table's paths.
#include "store/FileTable.h"
#include "store/index/GoodsCardIndex.h"
#include "store/lock/FlatLockBackend.h"

namespace lmw {

void AssignFileNames() {
  BindFileNames();
  forgetFlatLockHandles();
  InstallGoodsCardWatch();
  // The store's own lock serves unless another was installed.
  if (!flatStoreLockBackend()) installStoreLock();
}

}  // namespace lmw
