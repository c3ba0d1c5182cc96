#include "exchange/salesforce/chicago/ui/SalesForceWindows.h"

#include <QObject>
#include <QVariantList>
#include <QWidget>

#include "exchange/salesforce/chicago/ui/FormPortalC.h"
#include "shell/WindowRegistry.h"

namespace lmw::salesforce {

void registerSalesForceWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormPortalC"), 32,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormPortalC(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::salesforce
