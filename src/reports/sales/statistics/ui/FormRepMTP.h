#pragma once
// The sales agents' pay: the manager and the base price on the conditions
// page, the printed view.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/statistics/RepMTP.h"

class QComboBox;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepMTP : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepMTP(QWidget* parent = nullptr);
  void Work() override;
  TRepMTPRun Rep;
  QComboBox *ComBoxMg = nullptr, *ComBoxBazCen = nullptr;
};

void registerRepMTPWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
