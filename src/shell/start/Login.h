#pragma once
// What the login and start password windows ask of the core: the names the
// login offers, the start password's match, and the request that ends the
// program after a failed or abandoned login. The request goes through a hook
// (by default the application's orderly quit after the current event), so
// tests and the start-up see it.
#include <QString>
#include <QStringList>
#include <functional>

namespace lmw::shell {

// Names of the operator list's entries 1 on that may log in: code not
// negative, name not blank, not a template; sorted.
QStringList LoginNames();

// The typed start password against the shared file's stored one.
bool StartPasswordOk(const QString& typed);

// The name a new data folder's only operator logs in with, shown in the
// empty name field (the built-in first operator is never listed); empty
// once other operators exist.
QString FirstLoginName();
// What the login window says of a refused login, with the attempts left.
QString LoginRefusalText(const QString& name, int attemptsLeft);
inline constexpr int kLoginAttempts = 3;

void setAppTerminateHook(std::function<void()> hook);  // empty: the default
void AppTerminate();

}  // namespace lmw::shell
