#pragma once
// The sale price control: the control, the markup percent and the manager
// on the conditions page, the printed view.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/selections/RepControlCen.h"

class QComboBox;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepControlCen : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepControlCen(QWidget* parent = nullptr);
  void Work() override;
  TRepControlCenRun Rep;
  QComboBox *ComBoxControl = nullptr, *ComBoxNac = nullptr, *ComBoxMg = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
};

void registerRepControlCenWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
