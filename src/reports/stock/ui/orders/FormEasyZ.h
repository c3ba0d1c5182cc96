#pragma once
// "Заказ товаров для поставщика": the conditions, the proposal table with
// the order typed over its cells, the second print view with the request
// form, the order file and the purchase history of a row.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/orders/EasyZ.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lmw::reports {

class TFormEasyZ : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormEasyZ(QWidget* parent = nullptr);
  void Work() override;
  void Print2();
  void MenuSaveToTxtClick();
  void MenuHystoryClick();
  void ButtonPrint2Click();
  // Save and edit of "Печатный вид (2)" (the base handles the first page).
  void SaveView2();
  void EditView2();

  TRepEasyZ Rep;
  QComboBox *ComBoxSort = nullptr, *ComBoxProc = nullptr;
  QCheckBox *CBoxSortGr = nullptr, *CBoxMip = nullptr, *CBoxCen = nullptr, *CBoxForm3 = nullptr;
  QLineEdit *EdZD = nullptr, *EdAD = nullptr;
  QListWidget* CLBoxGr = nullptr;
  QWidget* SheetPrint2 = nullptr;
  QPlainTextEdit* MemoPrint2 = nullptr;
  QPushButton* ButtonPrint2 = nullptr;
  QAction *MenuSaveToTxt = nullptr, *MenuHystory = nullptr, *MenuRefresh2 = nullptr;

 private:
  void fillGrid();
};

}  // namespace lmw::reports
