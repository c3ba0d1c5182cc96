#pragma once
// "Настройка базы данных": the database, print-form and temporary folders
// chosen by hand when start-up cannot find the database.
#include "common/ui/FormFundament.h"

class QLineEdit;
class QPushButton;

namespace lmw {

class TFormSelectBD : public TFormFundament {
 public:
  explicit TFormSelectBD(QWidget* parent = nullptr);
  void ButDir01Click() { browse(EdDir01); }
  void ButDir02Click() { browse(EdDir02); }
  void ButDir03Click() { browse(EdDir03); }
  void ButOkClick();
  void ButCancelClick();
  // True after "Отменить": start-up ends the program.
  bool Cancelled() const { return cancelled_; }

  QLineEdit* EdDir01;
  QLineEdit* EdDir02;
  QLineEdit* EdDir03;
  QPushButton* ButDir01;
  QPushButton* ButDir02;
  QPushButton* ButDir03;
  QPushButton* ButOk;
  QPushButton* ButCancel;

 private:
  void browse(QLineEdit* ed);
  bool cancelled_ = false;
};

// Installs the window as start-up's database folder choice.
void installShellUi();

}  // namespace lmw
