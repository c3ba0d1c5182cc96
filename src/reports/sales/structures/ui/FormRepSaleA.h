#pragma once
// The window of the sales and stock analysis.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/structures/SaleA.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lmw::reports {

class TFormRepSaleA : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepSaleA(QWidget* parent = nullptr);
  void Work() override;
  void SetFlagL3() override;
  void RunPostFilter() override { Rep->RunPostFilter(); }

  QRadioButton *RGSort[6] = {}, *RGVid[4] = {};
  QCheckBox *CBoxDivGr = nullptr, *CBoxDivPst = nullptr, *CBoxDivDat = nullptr, *CBoxWeek = nullptr,
            *CBoxSelPst = nullptr;
  QCheckBox *CBoxKol = nullptr, *CBoxSum = nullptr, *CBoxNacSum = nullptr, *CBoxCen = nullptr, *CBoxZCen = nullptr,
            *CBoxOstInDay = nullptr, *CBoxPst = nullptr, *CBoxDat = nullptr, *CBoxKOb = nullptr, *CBoxMP = nullptr,
            *CBoxName5 = nullptr;
  QLineEdit* EdDay = nullptr;
  QPushButton *ButSelPst = nullptr, *ButWork2 = nullptr;
  QLabel* LabSelPst = nullptr;
  QListWidget *CLBoxSelGr = nullptr, *CLBoxNotSelGr = nullptr;
  QWidget* SheetOptions2 = nullptr;
  std::unique_ptr<TSaleA> Rep;

  // The sales accounts (BKl): the account chooser of the stock accounts,
  // kept apart from the report period's account.
  void ChooseSalesAccount();

 private:
  void take();
};

}  // namespace lmw::reports
