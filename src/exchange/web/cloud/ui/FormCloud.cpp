#include "exchange/web/cloud/ui/FormCloud.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "exchange/web/cloud/CloudLogin.h"
#include "exchange/web/cloud/ui/CloudUi.h"

namespace lmw::web {

TFormCloud::TFormCloud(QWidget* owner) : QDialog(owner), BilServer(DefaultBillingServer()) {
  setObjectName(QStringLiteral("FormCloud"));
  setWindowTitle(QStringLiteral("Подключение к серверу"));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  EdName = named(new QLineEdit(this), "EdName");
  EdPW = named(new QLineEdit(this), "EdPW");
  EdPW->setEchoMode(QLineEdit::Password);
  EdName->setMaxLength(255);
  EdPW->setMaxLength(255);
  f->addRow(QStringLiteral("E-mail"), EdName);
  f->addRow(QStringLiteral("Пароль"), EdPW);
  l->addLayout(f);
  CBoxSavePW = named(new QCheckBox(QStringLiteral("сохранить пароль"), this), "CBoxSavePW");
  l->addWidget(CBoxSavePW);
  ButNew = named(new QPushButton(QStringLiteral("Получить/восстановить пароль"), this), "ButNew");
  l->addWidget(ButNew);
  auto* b = new QHBoxLayout;
  ButOk = named(new QPushButton(QStringLiteral("Продолжить"), this), "ButOk");
  ButExit = named(new QPushButton(QStringLiteral("Отменить"), this), "ButExit");
  ButOk->setDefault(true);
  b->addWidget(ButOk);
  b->addWidget(ButExit);
  l->addLayout(b);
  l->addStretch(1);
  connect(ButOk, &QPushButton::clicked, this, [this] { ButOkClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { ButExitClick(); });
  connect(ButNew, &QPushButton::clicked, this, [this] { ButNewClick(); });
  resize(380, 200);
  FormShow();
}

TFormCloud::~TFormCloud() = default;

void TFormCloud::FormShow() {
  const CloudUser u = ReadCloudUser();
  EdName->setText(u.UserName);
  EdPW->setText(u.UserPW);
  CBoxSavePW->setChecked(u.FSaveUserPW);
}

void TFormCloud::ButOkClick() { accept(); }

// The frame's close box logs in as "Продолжить" does.
void TFormCloud::closeEvent(QCloseEvent* e) {
  if (!decided_) done(QDialog::Rejected);
  QDialog::closeEvent(e);
}

void TFormCloud::ButExitClick() {
  exit_ = true;
  reject();
}

// Every way of closing comes here: the login runs once, unless the user
// gave up.
void TFormCloud::done(int r) {
  if (!decided_) {
    decided_ = true;
    LoginOk = !exit_ && CloudLogin(EdName->text(), EdPW->text(), &BilServer);
    if (LoginOk) SaveCloudUser(EdName->text().trimmed().left(255), EdPW->text().trimmed().left(255), CBoxSavePW->isChecked());
  }
  (void)r;
  QDialog::done(LoginOk ? QDialog::Accepted : QDialog::Rejected);
}

void TFormCloud::ButNewClick() {
  const QString email = EdName->text().trimmed();
  if (!IsCloudEmail(email)) {
    ShowMessage({QStringLiteral("Ошибка."), email + QStringLiteral(" не является корректным адресом электронной почты."),
                 MsgIcon::Warning});
    return;
  }
  if (RequestCloudPassword(email, BilServer))
    ShowMessage({QStringLiteral("Сообщение."),
                 QStringLiteral("На почту ") + email + QStringLiteral(" отправлен новый пароль для доступа."),
                 MsgIcon::Information});
  else
    MesInfo(QStringLiteral("Ошибка соединения с сервером. Проверьте наличие доступа к Интернету."));
}

bool RunCloudLogin() {
  TFormCloud w;
  w.exec();
  return w.LoginOk;
}

}  // namespace lmw::web
