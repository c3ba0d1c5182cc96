/*
 * Both functions get their window from the shell's window registry, tell it what to look for and
 * then show it, and they return silently when no usable window comes back.
 */
#include "clients/ui/KlientWindows.h"

#include "clients/ui/FormKlient.h"
#include "shell/WindowRegistry.h"

namespace lmw {

void ShowKlientCard(int32_t grKod, int32_t kod) {
  shell::WindowRegistry& reg = shell::windowRegistry();
  auto* w = qobject_cast<TFormKlient*>(reg.current(QStringLiteral("TFormKlient")));
  // A current window that is missing or of another class casts to null, and only then is a new one
  // created.
  if (!w) w = qobject_cast<TFormKlient*>(reg.create({QStringLiteral("TFormKlient"), 9, QString(), nullptr, {}}));
  if (!w) return;
  w->setGrKod(grKod);
  w->SetVideoType(2);
  w->SetFindCode(kod);
  w->Choose();
  w->SetFindCode(-1);  // the window is deleted only later
}

void ShowInvoiceFound(QWidget* owner, const QString& cls, int subsystem, int32_t n) {
  QObject* w = shell::windowRegistry().create({cls, subsystem, QString(), owner, {3, n}});
  if (!w) return;
  shell::InvokeWindow(w, "Find", {3, n});
  shell::ShowWindowModal(w);
}

}  // namespace lmw
