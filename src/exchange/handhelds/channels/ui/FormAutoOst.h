#pragma once
// "Обновление остатков для КПК": one button that refreshes the stock and
// price data sets of every taking-part handheld and logs the run.
#include <memory>

#include "common/ui/FormFundament.h"

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace lmw::reps {

class TAutoOst;

class TFormAutoOst : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(int JobExitCode READ jobExitCode)
 public:
  explicit TFormAutoOst(QWidget* parent = nullptr);
  ~TFormAutoOst() override;

  QPlainTextEdit* MInfo = nullptr;
  QWidget* Panel1 = nullptr;
  QPushButton* ButRun = nullptr;

  void ButRunClick();
  Q_INVOKABLE void RunAll();
  int jobExitCode() const { return exitCode_; }

 private:
  // Read once per window: a changed replace_viro.ini needs a new window.
  std::unique_ptr<TAutoOst> Core;
  int exitCode_ = 0;
};

}  // namespace lmw::reps
