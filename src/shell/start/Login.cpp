#include "shell/start/Login.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "base/Globals.h"
#include "model/journals/OperList.h"
#include "shell/start/StartPassword.h"

namespace lmw::shell {

namespace {
std::function<void()>& terminateHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

QStringList LoginNames() {
  QStringList names;
  const TOperList& ops = operList();
  for (int i = 1; i < ops.Count(); ++i) {
    const TOperElem e = ops.Items(i);
    if (e.Oper.Kod() < 0 || e.Oper.Name().trimmed().isEmpty() || e.OperIsGrup()) continue;
    names << e.Oper.Name();
  }
  names.sort();
  return names;
}

QString FirstLoginName() {
  const TOperList& ops = operList();
  if (ops.Count() < 1 || !LoginNames().isEmpty()) return QString();
  return ops.Items(0).Oper.Name().trimmed();
}

QString LoginRefusalText(const QString& name, int attemptsLeft) {
  QString t = name.trimmed().isEmpty() ? QStringLiteral("Не указано имя пользователя.")
                                       : QStringLiteral("Неверное имя пользователя или пароль.");
  if (attemptsLeft > 0)
    t += QStringLiteral("\nПовторите ввод (осталось попыток: %1).").arg(attemptsLeft);
  else
    t += QStringLiteral("\nРабота программы будет завершена.");
  return t;
}

bool StartPasswordOk(const QString& typed) { return StartPasswordMatches(globals().SysName, typed); }

void setAppTerminateHook(std::function<void()> hook) { terminateHook() = std::move(hook); }

void AppTerminate() {
  if (terminateHook()) {
    terminateHook()();
    return;
  }
  // After the current event, with no further windows.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace lmw::shell
