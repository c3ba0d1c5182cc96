/*
 * Lets the turnover window with extra selection pick a client from the directory window.
 */
#include "reports/turnover/ui/TurnoverHooks.h"

#include "clients/ui/FormKlient.h"
#include "reports/turnover/ui/FormObVedomDop.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

void installTurnoverHooks() {
  // "Кроме клиентов" opens the client view in its exclusion mode.
  TFormRepObVedomDop::ChooseExcludedClient() = [](QWidget* owner) -> int32_t {
    auto* w = qobject_cast<TFormKlient*>(shell::windowRegistry().create({"TFormKlient", 9, {}, owner, {}}));
    // The caller gets -1 when no client window is available.
    if (!w) return -1;
    w->setGrKod(-1);
    w->View().FlagListNot = true;
    w->SetVideoType(3);
    const int32_t picked = w->Choose().kod();
    // The flag is raised for this one choice and lowered before the code is returned.
    w->View().FlagListNot = false;
    return picked;
  };
}

}  // namespace lmw::reports
