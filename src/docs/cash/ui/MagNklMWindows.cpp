/*
 * Registers a factory for each window under its class name; the owner becomes the window's parent
 * only if it is a widget, as qobject_cast otherwise gives null.
 */
#include "docs/cash/ui/MagNklMWindows.h"

#include "docs/cash/ui/FormMagNklM.h"
#include "docs/cash/ui/FormListDoc.h"
#include "docs/cash/ui/FormNakl08.h"
#include "docs/cash/ui/FormUnitNkl.h"
#include "shell/WindowRegistry.h"

namespace lmw {

void registerCashJournalWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormMagNklMark"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormMagNklMark(qobject_cast<QWidget*>(owner));
    // Closing the window deletes it, so a pointer obtained from this factory must not be used
    // after that. The TFormUnitNkl factory does not set the attribute, so there closing alone does
    // not free the window.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  r.add(QStringLiteral("TFormNakl08"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormNakl08(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  // Shown modally by the menu, in file mode only.
  r.add(QStringLiteral("TFormUnitNkl"), 12,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormUnitNkl(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormListDoc"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormListDoc(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}

}  // namespace lmw
