#pragma once
// The mail window: the operator checks or types the recipient and sends the
// files a window handed over, with the firm's mail account.
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lmw {

class TFormSendMail : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSendMail(QWidget* owner = nullptr);

  void SetFile(const QString& FileName1, const QString& FileName2, const QString& FileName3, const QString& RepName,
               const QString& EMail);
  void SetFile(const QStringList& L, const QString& RepName, const QString& EMail);
  // Sends to StAdres; true when the server took the message. A failed
  // connection is shown when FVideo; other failures throw MailError.
  bool RunWork(const QString& StAdres, bool FVideo);
  void ButRunClick();

  void FormCreate();
  void FormShow();
  void FormClose();

  QPushButton* ButRun = nullptr;
  QLineEdit* EdMail = nullptr;
  QLabel* Label1 = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  QString InfoSt;
  QStringList ListFiles;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
};

}  // namespace lmw
