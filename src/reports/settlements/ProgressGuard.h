#pragma once
// Hides a report run's progress window on every way out of the run, errors
// included.
#include <functional>

namespace lmw::reports {

struct ProgressGuard {
  const std::function<void(int stage, int percent)>& progress;
  ~ProgressGuard() {
    if (progress) progress(-1, 0);
  }
};

}  // namespace lmw::reports
