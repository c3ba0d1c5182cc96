#pragma once
// "Установка скидки": the general discount of all retail sales.
#include "common/ui/FormFundament.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lmw {

class TFormSetSale : public TFormFundament {
 public:
  explicit TFormSetSale(QWidget* parent = nullptr);
  void ButSaveClick();

  QLabel* Label1 = nullptr;
  QLineEdit* EdSale = nullptr;
  QPushButton *ButNotSave = nullptr, *ButSave = nullptr;
};

}  // namespace lmw
