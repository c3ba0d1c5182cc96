#pragma once
// The sales by document types: the two types on the conditions page, the
// printed view; leaving the conditions page runs the report.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/movements/RepMoveTP.h"

class QComboBox;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepMoveTP : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepMoveTP(QWidget* parent = nullptr);
  void Work() override;
  TRepMoveTPRun Rep;
  QComboBox *ComBox1 = nullptr, *ComBox2 = nullptr;

};

void registerRepMoveTPWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
