#pragma once
// "Выбор новой группы для клиента": the group the directory moves the
// selected client into. The choice is left in ChosenNewGr().
#include "common/ui/FormFundament.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lmw {

class TFormNewGr : public TFormFundament {
 public:
  explicit TFormNewGr(QWidget* owner = nullptr);
  void LBoxGrFChange();
  void BBtnOkClick();

  QComboBox* LBoxGrF;
  QListWidget* LBoxGr;
  QPushButton* BBtnOk;
  QPushButton* BBtnExit;
};

// "Информация о покупателе": the buyer's debt, purchases and averages.
class TFormInfoKl : public TFormFundament {
 public:
  explicit TFormInfoKl(QWidget* owner = nullptr);
  void Work(int32_t Code);
  QPlainTextEdit* MemoInf;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace lmw
