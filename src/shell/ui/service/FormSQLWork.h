#pragma once
// The service window "Работа с SQL": schema steps, index upkeep, backup,
// database information and the duplicate-batch check over the database of
// the main settings. One new window per request.
#include <functional>
#include <memory>

#include "common/ui/FormFundament.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace lmw {
class TSqlWork;
}

namespace lmw::shell {

class TFormSQLWork : public TFormFundament {
 public:
  explicit TFormSQLWork(QWidget* parent = nullptr);
  ~TFormSQLWork() override;

  TSqlWork& work() { return *work_; }

  QTabWidget* Pages = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  QLabel* LabInd = nullptr;
  QCheckBox* CBoxErrOnly = nullptr;
  QCheckBox* CBoxCorrect = nullptr;
  QLineEdit* EdTestModel = nullptr;
  QLineEdit* EdSource = nullptr;
  QLineEdit* EdDir = nullptr;

 private:
  QPushButton* button(QVBoxLayout* page, const QString& caption, const std::function<void()>& run);
  // Runs one operation: a database error ends it with the error message;
  // the memo and the index label show what the operation left.
  void perform(const std::function<void()>& run);
  void refresh();
  std::unique_ptr<TSqlWork> work_;
};

}  // namespace lmw::shell
