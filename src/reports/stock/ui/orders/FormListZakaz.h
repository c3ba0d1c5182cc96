#pragma once
// The order register window: the period, account and client, "Подробный
// отчет"; a double click on a table row opens the order as a sales invoice.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/orders/RepListZakaz.h"

class QCheckBox;

namespace lmw::reports {

class TFormListZakaz : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormListZakaz(QWidget* parent = nullptr);
  void Work() override;
  void StGridDblClick();

  QCheckBox* CBoxDetal = nullptr;
  std::unique_ptr<TRepListZakaz> Rep;

 private:
  int lastPage_ = 0;
};

}  // namespace lmw::reports
