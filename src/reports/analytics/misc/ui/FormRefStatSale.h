#pragma once
// "Обновление статистики продаж"; also run unattended by the start key
// "STATSALE", which reads JobExitCode afterwards.
#include "common/ui/FormFundament.h"

class QLabel;
class QPushButton;

namespace lmw::reports {

class TFormRefStatSale : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(int JobExitCode READ jobExitCode)
 public:
  explicit TFormRefStatSale(QWidget* parent = nullptr);
  Q_INVOKABLE void RunWork();
  int jobExitCode() const { return exitCode_; }

  QLabel* LabInfo = nullptr;
  QPushButton* ButRun = nullptr;

 private:
  int exitCode_ = 0;
};

}  // namespace lmw::reports
