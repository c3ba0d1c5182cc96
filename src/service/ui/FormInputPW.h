#pragma once
// "Ввод пароля": the service password asked before an action that ordinary
// rights do not allow.
#include "common/ui/FormFundament.h"

class QLineEdit;
class QPushButton;

namespace lmw {

class TFormInputPW : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormInputPW(QWidget* owner = nullptr);
  QLineEdit* EdPW;
  QPushButton *ButOk, *ButExit;
  QString Entered;  // what was typed when "Продолжить" closed it
};

// Shows the window; true when the day's service password was typed. A
// cancelled window gives false. Tests answer the window through the hook.
bool InputServicePW();
void SetInputServicePWDialog(std::function<QString()> answer);  // empty: the real window

}  // namespace lmw
