#pragma once
// The sales structure by price types: the manager and the goods groups on
// the conditions page, the printed view and the table.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/hits/RepHitCen.h"

class QComboBox;
class QListWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepHitCen : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepHitCen(QWidget* parent = nullptr);
  void Work() override;
  TRepHitCenRun Rep;
  QComboBox* ComBoxMg = nullptr;
  QListWidget* CLBoxSelGr = nullptr;
};

void registerRepHitCenWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
