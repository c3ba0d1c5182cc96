/*
 * Registers factories for two cash journal windows, so that the registry can create each by its
 * class name.
 */
#include "docs/ui/cash/MagNklMWindows.h"

#include "docs/ui/cash/FormMagNklM.h"
#include "docs/ui/cash/FormNakl08.h"
#include "shell/WindowRegistry.h"

namespace lmw {

void registerCashJournalWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormMagNklMark"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormMagNklMark(qobject_cast<QWidget*>(owner));
    // Closing destroys the window, so pointers to it must not be kept past that. An owner that is
    // no widget casts to null and leaves the window without a parent.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  r.add(QStringLiteral("TFormNakl08"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormNakl08(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}

}  // namespace lmw
