#include "exchange/web/cards/ui/CardsWindows.h"

#include <QWidget>

#include "exchange/web/cards/ui/FormCRM.h"
#include "exchange/web/cards/ui/FormDiscount.h"
#include "exchange/web/cards/ui/FormMagAvans.h"
#include "exchange/web/cards/ui/FormRepSaleRealTime.h"
#include "shell/WindowRegistry.h"

namespace lmw::web {

void registerCardWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormDiscount"), 29, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormDiscount(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormMagAvans"), 29, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormMagAvans(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepSaleRealTime"), 29, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepSaleRealTime(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormCRM"), 29, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormCRM(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormFindSale"), 29, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormFindSale(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::web
