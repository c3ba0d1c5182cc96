#pragma once
// "Журнал работы пользователя" and "Журнал предупреждений".
#include "shell/ui/journals/FormJournal.h"

namespace lmw::shell {

class TFormMagOper : public TFormJournal {
 public:
  explicit TFormMagOper(QWidget* parent = nullptr);

 protected:
  void Fill() override;

};

class TFormMagWarn : public TFormJournal {
 public:
  explicit TFormMagWarn(QWidget* parent = nullptr);
  QLabel* LabInfo = nullptr;
  int WCountIt = 0;
  int WCount = 0;

 protected:
  void Fill() override;

};

}  // namespace lmw::shell
