#pragma once
// "Подключение к серверу": the cloud login at start-up. Closing the window
// in any way but "Отменить" runs the login; LoginOk tells the start whether
// it may go on.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace lmw::web {

class TFormCloud : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCloud(QWidget* owner = nullptr);
  ~TFormCloud() override;

  QLineEdit *EdName = nullptr, *EdPW = nullptr;
  QCheckBox* CBoxSavePW = nullptr;
  QPushButton *ButNew = nullptr, *ButOk = nullptr, *ButExit = nullptr;
  bool LoginOk = false;
  // The billing server the last login read ("BilSQLServerName"); the
  // built-in address before any login.
  QString BilServer;

  void FormShow();
  void ButOkClick();
  void ButExitClick();
  void ButNewClick();
  void done(int r) override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  bool decided_ = false, exit_ = false;
};

// The start-up's cloud login: the window shown modally; true when the user
// logged in.
bool RunCloudLogin();

}  // namespace lmw::web
