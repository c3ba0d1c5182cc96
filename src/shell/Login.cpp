/*
 * Supplies the login with its list of names and its password check, and ends the program on
 * request, through an installed hook if there is one.
 */
#include "shell/Login.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "base/Globals.h"
#include "model/OperList.h"
#include "shell/StartPassword.h"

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
  // Item 0 is not offered.
  for (int i = 1; i < ops.Count(); ++i) {
    const TOperElem e = ops.Items(i);
    // Negative codes, blank names and groups are left out.
    if (e.Oper.Kod() < 0 || e.Oper.Name().trimmed().isEmpty() || e.OperIsGrup()) continue;
    names << e.Oper.Name();
  }
  names.sort();
  return names;
}

bool StartPasswordOk(const QString& typed) { return StartPasswordMatches(globals().SysName, typed); }

void setAppTerminateHook(std::function<void()> hook) { terminateHook() = std::move(hook); }

void AppTerminate() {
  // A hook that is set replaces the normal quit altogether.
  if (terminateHook()) {
    terminateHook()();
    return;
  }
  // After the current event, with no further windows.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace lmw::shell
