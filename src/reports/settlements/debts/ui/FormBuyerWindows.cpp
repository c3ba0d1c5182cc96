/*
 * Registers the buyers' settlement windows by class name, so that a caller holding the registry
 * can have them made without knowing their types. Each entry pairs a name and a number with a
 * factory that makes a new window and returns it as a QObject.
 */
#include <QWidget>

#include "reports/settlements/debts/ui/FormBuyerDebts.h"
#include "reports/settlements/cards/ui/FormTurnovers.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

void registerBuyerSettlementWindows(shell::WindowRegistry& r) {
  // The factories capture nothing and ignore the argument list. qobject_cast yields null when the
  // owner is null or not a widget; the window is then made without a parent, and whoever receives
  // it must see to its deletion.
  r.add(QStringLiteral("TFormRepDolgNk"), 21,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepDolgNk(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepDolgNk2"), 21, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepDolgNk2(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepDolgPokup"), 21, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepDolgPokup(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepRealiz"), 21,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepRealiz(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepRealizDay"), 21, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepRealizDay(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepPurchaser"), 21, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepPurchaser(qobject_cast<QWidget*>(owner));
  });
  // This window and the three after it are not declared in FormBuyerDebts.h, so the other includes
  // are needed for them.
  r.add(QStringLiteral("TFormRepOldDolg"), 21, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepOldDolg(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRDinOb"), 22,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRDinOb(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepObVdAc"), 21,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepObVdAc(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepKlients"), 21, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepKlients(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports
