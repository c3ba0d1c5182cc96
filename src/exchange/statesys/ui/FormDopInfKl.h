#pragma once
// "Дополнительная информация": the extra details of one client card, opened
// modally by the client directory's "Доп.информация" button.
#include <memory>

#include "common/ui/FormFundament.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lmw {
namespace lite {
class Db;
}

class TFormDopInfKl : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(int RecID MEMBER RecID)
  Q_PROPERTY(QString RecName MEMBER RecName)
 public:
  explicit TFormDopInfKl(QWidget* parent = nullptr);
  ~TFormDopInfKl() override;
  int RecID = 0;
  QString RecName;
  QLabel* LabInfo = nullptr;
  QLineEdit* LEdit[20] = {};
  QPushButton *ButtonSave = nullptr, *ButtonExit = nullptr;
  void ButtonSaveClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  std::unique_ptr<lite::Db> MyDB;
  bool opened_ = false;
};

}  // namespace lmw
