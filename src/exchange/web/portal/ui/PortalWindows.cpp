#include "exchange/web/portal/ui/PortalWindows.h"

#include <QApplication>
#include <QWidget>

#include "docs/cash/NaklNal.h"
#include "exchange/web/portal/ui/FormBitrix.h"
#include "exchange/web/portal/ui/FormGetSI.h"
#include "exchange/web/portal/ui/FormListSI.h"
#include "exchange/web/portal/ui/FormSendSI.h"
#include "shell/WindowRegistry.h"

namespace lmw::web {

void registerPortalWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormSendSI"), 29, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormSendSI(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormGetSI"), 29, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormGetSI(qobject_cast<QWidget*>(owner));
  });
  // The menu opens the goods groups (1); the trade marks (2) have no row.
  r.add(QStringLiteral("TFormListSI"), 29, [](QObject* owner, const QVariantList& args) -> QObject* {
    return new TFormListSI(qobject_cast<QWidget*>(owner), args.isEmpty() ? 1 : args.value(0).toInt());
  });
  r.add(QStringLiteral("TFormListGoodsSI"), 29, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormListGoodsSI(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormListKlientSI"), 29, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormListKlientSI(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormBitrix"), 29, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormBitrix(qobject_cast<QWidget*>(owner));
  });
  // The invoice's CRM button: a window of its own posts the state and
  // closes, saving its settings as every close does.
  naklNalHooks().crmDealStatus = [](int32_t deal) {
    auto* w = new TFormBitrix(QApplication::activeWindow());
    w->SetDealStatus(deal);
    w->close();
  };
}

}  // namespace lmw::web
