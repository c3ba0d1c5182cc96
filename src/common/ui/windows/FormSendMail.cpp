#include "common/ui/windows/FormSendMail.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/office/SendMail.h"

namespace lmw {

namespace {
const QString kCaption = QStringLiteral("Сообщение.");
}

TFormSendMail::TFormSendMail(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormSendMail"));
  setWindowTitle(QStringLiteral("Отправка почты"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  Label1 = new QLabel(QStringLiteral("E-mail получателя"), this);
  EdMail = new QLineEdit(this);
  EdMail->setObjectName(QStringLiteral("EdMail"));
  ButRun = new QPushButton(QStringLiteral("Отправить"), this);
  ButRun->setObjectName(QStringLiteral("ButRun"));
  MemoInfo = new QPlainTextEdit(this);
  MemoInfo->setReadOnly(true);
  MemoInfo->setPlainText(
      QStringLiteral("Для отправки почты необходимо настроить программу. \n"
                     "Настройка / Конфигурация программы."));
  MemoInfo->setVisible(false);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(Label1);
  lay->addWidget(EdMail);
  lay->addWidget(MemoInfo);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ButRun);
  lay->addLayout(row);
  connect(ButRun, &QPushButton::clicked, this, &TFormSendMail::ButRunClick);
  FormCreate();
}

void TFormSendMail::FormCreate() { ListFiles.clear(); }

void TFormSendMail::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TFormSendMail::FormShow() {
  const bool configured = !globals().MailUser.trimmed().isEmpty() && !globals().MailSMTP.trimmed().isEmpty();
  MemoInfo->setVisible(!configured);
  ButRun->setEnabled(configured);
}

void TFormSendMail::closeEvent(QCloseEvent* e) {
  FormClose();
  QDialog::closeEvent(e);
}

void TFormSendMail::FormClose() { ListFiles.clear(); }

void TFormSendMail::SetFile(const QString& FileName1, const QString& FileName2, const QString& FileName3,
                            const QString& RepName, const QString& EMail) {
  SetFile(QStringList{FileName1, FileName2, FileName3}, RepName, EMail);
}

void TFormSendMail::SetFile(const QStringList& L, const QString& RepName, const QString& EMail) {
  ListFiles = MailAttachmentList(L);
  InfoSt = RepName.left(255);
  EdMail->setText(EMail);
}

bool TFormSendMail::RunWork(const QString& StAdres, bool FVideo) {
  const QString bad = CheckMailRecipients(StAdres);
  if (!bad.isEmpty()) {
    // Refused before anything is built: the firm's files go to no one else.
    if (FVideo) ShowMessage({kCaption, bad, MsgIcon::Warning});
    return false;
  }
  if (SendReportMail(StAdres, InfoSt, ListFiles) == MailOutcome::Sent) return true;
  if (FVideo) ShowMessage({kCaption, QStringLiteral("Ошибка соединения с почтовым сервером."), MsgIcon::Warning});
  return false;
}

void TFormSendMail::ButRunClick() {
  ButRun->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct Restore {
    TFormSendMail* w;
    ~Restore() {
      QApplication::restoreOverrideCursor();
      w->ButRun->setEnabled(true);
    }
  } restore{this};
  const QString address = EdMail->text().trimmed();
  const QString bad = CheckMailRecipients(address);
  if (!bad.isEmpty()) {
    // The window stays open for the operator to correct the address.
    ShowMessage({kCaption, bad, MsgIcon::Warning});
    EdMail->setFocus();
    return;
  }
  bool sent = false;
  try {
    sent = RunWork(address, true);
  } catch (const MailError& e) {
    ShowMessage({kCaption, QStringLiteral("Почта не отправлена: %1").arg(e.text()), MsgIcon::Error});
    return;
  }
  if (!sent) return;
  ShowMessage({kCaption, QStringLiteral("Почта успешно отправлена."), MsgIcon::Information});
  close();
}

}  // namespace lmw
