#pragma once
// The window of the movement statistics: the period, account and client,
// the stock multiplier; leaving the conditions page runs the report.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/turnover/StatMT.h"

class QLineEdit;

namespace lmw::reports {

class TFormRepStatMT : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepStatMT(QWidget* parent = nullptr);
  void Work() override;
  void PCReportChanging(int to);
  // A typed comma or period becomes the decimal point.
  void EdMultKeyPress();
  QLineEdit* EdMult = nullptr;
  std::unique_ptr<TRepStatMTRun> Rep;
};

}  // namespace lmw::reports
