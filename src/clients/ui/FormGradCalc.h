#pragma once
// "Перевод координат" (degrees, minutes and seconds to decimal degrees) and
// "Параметры экспорта" (the columns of the client export).
#include "common/ui/FormFundament.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lmw {

class TFormGradCalc : public TFormFundament {
 public:
  explicit TFormGradCalc(QWidget* owner = nullptr);
  void ButRunClick();
  void ButSaveClick();
  QLineEdit *Edit1, *Edit2, *Edit3;
  QLabel* LabRes;
  QPushButton *ButRun, *ButSave;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

class TFormSetParam : public TFormFundament {
 public:
  explicit TFormSetParam(QWidget* owner = nullptr);
  void ButOkClick();
  QListWidget* CLBox;
  QPushButton* ButOk;
};

}  // namespace lmw
