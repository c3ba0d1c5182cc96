/*
 * Makes two callbacks that share one progress window: video creates or destroys it, percent moves
 * its gauge and does nothing while there is none. The shared holder lives as long as either
 * callback.
 */
#include "reports/stock/ui/stock/StockNowVideo.h"

#include <memory>

#include "common/ui/windows/FormDuma.h"

namespace lmw::reports {

DumaHooks MakeDumaHooks(QWidget* owner) {
  auto holder = std::make_shared<std::unique_ptr<TFormDuma>>();
  DumaHooks h;
  h.video = [owner, holder](bool on) {
    if (on) {
      *holder = std::make_unique<TFormDuma>(owner);
      (*holder)->show();
    } else {
      holder->reset();
    }
  };
  h.percent = [holder](int p) {
    if (*holder) (*holder)->SetGProc(p);
  };
  return h;
}

}  // namespace lmw::reports
