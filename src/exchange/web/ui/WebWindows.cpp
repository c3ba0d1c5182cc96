#include "exchange/web/ui/WebWindows.h"

#include <QWidget>

#include "exchange/web/ui/FormWorkHubServer.h"
#include "shell/WindowRegistry.h"

namespace lmw::web {

void registerWebWindows(shell::WindowRegistry& r) {
  // The first argument is the transfer to show (the transfer editor's
  // button); the menu and the hidden instance give 0 or nothing.
  r.add(QStringLiteral("TFormWorkHubServer"), 29, [](QObject* owner, const QVariantList& args) -> QObject* {
    return new TFormWorkHubServer(qobject_cast<QWidget*>(owner), args.isEmpty() ? 0 : args.value(0).toInt());
  });
}

}  // namespace lmw::web
