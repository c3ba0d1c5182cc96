/*
 * Asks for the service password and reports whether it was right. InputServicePW() takes the
 * answer from the hook when one is set, otherwise from a new modal window, and passes it to
 * CheckServicePassword().
 */
#include "service/ui/FormInputPW.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "service/ServicePassword.h"

namespace lmw {

namespace {
// A static inside a function is built on first use, so the hook can be set during start-up in any
// order.
std::function<QString()>& answerHook() {
  static std::function<QString()> h;
  return h;
}
}  // namespace

TFormInputPW::TFormInputPW(QWidget* owner) : TFormFundament(owner) {
  setWindowTitle(QStringLiteral("Ввод пароля"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(334, 121);
  auto* top = new QVBoxLayout(this);
  top->addWidget(new QLabel(QStringLiteral("Для выполнения действия необходимо ввести пароль"), this));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Пароль"), this));
  EdPW = new QLineEdit(this);
  EdPW->setObjectName(QStringLiteral("EdPW"));
  EdPW->setEchoMode(QLineEdit::Password);
  row->addWidget(EdPW);
  top->addLayout(row);
  auto* buttons = new QHBoxLayout;
  ButOk = new QPushButton(QStringLiteral("Продолжить"), this);
  ButExit = new QPushButton(QStringLiteral("Отмена"), this);
  ButOk->setDefault(true);
  buttons->addWidget(ButOk);
  buttons->addWidget(ButExit);
  top->addLayout(buttons);
  connect(ButOk, &QPushButton::clicked, this, [this] {
    // Entered is filled on this path alone and cut to 255 characters; cancelling leaves it empty.
    Entered = EdPW->text().left(255);
    accept();
  });
  connect(ButExit, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

void SetInputServicePWDialog(std::function<QString()> answer) { answerHook() = std::move(answer); }

bool InputServicePW() {
  // The entry of an earlier call never counts again.
  QString entered;
  // An answer from the hook replaces just the typing: it goes through the same password check as a
  // typed one.
  if (answerHook()) {
    entered = answerHook()();
  } else {
    TFormInputPW w(TFormFundament::MainWindow());
    if (w.exec() != QDialog::Accepted) return false;
    entered = w.Entered;
  }
  return CheckServicePassword(entered);
}

}  // namespace lmw
