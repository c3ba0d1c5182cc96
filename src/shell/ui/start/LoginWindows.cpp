#include "shell/ui/start/LoginWindows.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/ui/windows/SmallDialogs.h"
#include "model/journals/OperList.h"
#include "shell/operators/OperWindow.h"
#include "shell/start/Login.h"

namespace lmw::shell {

namespace {
Qt::WindowFlags systemMenuOnly() {
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowCloseButtonHint;
}
// Wide enough for the whole caption in a title bar (a bold font, the
// program's name the system adds, the window's buttons), and with room under
// the buttons.
void fitCaption(QDialog* d, QGridLayout* l) {
  QFont bold = d->font();
  bold.setBold(true);
  QString title = d->windowTitle();
  const QString app = QGuiApplication::applicationDisplayName();
  if (!app.isEmpty()) title += QStringLiteral(" — ") + app;
  const int titleBar = QFontMetrics(bold).horizontalAdvance(title) + 8 * QFontMetrics(bold).height();
  d->setMinimumWidth(std::max(d->minimumSizeHint().width(), titleBar));
  l->setRowMinimumHeight(l->rowCount(), QFontMetrics(d->font()).height() / 2);
}
QLineEdit* passwordEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setEchoMode(QLineEdit::Password);
  e->setMaxLength(255);
  return e;
}
}  // namespace

TFormTopProt::TFormTopProt(QWidget* parent) : QDialog(parent, systemMenuOnly()) {
  setWindowTitle(QStringLiteral("Ввод имени оператора и пароля"));
  ComBoxName = new QComboBox(this);
  ComBoxName->setEditable(true);
  ComBoxName->setMaxVisibleItems(24);
  ComBoxName->setInsertPolicy(QComboBox::NoInsert);
  EdPass = passwordEdit(this);
  ButOk = new QPushButton(QStringLiteral("Продолжить"), this);
  ButExit = new QPushButton(QStringLiteral("Отменить"), this);
  ButOk->setDefault(true);
  auto* l = new QGridLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Имя пользователя"), this), 0, 0);
  l->addWidget(ComBoxName, 0, 1);
  l->addWidget(new QLabel(QStringLiteral("Пароль"), this), 1, 0);
  l->addWidget(EdPass, 1, 1);
  auto* b = new QHBoxLayout;
  b->addWidget(ButOk);
  b->addWidget(ButExit);
  l->addLayout(b, 2, 0, 1, 2);
  fitCaption(this, l);
  connect(ButOk, &QPushButton::clicked, this, [this] { ButOkClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { ButExitClick(); });
}

void TFormTopProt::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!e->spontaneous()) FormShow();
}

void TFormTopProt::FormShow() {
  const QString typed = ComBoxName->currentText();
  ComBoxName->clear();
  ComBoxName->addItems(LoginNames());
  ComBoxName->setEditText(typed.isEmpty() ? FirstLoginName() : typed);
  EdPass->setFocus();
}

bool TFormTopProt::connectTyped() {
  return operList().Connect(ComBoxName->currentText().left(255), EdPass->text().left(255));
}

void TFormTopProt::ButOkClick() {
  if (connectTyped()) {
    done(mrOk);
    return;
  }
  // A mistyped password is said and may be typed again; the last refused
  // attempt ends the program.
  ++failures_;
  const int left = kLoginAttempts - failures_;
  ShowMessage({QStringLiteral("Ошибка !"), LoginRefusalText(ComBoxName->currentText(), left), MsgIcon::Error,
               MsgButtons::Ok, MsgResult::Ok});
  if (left > 0) {
    EdPass->clear();
    EdPass->setFocus();
    return;
  }
  AppTerminate();
  done(mrAbort);
}

void TFormTopProt::ButExitClick() {
  AppTerminate();
  done(mrAbort);
}

void TFormTopProt::done(int r) {
  // Every way of closing ends in a valid login or in the end of the program;
  // a cancel never logs anyone in. A login with an empty or the initial
  // password holds only once the operator has given a new one.
  if (r != mrAbort) {
    r = connectTyped() && passwordKept() ? mrOk : mrAbort;
    if (r == mrAbort) AppTerminate();
  }
  QDialog::done(r);
}

bool TFormTopProt::passwordKept() {
  if (!PasswordMustChange(EdPass->text()) || globals().FlagCD) return true;  // read-only media keep the list
  if (!ChangeOwnPasswordAtLogin([](const QString& prompt) { return InputPassword(prompt); })) return false;
  EdPass->clear();  // what was typed no longer opens the login
  return true;
}

TFormPW::TFormPW(QWidget* parent) : QDialog(parent, systemMenuOnly()) {
  setWindowTitle(QStringLiteral("Ввод пароля"));
  EdPass = passwordEdit(this);
  ButExit = new QPushButton(QStringLiteral("Отменить"), this);
  ButOk = new QPushButton(QStringLiteral("Продолжить"), this);
  ButOk->setDefault(true);
  auto* l = new QGridLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Пароль"), this), 0, 0);
  l->addWidget(EdPass, 0, 1);
  auto* b = new QHBoxLayout;
  b->addWidget(ButExit);
  b->addWidget(ButOk);
  l->addLayout(b, 1, 0, 1, 2);
  fitCaption(this, l);
  connect(ButOk, &QPushButton::clicked, this, [this] { ButOkClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { ButExitClick(); });
}

void TFormPW::ButOkClick() { done(mrOk); }

void TFormPW::ButExitClick() {
  terminated_ = true;
  AppTerminate();
  done(mrAbort);
}

void TFormPW::done(int r) {
  if (!terminated_ && !StartPasswordOk(EdPass->text())) {
    terminated_ = true;
    AppTerminate();
    r = mrAbort;
  }
  QDialog::done(r);
}

}  // namespace lmw::shell
