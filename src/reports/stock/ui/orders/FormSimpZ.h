#pragma once
// "Заказ для поставщика": stock and sales of a period, the order of one
// order period in whole packs, corrections typed in the grid and the order
// print with or without prices.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/orders/SimpZ.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lmw::reports {

class TFormSimpZ : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormSimpZ(QWidget* parent = nullptr);
  void Work() override;
  void Print2();
  void ButtonPrint2Click();
  void SaveOrder();
  void EditOrder();

  TRepSimpZ Rep;
  QComboBox *ComBoxSort = nullptr, *ComBoxTime = nullptr;
  QCheckBox *CBoxMP = nullptr, *CBoxCen = nullptr;
  QLineEdit* EdName = nullptr;
  QListWidget* CLBoxSelGr = nullptr;
  QWidget* SheetPrint2 = nullptr;
  QPlainTextEdit* MemoPrint2 = nullptr;
  QPushButton* ButtonPrint2 = nullptr;
  QAction* MenuRef = nullptr;  // "Обновить" of the order page

 private:
  void fillGrid();
};

}  // namespace lmw::reports
