#pragma once
// "Редактирование списка программ": the operator's outside programs that the
// service menu starts, edited on a copy until "Сохранить".
#include "common/ui/FormFundament.h"
#include "shell/OutsidePrograms.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace lmw::shell {

class TFormAddDelProg : public TFormFundament {
 public:
  explicit TFormAddDelProg(QWidget* parent = nullptr);

  QListWidget* ListBoxProg = nullptr;
  QLineEdit* EdName = nullptr;
  QLineEdit* EdPath = nullptr;
  QToolButton* SButPath = nullptr;
  QPushButton* ButAdd = nullptr;
  QPushButton* ButEdit = nullptr;
  QPushButton* ButDel = nullptr;
  QPushButton* ButSave = nullptr;
  QToolButton* SBUp = nullptr;
  QToolButton* SBDown = nullptr;
  TProgList List;

  void FormShow();
  void SButPathClick();
  void ButAddClick();
  void ButEditClick();
  void ButDelClick();
  void SBUpClick();
  void SBDownClick();
  void ListBoxProgClick();
  void ButSaveClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Redraw(int select);
  bool shown_ = false;
};

}  // namespace lmw::shell
