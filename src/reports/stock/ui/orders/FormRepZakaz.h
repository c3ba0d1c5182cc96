#pragma once
// "Заказ на поставку товаров": the supplier's batches on a main and a second
// account, the order (units or packs) and price typed in the grid, and the
// order print with its value and weight, saved or edited from its page.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/orders/ZakPst.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lmw::reports {

class TFormRepZakaz : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormRepZakaz(QWidget* parent = nullptr);
  void Work() override;
  RepGrid GridNow() const;
  void CBoxMPClick();
  void ButWork2Click();
  void ButPrint3Click();
  void Button1Click();
  void StGridSelectCell(int acol, int arow);
  // The order page's save and edit (the base serves the print page).
  void SaveOrder();
  void EditOrder();

  TRepZakaz Rep;
  QCheckBox *CBoxSortGrup = nullptr, *CBoxCode = nullptr, *CBoxMP = nullptr;
  QPushButton *Button1 = nullptr, *ButWork2 = nullptr, *ButPrint3 = nullptr;
  QLabel* LabSh2 = nullptr;
  QWidget* SheetPrint3 = nullptr;
  QPlainTextEdit* MemoPrint3 = nullptr;
};

}  // namespace lmw::reports
