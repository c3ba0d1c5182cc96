/*
 * Declares the window that collects the options of one sales report and runs its core with them.
 */
#pragma once
// "Отчет о продажах (Ореванд)".
#include "reports/analytics/SaleOrevand.h"
#include "reports/framework/ui/FormRepStandart.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace lmw::reports {

class TFormRepSaleOrevand : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepSaleOrevand(QWidget* parent = nullptr);
  void Work() override;
  void CheckBoxSelKlClick();
  void ButSelKlClick();

  QListWidget* CLBoxGr = nullptr;
  QCheckBox *CBoxNameOnly = nullptr, *CheckBoxSelKl = nullptr;
  QLineEdit* EdName = nullptr;
  QComboBox* ComBoxMg = nullptr;
  QPushButton* ButSelKl = nullptr;
  QLabel* LabSelPst = nullptr;
  // Chosen counterparty code, above 1000 once picked; -1 while none is chosen or the box has been
  // unticked.
  int32_t SelPst = -1;
  TRepSaleOrevand Core;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw::reports
