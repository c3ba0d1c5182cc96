/*
 * Gives the window registry a name and a factory for each discount and client-list window, so that
 * a window is built only when its factory is called. The entries made with own delete their window
 * on closing, while the last one uses a factory of its own without that attribute. The sales
 * look-ups are installed before the first window is registered.
 */
#include "docs/retail/ui/SaleWindows.h"

#include <QWidget>

#include "docs/retail/SaleRules.h"
#include "docs/retail/ui/ClientListEditors.h"
#include "docs/retail/ui/ListBz02.h"
#include "docs/retail/ui/SaleDialogs.h"
#include "shell/WindowRegistry.h"

namespace lmw {

namespace {
// Each opening makes a window of its own, which frees itself when closed.
template <class W>
shell::WindowFactory own() {
  return [](QObject* owner, const QVariantList&) -> QObject* {
    // qobject_cast gives null for an owner that is null or no widget, and the window is then made
    // with a null parent.
    auto* w = new W(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  };
}
}  // namespace

void registerRetailWindows(shell::WindowRegistry& r) {
  InstallSaleLookups();
  r.add(QStringLiteral("TFormEditSale2"), 12, own<TFormEditSale2>());
  r.add(QStringLiteral("TFormEditSale4"), 12, own<TFormEditSale4>());
  r.add(QStringLiteral("TFormEditSale"), 12, own<TFormEditSale>());
  r.add(QStringLiteral("TFormEditSale3"), 12, own<TFormEditSale3>());
  r.add(QStringLiteral("TFormEdFS"), 12, own<TFormEdFS>());
  r.add(QStringLiteral("TFormEdBlackList"), 12, own<TFormEdBlackList>());
  r.add(QStringLiteral("TFormEdWhiteList"), 12, own<TFormEdWhiteList>());
  r.add(QStringLiteral("TFormEditNac"), 12, own<TFormEditNac>());
  r.add(QStringLiteral("TFormEditKred"), 12, own<TFormEditKred>());
  r.add(QStringLiteral("TFormSetSale"), 12, own<TFormSetSale>());
  // A picker the caller keeps: closing only hides it.
  r.add(QStringLiteral("TFormListBz02"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormListBz02(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw
