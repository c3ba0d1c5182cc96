#include "service/ui/ServiceHooks.h"

#include "clients/KlientTerms.h"
#include "docs/DocStandart.h"
#include "goods/price/PriceBuild.h"
#include "service/CBazaTemp.h"
#include "service/ServicePassword.h"
#include "service/ui/FormInputPW.h"
#include "shell/MagLog.h"

namespace lmw {

void installServiceHooks() {
  // The document editors' stock as of a date and the old-date password.
  docsHooks().computeTempStock = [](const QString& date) {
    TFormCBazaTemp t;
    t.DTxt = date;
    t.FInsert = true;
    t.Work();
    return true;
  };
  // The service password of the day, for every window that asks it.
  shell::servicePasswordPrompt() = [] { return InputServicePW(); };
  servicePasswordCheck() = [](const QString& typed) { return CheckServicePassword(typed); };
  docsHooks().servicePassword = [] {
    const auto& ask = shell::servicePasswordPrompt();
    return ask && ask();
  };
  // The stock list as of a date.
  goods::setPriceOnDateComputer([](const QString& date) {
    TFormCBazaTemp temp;
    temp.DTxt = date;
    temp.FInsert = false;
    temp.Work();
  });
}

}  // namespace lmw
