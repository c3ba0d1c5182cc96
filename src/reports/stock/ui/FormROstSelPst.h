#pragma once
// "Остатки товаров поставщика (1)": the supplier's goods with their stock
// and last receipts, the order typed in the grid's "Заказ" column and the
// order print on the second print page.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/ROstSelPst.h"

class QPlainTextEdit;
class QPushButton;

namespace lmw::reports {

class TFormROstSelPst : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormROstSelPst(QWidget* parent = nullptr, std::unique_ptr<TRepROstSelPst> rep = nullptr);
  void Work() override;
  // The grid as it stands, typed orders included.
  RepGrid GridNow() const;
  void ButWork2Click();
  void ButPrint3Click();
  void StGridSelectCell(int acol, int arow);

  std::unique_ptr<TRepROstSelPst> Rep;
  QWidget* SheetPrint3 = nullptr;
  QPlainTextEdit* MemoPrint3 = nullptr;
  QPushButton *ButPrint3 = nullptr, *ButWork2 = nullptr;

 protected:
  // Fills the base grid from the report's table.
  void ShowRepGrid();
};

}  // namespace lmw::reports
