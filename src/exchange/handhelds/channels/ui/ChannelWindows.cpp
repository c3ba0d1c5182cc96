/*
 * Registers a factory for each handheld channel window under its class name, so that the registry
 * can create the window by that name. Four windows delete themselves on closing, while TFormLMMini
 * stays alive after it.
 */
#include "exchange/handhelds/channels/ui/ChannelWindows.h"

#include <QWidget>

#include "exchange/handhelds/channels/ui/FormAutoOst.h"
#include "exchange/handhelds/channels/ui/FormComparePPC.h"
#include "exchange/handhelds/channels/ui/FormLMMini.h"
#include "exchange/handhelds/channels/ui/FormMobilKolvet.h"
#include "exchange/handhelds/channels/ui/FormProfCar.h"
#include "shell/WindowRegistry.h"

namespace lmw::reps {

namespace {

// W needs a constructor taking a parent widget. An owner that is not a widget casts to null, and
// the window then has no parent.
template <class W>
void addChannel(shell::WindowRegistry& r, const char* cls) {
  r.add(QString::fromLatin1(cls), 31, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new W(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}

}  // namespace

void registerChannelWindows(shell::WindowRegistry& r) {
  addChannel<TFormAutoOst>(r, "TFormAutoOst");
  addChannel<TFormMobilKolvet>(r, "TFormMobilKolvet");
  addChannel<TFormComparePPC>(r, "TFormComparePPC");
  addChannel<TFormProfCar>(r, "TFormProfCar");
  // The invoice reads its chosen file after the window closed.
  r.add(QStringLiteral("TFormLMMini"), 31, [](QObject* owner, const QVariantList&) -> QObject* {
    // Since closing does not delete it, the window lives until its owner or the code that opened
    // it deletes it.
    auto* w = new TFormLMMini(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
  });
}

}  // namespace lmw::reps
