#pragma once
// What the store asks of the windows around it, installed by the program at
// start: the progress window of long store operations. Without one the
// operations run without showing progress (unattended runs, tests).
#include <functional>

namespace lmw {

struct StoreProgress {
  std::function<void()> show;
  // Position pos of max within stage `stage` of `stages`.
  std::function<void(int pos, int max, int stages, int stage)> step;
  std::function<void()> hide;
};

void setStoreProgress(StoreProgress p);
StoreProgress& storeProgress();

// Shows the progress window for a scope and hides it on every way out.
class StoreProgressScope {
 public:
  StoreProgressScope() {
    if (storeProgress().show) storeProgress().show();
  }
  ~StoreProgressScope() {
    if (storeProgress().hide) storeProgress().hide();
  }
  void step(int pos, int max, int stages, int stage) {
    if (storeProgress().step) storeProgress().step(pos, max, stages, stage);
  }
};

}  // namespace lmw
