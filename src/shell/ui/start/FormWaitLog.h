#pragma once
// The wait window of the COMMON folder's log lock: one attempt a second
// until the lock is free; "Отмена" gives the wait up.
#include <QDialog>
#include <functional>

#include "shell/CommonBlock.h"

class QLabel;
class QPushButton;

namespace lmw::shell {

class TFormWaitLog : public QDialog {
 public:
  explicit TFormWaitLog(QWidget* parent = nullptr);
  // Waits until Attempt succeeds (true) or the operator cancels (false).
  bool Wait(const std::function<bool()>& attempt);
  QLabel* LabInfo = nullptr;
  QPushButton* ButCancel = nullptr;
  int Tries() const { return tries_; }

 private:
  bool cancelled_ = false;
  int tries_ = 0;
};

// The program's waiter: a window per wait.
class CommonBlockWaitWindow : public CommonBlockWaitUi {
 public:
  bool wait(const std::function<bool()>& attempt) override;
};

}  // namespace lmw::shell
