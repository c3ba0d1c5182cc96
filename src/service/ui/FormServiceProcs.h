#pragma once
// The one-step service procedures of the store (the base with its memo,
// gauge and "Выполнить"/"Выход", the duplicate batch fixer and the reserve
// reset of the opening balances) and the database check window.
#include <QDialog>
#include <QStringList>
#include <exception>

#include "common/ui/FormFundament.h"

class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace lmw {

// The error of a failed service run, shown as the program shows errors.
void ShowServiceFailure(const std::exception& e);

// The check-list window of the service: the label and check list on the
// left, the run and exit buttons on the right, the protocol below.
struct CheckListParts {
  QListWidget* box;
  QPushButton* run;
  QPushButton* exit;
  QPlainTextEdit* memo;
};
CheckListParts BuildCheckListWindow(QDialog* w, const QString& title, const QString& label, const QString& runText);

class TFormProcStandart : public QDialog {
  Q_OBJECT
 public:
  explicit TFormProcStandart(QWidget* owner = nullptr);

  QProgressBar* GaugeProc;
  QStatusBar* StatusBar1;
  QPushButton* ButtonExit;
  QPushButton* ButtonWork;
  QPlainTextEdit* MemoComment;
  // False while the procedure runs: the window cannot be closed then.
  bool CanClose = true;

  void ButtonWorkClick();

 protected:
  // The procedure; the base has none.
  virtual void Work() = 0;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  void showEvent(QShowEvent* e) override;
  void setGauge(int percent);
  QStringList Memo;
};

class TFormDelDouble : public TFormProcStandart {
  Q_OBJECT
 public:
  explicit TFormDelDouble(QWidget* owner = nullptr);

 protected:
  void Work() override;
};

class TFormProcNulBS : public TFormProcStandart {
  Q_OBJECT
 public:
  explicit TFormProcNulBS(QWidget* owner = nullptr);

 protected:
  void Work() override;
};

class TFormControlBD : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormControlBD(QWidget* owner = nullptr);

  QListWidget* CLBox;
  QPushButton* ButRun;
  QPushButton* ButExit;
  QPlainTextEdit* MInfo;

  void ButRunClick();

 private:
  QStringList memo_;
};

}  // namespace lmw
