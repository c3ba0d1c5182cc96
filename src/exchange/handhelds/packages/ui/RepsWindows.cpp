/*
 * Registers a factory for each window class under its class name, so that the registry can build
 * windows on demand, and installs the routine through which batch runs work without an operator.
 * The factories come from one template and differ in the window type and in whether closing frees
 * the window. The batch routine makes its own window outside the registry, hands the window's Core
 * to the caller's function and frees the window afterwards.
 */
#include "exchange/handhelds/packages/ui/RepsWindows.h"

#include <QWidget>

#include "exchange/handhelds/packages/AutoLoad.h"
#include "exchange/handhelds/autoorder/ui/FormAutoPPC.h"
#include "exchange/handhelds/autoorder/ui/FormInfoTP.h"
#include "exchange/handhelds/channels/ui/ChannelWindows.h"
#include "exchange/handhelds/autoorder/ui/FormMagReturn.h"
#include "exchange/handhelds/packages/ui/FormLoadOfTime.h"
#include "exchange/handhelds/packages/ui/FormMagTA.h"
#include "exchange/handhelds/packages/ui/FieldWindows.h"
#include "exchange/handhelds/packages/ui/FormProfTP.h"
#include "exchange/handhelds/packages/ui/FormRepHistoryPPC.h"
#include "exchange/handhelds/packages/ui/FormSendMesTP.h"
#include "shell/WindowRegistry.h"

namespace lmw::reps {

namespace {

// An owner that is null or no widget casts to null, so the window is then made without a parent.
// With deleteOnClose false, closing only hides the window and the object lives on.
template <class W>
void add(shell::WindowRegistry& r, const char* cls, bool deleteOnClose = true) {
  r.add(QString::fromLatin1(cls), 31, [deleteOnClose](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new W(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    return w;
  });
}

// The unattended runs go through the batch window, made, flagged and shown
// as an operator's would be, and freed at the end.
bool runInWindow(int code, const std::function<bool(TProfTP&)>& run) {
  auto* w = new TFormProfTP(TFormFundament::MainWindow());
  // The pointer is used until the delete below, so a close during the run must not free the window
  // first.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->FlagAuto = true;
  w->show();
  // When SelectTP turns the code down, run is not called and the result stays true; only run
  // itself can report a failure.
  bool ok = true;
  if (w->SelectTP(code)) {
    w->Core.FlagAuto = true;
    ok = run(w->Core);
  }
  w->hide();
  delete w;
  return ok;
}

}  // namespace

void registerRepsWindows(shell::WindowRegistry& r) {
  add<TFormProfTP>(r, "TFormProfTP");
  add<TFormRepHistoryPPC>(r, "TFormRepHistoryPPC");
  add<TFormMagTA>(r, "TFormMagTA");
  add<TFormLoadOfTime>(r, "TFormLoadOfTime");
  // The message window lives from start-up to the end of the program.
  add<TFormSendMesTP>(r, "TFormSendMesTP", false);
  registerFieldWindows(r);
  registerAutoOrderWindows(r);
  registerReturnWindows(r);
  registerInfoTPWindows(r);
  registerChannelWindows(r);
  SetProfTPRunner(runInWindow);
  InstallRepsStartRoutines();
}

}  // namespace lmw::reps
