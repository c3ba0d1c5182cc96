// The money windows in the registry and the journals' hooks over the
// counterparty directory, the action inspector and the service password.
#include "base/Globals.h"
#include "clients/ui/FormKlient.h"
#include "docs/money/ui/MoneyExtWindows.h"
#include "docs/money/ui/MoneyWindows.h"
#include "shell/MagLog.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/operators/FormInsp.h"

namespace lmw::money {

namespace {

// Returns the picked record's code, or -1 when the picker gives nothing, so the callers tell a
// cancelled choice by a range check on the code.
int32_t chooseInDirectory(int view, int32_t group, int32_t at = -1) {
  const std::optional<Pk> r = PickInDirectory(view, group, nullptr, at);
  return r ? r->kod() : -1;
}

void installHooks() {
  MoneyHooks& h = moneyHooks();
  h.chooseAccount = [] { return chooseInDirectory(1, -1); };
  // Group codes start above 100. A call with 250 opens view 2 on group 250, while 100 or the -1
  // sent by the setup window opens view 3 without a group.
  h.chooseClient = [](int32_t group) { return group > 100 ? chooseInDirectory(2, group) : chooseInDirectory(3, -1); };
  h.chooseClientAt = [](int32_t group, int32_t code) { return chooseInDirectory(2, group, code); };
  h.askReason = [](int work, const TAccountRec& r) {
    shell::AskReason(6, work, r.n(), r.KodI(), r.KodP(), r.Sum(), RecDate(r));
  };
  // The prompt is fetched at the moment of the call, not when the hooks are installed. With no
  // prompt set the && stops at the first half and the answer is false, the same as a wrong
  // password.
  h.servicePassword = [] {
    const auto& p = shell::servicePasswordPrompt();
    return p && p();
  };
}

}  // namespace

void registerMoneyWindows(shell::WindowRegistry& r) {
  installHooks();
  r.add(QStringLiteral("TFormAccount"), 11, [](QObject* owner, const QVariantList& args) -> QObject* {
    // Without an argument, or with one that is not a number, FindNom is 0, the constructor's own
    // default.
    const int32_t findNom = args.isEmpty() ? 0 : args.front().toInt();
    return new TFormAccount(qobject_cast<QWidget*>(owner), findNom);
  });
  r.add(QStringLiteral("TFormTypeMoney"), 11, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormTypeMoney(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormAccountFut"), 11, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormAccountFut(qobject_cast<QWidget*>(owner));
  });
  registerMoneyExtWindows(r);
}

}  // namespace lmw::money
