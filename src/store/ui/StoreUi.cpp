#include "store/ui/StoreUi.h"

#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/ui/FBlock.h"

namespace lmw {

namespace {

class DialogWaitUi : public FlatLockWaitUi {
 public:
  bool wait(FlatLockWait& w) override {
    if (FlatLockWait::waitsStopped()) return false;  // the program is stopping
    TFBlock dlg(w);
    dlg.exec();
    return w.acquired() && !dlg.cancelled();
  }
};

}  // namespace

void installStoreUi() {
  static DialogWaitUi dialog;
  setDefaultFlatLockWaitUi(&dialog);
}

}  // namespace lmw
