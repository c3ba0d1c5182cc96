#include "service/ui/ServiceHooks.h"

#include <QApplication>
#include <QInputDialog>
#include <memory>

#include "clients/KlientTerms.h"
#include "docs/DocStandart.h"
#include "goods/price/PriceBuild.h"
#include "service/CBazaTemp.h"
#include "service/Corrections.h"
#include "service/ServicePassword.h"
#include "service/ui/FormInputPW.h"
#include "shell/MagLog.h"
#include "shell/ServiceKey.h"
#include "shell/menu/MainMenu.h"

namespace lmw {

namespace {

// The stock as of a date a stock list window asks for, kept by its build
// between runs.
struct PriceOnDateRun final : goods::PriceOnDateKept {
  TFormCBazaTemp temp;
};

}  // namespace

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
  shell::servicePasswordOfToday() = [] { return TodayServicePassword(); };
  docsHooks().servicePassword = [] {
    const auto& ask = shell::servicePasswordPrompt();
    return ask && ask();
  };
  // The hidden corrections of the service menu, and their input boxes.
  shell::installedServiceCorrection() = [](const QString& command) { return RunCorrection(command); };
  correctionInput() = [](const QString& caption, const QString& prompt) {
    return QInputDialog::getText(QApplication::activeWindow(), caption, prompt);
  };
  // The stock list as of a date.
  goods::setPriceOnDateComputer([](const QString& date, std::unique_ptr<goods::PriceOnDateKept>& kept) {
    auto* run = dynamic_cast<PriceOnDateRun*>(kept.get());
    if (!run) {
      auto made = std::make_unique<PriceOnDateRun>();
      run = made.get();
      kept = std::move(made);
    }
    run->temp.DTxt = date;
    run->temp.FInsert = false;
    run->temp.Work();
  });
}

}  // namespace lmw
