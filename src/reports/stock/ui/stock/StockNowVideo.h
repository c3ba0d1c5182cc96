#pragma once
// The progress window of the stock-now windows' runs: the report shows and
// hides it through video and moves its gauge through percent.
#include <functional>

class QWidget;

namespace lmw::reports {

struct DumaHooks {
  std::function<void(bool)> video;
  std::function<void(int)> percent;
};
DumaHooks MakeDumaHooks(QWidget* owner);

}  // namespace lmw::reports
