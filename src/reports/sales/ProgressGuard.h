#pragma once
// Hides the progress window however a pass ends: progress(-1, 0).
#include <functional>

namespace lmw::reports {

struct ProgressHidden {
  const std::function<void(int, int)>& p;
  ~ProgressHidden() {
    if (p) p(-1, 0);
  }
};

}  // namespace lmw::reports
