#pragma once
// The two windows of the start: the operator login and the start password.
// A failure, "Отменить" or the close box ask the program to end and leave the
// dialog with the abort result. A valid login, however the window was closed,
// leaves the OK result; one with an empty or the initial password first asks
// the operator for a new one, and refusing it ends the program as well.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lmw::shell {

class TFormTopProt : public QDialog {
  Q_OBJECT
 public:
  explicit TFormTopProt(QWidget* parent = nullptr);
  void FormShow();
  void ButOkClick();
  void ButExitClick();
  void done(int r) override;

  QComboBox* ComBoxName = nullptr;
  QLineEdit* EdPass = nullptr;
  QPushButton* ButOk = nullptr;
  QPushButton* ButExit = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool connectTyped();
  bool passwordKept();
  int failures_ = 0;  // refused attempts so far
};

class TFormPW : public QDialog {
  Q_OBJECT
 public:
  explicit TFormPW(QWidget* parent = nullptr);
  void ButOkClick();
  void ButExitClick();
  void done(int r) override;

  QLineEdit* EdPass = nullptr;
  QPushButton* ButOk = nullptr;
  QPushButton* ButExit = nullptr;

 private:
  bool terminated_ = false;
};

}  // namespace lmw::shell
