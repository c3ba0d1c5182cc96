#pragma once
// Small shared windows: the folder chooser, the order-number and password
// prompts, the list of errors and warnings, the date picker and the
// self-closing question that offers to stop a running process.
#include <QDialog>

class QCalendarWidget;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class QTreeView;

namespace lmw {

// Dialog results beyond accepted/rejected.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrNo = 7 };

// Results handed back by the dialogs.
extern QString SelectedDir;
extern int32_t ZakazNom;
extern QString PasswordText;
// The text of a cancelled password prompt: one character of code 1, so an
// empty password differs from a cancel.
QString PasswordCancelMark();

class TFormGetNom : public QDialog {
 public:
  explicit TFormGetNom(QWidget* parent = nullptr);
  void done(int r) override;
  QLabel* Label1;
  QLineEdit* EdNom;
  QPushButton* BRun;
};
// The order number typed, or -1 (cancelled or not a number).
int32_t InputZakazNom();

class TPDlg : public QDialog {
 public:
  explicit TPDlg(const QString& prompt, QWidget* parent = nullptr);
  void done(int r) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  QLabel* Lab;
  QLineEdit* Password;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};
// The password typed, or PasswordCancelMark().
QString InputPassword(const QString& prompt);

class TInfoBox : public QDialog {
 public:
  explicit TInfoBox(QWidget* parent = nullptr);
  void AddLine(const QString& line);
  void ButPrintClick();
  QTextEdit* REdInfo;
  QPushButton* ButOk;
  QPushButton* ButPrint;

 protected:
  void hideEvent(QHideEvent* e) override;
};

class TFormSelDat : public QDialog {
 public:
  explicit TFormSelDat(QWidget* parent = nullptr);
  QDate Date() const;
  void SetDate(const QDate& d);
  bool eventFilter(QObject* watched, QEvent* e) override;
  QCalendarWidget* MC;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool HandleKey(int key);
};

class TFormStop : public QDialog {
 public:
  explicit TFormStop(QWidget* parent = nullptr);
  void Timer1Timer() { done(mrCancel); }
  QPushButton* BitBtn1;
  QTimer* Timer1;

 protected:
  void showEvent(QShowEvent* e) override;
};

class TFormSetDir : public QDialog {
 public:
  explicit TFormSetDir(QWidget* parent = nullptr);
  void DriveBoxChange();
  void BSetClick();
  void ButWinDialClick();
  QString CurrentFolder() const;
  void SetCurrentFolder(const QString& folder);
  QTreeView* DirBox;
  QComboBox* DriveBox;
  QPushButton* BSet;
  QPushButton* BCancel;
  QPushButton* ButWinDial;

 private:
  QFileSystemModel* dirs_;
};

}  // namespace lmw
