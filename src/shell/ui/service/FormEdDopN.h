#pragma once
// The extra document numbers dialog: the tax invoice number and the cash
// receipt order number that the next sales invoices take.
#include "common/ui/FormFundament.h"

class QLineEdit;
class QPushButton;

namespace lmw::shell {

class TFormEdDopN : public TFormFundament {
 public:
  explicit TFormEdDopN(QWidget* parent = nullptr);
  void FormShow();
  void ButSaveClick();

  QLineEdit* EdSF = nullptr;
  QLineEdit* EdPKO = nullptr;
  QPushButton* ButSave = nullptr;
  QPushButton* ButNotSave = nullptr;
};

}  // namespace lmw::shell
