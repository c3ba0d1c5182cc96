#pragma once
// The check and restore of the current stock: a conditions page with the
// start button and the options, and the protocol page.
#include "service/ui/FormRepBTest.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace lmw {
namespace shell {
class WindowRegistry;
}

class TFormBRestore : public TFormRepBTest {
  Q_OBJECT
  Q_PROPERTY(bool FlagAuto READ flagAuto WRITE setFlagAuto)
  Q_PROPERTY(int JobExitCode READ jobExitCode)

 public:
  explicit TFormBRestore(QWidget* owner = nullptr);
  bool flagAuto() const { return FlagAutoRep; }
  void setFlagAuto(bool v) { FlagAutoRep = v; }
  int jobExitCode() const { return exitCode_; }

  bool FlagAutoRep = false;
  QLabel* LabInfo;
  QCheckBox* CBoxNotNum;
  QCheckBox* CBoxDoc;

  // The run: the check, and the repair when the operator may and agrees.
  void Work() override;
  // The text of the report-run record of every run of this window.
  QString InfoLog() override { return QStringLiteral("Автоматическая проверка"); }

 public slots:
  void RunAutoRep();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  int exitCode_ = 0;
  bool autoDone_ = false;
};

// The windows of the service in the window registry; the program calls it once at start.
void registerServiceWindows(shell::WindowRegistry& registry);

}  // namespace lmw
