#include "logistics/ui/LogisticsWindows.h"

#include "base/MessageCatalog.h"
#include "logistics/LogisticsStorage.h"
#include "logistics/ui/FormDayStat.h"
#include "logistics/ui/FormNCar.h"
#include "logistics/ui/FormNStep.h"
#include "logistics/ui/FormNStepLite.h"
#include "shell/WindowRegistry.h"

namespace lmw {

void registerLogisticsWindows(shell::WindowRegistry& r) {
  // The simplified processing journal belongs to the retail subsystem's menu.
  r.add(QStringLiteral("TFormNStepLite"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormNStepLite(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  // Read from the database alone: the store's files say it is not there.
  r.add(QStringLiteral("TFormDayStat"), 37, [](QObject* owner, const QVariantList&) -> QObject* {
    if (!logisticsStorage().hasDatabase()) {
      ShowMessCode(300);
      return nullptr;
    }
    auto* w = new TFormDayStat(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  r.add(QStringLiteral("TFormNCar"), 37, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormNCar(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  r.add(QStringLiteral("TFormNStep"), 37, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormNStep(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}

}  // namespace lmw
