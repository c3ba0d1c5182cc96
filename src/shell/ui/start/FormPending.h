#pragma once
// The placeholder of a window class not built yet: a plain window captioned
// as the caller asked, saying by that caption that the window is not built
// yet, that records and ignores what callers preset on it.
#include "common/ui/FormFundament.h"
#include "shell/WindowRegistry.h"

class QLabel;

namespace lmw::shell {

class TFormPending : public TFormFundament, public PendingPresets {
 public:
  explicit TFormPending(const WindowRequest& r, QWidget* parent = nullptr);
  QString Text() const;
  QLabel* LabInfo = nullptr;

 private:
  QString caption_;
};

}  // namespace lmw::shell
