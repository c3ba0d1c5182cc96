#pragma once
// "Адрес и дополнительный адрес": a client's long address and long
// additional address, kept as its tags 5001 and 5002 in the SQL database.
#include "common/ui/FormFundament.h"

class QLineEdit;
class QPushButton;

namespace lmw {

class TFormLongAdres : public TFormFundament {
 public:
  TFormLongAdres(QWidget* owner, int32_t Kod);

  void ButSaveClick();
  void ButExitClick() { reject(); }

  int32_t SelKod;
  QLineEdit* EdAdres;
  QLineEdit* EdDopAdres;
  QPushButton* ButSave;
  QPushButton* ButExit;
};

}  // namespace lmw
