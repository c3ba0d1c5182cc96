#pragma once
// The names and prices of the three container kinds. One window for the whole
// run, hidden between uses; each showing reads the file again.
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "common/ui/FormFundament.h"

namespace lmw::goods {

class TFormEdBox : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormEdBox(QWidget* parent = nullptr);

  std::array<QLineEdit*, 3> EdName{};
  std::array<QLineEdit*, 3> EdCen{};
  QPushButton* ButSave;
  QPushButton* ButNotSave;

  void FormShow();
  // False when a price is not a number: the focus goes to the first price
  // and the window stays open.
  bool ButSaveClick();
  void ButNotSaveClick() { hide(); }

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw::goods
