#pragma once
// The window of the goods disposal statement with closing stock: the
// period and the account, the sort order; leaving the conditions page runs
// the statement.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/turnover/SaleVed.h"

class QRadioButton;

namespace lmw::reports {

class TFormRepSaleVed : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepSaleVed(QWidget* parent = nullptr);
  void Work() override;
  void PCReportChanging(int to);
  QGroupBox* RGSort = nullptr;
  QRadioButton* RGSortItems[3] = {};
  std::unique_ptr<TRepSaleVedRun> Rep;
};

}  // namespace lmw::reports
