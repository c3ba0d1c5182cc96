// The wiring of the program: every library's windows registered and its
// install function called (each library fills the hooks of the libraries
// below it). The executable and the acceptance walk both
// start from here, so the walk meets the program a user meets.
#include "app/Program.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <new>

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "base/ui/QtMessagePresenter.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "clients/ui/FormKlient.h"  // the counterparty directory
#include "common/ui/CommonUi.h"
#include "db/DataModCore.h"
#include "platform/fs/IoError.h"
#include "shell/Config.h"
#include "shell/menu/MainF.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "shell/start/StartUp.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/start/FormSelectBD.h"
#include "shell/ui/main/MainF.h"
#include "shell/ui/main/MainMenuBar.h"
#include "shell/ui/ShellWindows.h"
#include "service/ui/FormBRestore.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/ui/StoreUi.h"
#include "goods/ui/lists/GoodsListWindows.h"
#include "goods/ui/card/GoodsCardWindows.h"
#include "kkm/Driver.h"
#include "kkm/ui/KkmWindows.h"  // the register windows
#include "exchange/statesys/ui/FormSBISOptions.h"  // the tax e-documents
#include "docs/trust/ui/FormMagTrust.h"  // the journal of powers of attorney
#include "docs/ui/FormMagZakaz.h"  // the customer orders journals
#include "reports/framework/RepCopy.h"
#include "reports/registers/ui/FormRepItogNk.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "docs/money/ui/MoneyWindows.h"  // the money journal
#include "docs/money/ui/MoneyExtWindows.h"  // the blanks of money operations
#include "docs/ui/DocsWindows.h"  // the document editors
#include "docs/transfers/ui/FormVNkl.h"  // internal transfers and revaluation acts
#include "docs/repr/ui/FormRePr.h"  // revaluation acts by supplier
#include "reports/stock/ui/StockReportWindows.h"  // the goods-over-a-period reports
#include "exchange/handhelds/files/ui/FormMobDial.h"  // the handheld file dialog
#include "print/tags/ui/FormPrintCen.h"  // price tags and labels
#include "print/tags/ui/LabelWindows.h"
#include "print/ui/FormSetPrn.h"  // print forms, text printing
#include "goods/editors/ui/GoodsEditorsWindows.h"  // the goods attribute editors
#include "docs/cash/ui/CashWindows.h"  // the cash-mode sales invoice
#include "logistics/ui/LogisticsWindows.h"  // the simplified processing journal
#include "production/ui/ProductionWindows.h"  // acceptance acts, production norms and reports
#include "reports/sales/hits/ui/FormHitSale.h"  // the sales structure by goods
#include "reports/dashboards/ui/DashboardWindows.h"  // the cross-tab sales analyses
#include "reports/sales/statistics/StatBonus.h"  // the seller bonus rules
#include "docs/retail/ui/SaleWindows.h"  // discount rules and client lists
#include "docs/retail/ui/FormSNkl.h"  // the shop till screens and their documents menu
#include "exchange/makers/engine/ui/FormMakerReport.h"  // the manufacturer reports
#include "exchange/makers/familyb/ui/FamilyBWindowsUi.h"  // the manufacturer reports, family B
#include "exchange/makers/familyc/ui/FamilyCWindowsUi.h"  // the manufacturer reports, family C
// What each library asks of the libraries above it.
#include "docs/ui/DocsUiHooks.h"
#include "goods/ui/GoodsUiHooks.h"
#include "print/tags/ui/MainMenuHooks.h"
#include "reports/registers/ItogNkBlanksInstall.h"
#include "reports/stock/ui/StockReportHooks.h"
#include "reports/turnover/ui/TurnoverHooks.h"
#include "reports/analytics/ui/AnalyticsWindows.h"  // the analytic reports
#include "service/ui/ServiceHooks.h"
#include "shell/ui/ShellHooks.h"
// The export of documents to the accounting program.
#include "exchange/files/ui/FormExpBuh7.h"
#include "exchange/files/ui/FormWorkplace.h"
#include "exchange/orders/ui/FormAuto9x7.h"  // the retail-chain order watchers
#include "exchange/outside/ui/FormViro.h"  // the outside warehouse MORVA
#include "exchange/web/ui/WebWindows.h"  // the chain's web services
#include "exchange/web/cards/ui/CardsWindows.h"  // discount cards, prepayments, CRM, sales search
#include "exchange/web/portal/ui/PortalWindows.h"  // the direct-orders portal, the CRM exchange
#include "exchange/web/cloud/ui/CloudWindows.h"  // the cloud and the published stock
#include "exchange/handhelds/packages/ui/RepsWindows.h"  // the representatives' handheld packages
#include "exchange/salesforce/chicago/ui/SalesForceWindows.h"  // the sales-force exchanges
#include "exchange/salesforce/shared/ui/FormSfa.h"  // the sales-force exchanges
// The settlement cards, the clients' debts and the settlement sheets.
#include "reports/settlements/cards/ui/FormRepVedKl.h"
#include "platform/sign/OpenSslProvider.h"

namespace lmw::app {

void InstallProgram() {
  // The personal certificates of this user sign through OpenSSL.
  static sign::OpenSslProvider certificates(sign::defaultCertFolder());
  sign::setProvider(&certificates);
  using lmw::shell::windowRegistry;
  lmw::installStoreUi();
  lmw::installCommonUi();
  lmw::installShellUi();
  lmw::shell::registerShellWindows(windowRegistry());
  lmw::shell::registerMenuWindows(windowRegistry());
  lmw::goods::registerGoodsListWindows(windowRegistry());
  lmw::registerServiceWindows(windowRegistry());
  lmw::registerClientsWindows(windowRegistry());
  lmw::goods::registerGoodsCardWindows();  // the goods cards of the document editors
  lmw::kkm::registerKkmWindows(windowRegistry());  // the register windows
  lmw::registerTrustWindows(windowRegistry());  // powers of attorney
  lmw::registerZakazWindows(windowRegistry());  // customer orders
  lmw::registerPrintWindows(windowRegistry());  // print forms, text printing
  lmw::print::registerTagWindows(windowRegistry());  // price tags and labels
  lmw::goods::installGoodsUiHooks();  // labels, the text editor, the directory's choosers
  lmw::reports::registerReportWindows(windowRegistry());  // report windows
  lmw::reports::registerTurnoverWindows(windowRegistry());  // turnover statements
  lmw::reports::installItogNkPrintBlanks();  // the consolidated invoice's print forms
  lmw::money::registerMoneyWindows(windowRegistry());
  lmw::registerDocsWindows(windowRegistry());  // the document editors
  lmw::installDocsUiHooks();  // the purchase history, the money blanks, the trust payer
  lmw::reports::registerStockReportWindows(windowRegistry());  // goods over a period
  lmw::reports::installStockReportHooks();  // the goods movement card
  lmw::handheld::installHandheldUi();  // the handheld file dialog of the exports
  lmw::registerTransferWindows(windowRegistry());  // internal transfers and revaluation acts
  lmw::goods::registerGoodsEditorsWindows(windowRegistry());  // the goods attribute editors
  lmw::registerCashWindows(windowRegistry());  // the cash-mode sales invoice and its dialogs
  lmw::registerRePrWindows(windowRegistry());  // revaluation acts by supplier and their journal
  lmw::reports::registerSalesWindows(windowRegistry());  // sales structure, structure of transfers
  lmw::reports::registerDashboardWindows(windowRegistry());  // the cross-tab sales analyses
  lmw::reports::installSellerBonusRules();  // the cash invoice's seller and delivery bonuses
  lmw::registerRetailWindows(windowRegistry());  // discount rules and client lists
  lmw::registerShopWindows(windowRegistry());  // the shop till screens, documents menu, sales totals export
  lmw::registerLogisticsWindows(windowRegistry());  // the simplified processing journal
  lmw::reports::registerAnalyticsWindows(windowRegistry());  // analyses by blanks, profitability, new arrivals
  lmw::registerStateSysWindows(windowRegistry());  // the tax e-documents and their settings windows
  lmw::maker::registerMakerWindows(windowRegistry());  // the manufacturer reports
  lmw::maker::registerMakerWindowsB(windowRegistry());  // the manufacturer reports, family B
  lmw::maker::registerMakerWindowsC(windowRegistry());  // the manufacturer reports, family C
  lmw::installServiceHooks();  // stock as of a date, the service password
  lmw::reports::installTurnoverHooks();  // the clients a statement leaves out
  lmw::print::installMainMenuHooks();  // the main menu and the operator window
  lmw::exchange::registerExchangeFilesWindows(windowRegistry());  // the export to the accounting program
  lmw::exchange::registerWorkplaceWindows(windowRegistry());  // the exchange between file-mode databases
  lmw::reports::registerSettlementWindows(windowRegistry());  // settlement cards, debts, settlement sheets
  lmw::registerProductionWindows(windowRegistry());  // acceptance acts, production norms and reports
  lmw::orders::registerOrderWindows(windowRegistry());  // the retail-chain order watchers
  lmw::outside::registerOutsideWindows(windowRegistry());  // the outside warehouse MORVA
  lmw::web::registerWebWindows(windowRegistry());  // the chain's web services
  lmw::web::registerCardWindows(windowRegistry());  // discount cards, prepayments, CRM, sales search
  lmw::web::registerPortalWindows(windowRegistry());  // the direct-orders portal, the CRM exchange
  lmw::web::registerCloudWindows(windowRegistry());  // the cloud and the published stock
  lmw::reps::registerRepsWindows(windowRegistry());  // the representatives' handheld packages
  lmw::salesforce::registerSalesForceWindows(windowRegistry());  // the sales-force exchanges
  lmw::sfa::registerSfaWindows(windowRegistry());  // the sales-force exchanges ОПТИМУМ and Агент+
}

}  // namespace lmw::app

namespace lmw::app {

QStringList InstallQtTranslations(QCoreApplication& app) {
  QStringList loaded;
  const QStringList folders = {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QStringLiteral("/usr/share/qt6/translations")};
  for (const char* name : {"qtbase_ru"}) {
    for (const QString& folder : folders) {
      auto* t = new QTranslator(&app);
      if (t->load(QString::fromLatin1(name), folder)) {
        QCoreApplication::installTranslator(t);
        loaded << QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".qm"));
        break;
      }
      delete t;
    }
  }
  return loaded;
}

int RunLmw(const QStringList& args, const std::function<int(shell::TMainF*)>& loop) {
  shell::TMainF* mainF = nullptr;
  reports::SetMainWorksOnCopy([&mainF] { return mainF && mainF->FCopy; });  // reports' copy switch
  shell::StartUpHooks hooks;
  hooks.mainFormCreate = [&](QObject* m) {
    mainF = qobject_cast<shell::TMainF*>(m);
    if (mainF) mainF->FormCreate(args);
    shell::installReportPreviewHooks();  // after the configuration is read
  };
  hooks.runLoop = [&] { return loop(mainF); };
  int rc = 0;
  try {
    rc = shell::RunProgram(args, hooks).exitCode;
  } catch (const shell::ProgramEnd& e) {
    rc = e.code();
  } catch (...) {
    // What the start could not get past ends it, but never without a word.
    MesError(ErrorTextOf(std::current_exception()));
    rc = 1;
  }
  // The register's driver goes with the program, its port closed: a later
  // start in the same process opens it again from the settings it finds.
  kkm::ResetDriver();
  // The database is left detached however the program ended (a stop
  // signal too), not by the module's destruction at the process's end.
  try {
    DataModCore().DisConnectDB();
  } catch (const std::exception&) {
  }
  RemoveRunTempFolder();
  return rc;
}

QString ErrorTextOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const fs::IoError& x) {
    return x.text();
  } catch (const StoreFatalError& x) {
    return x.text();
  } catch (const StoreLockCancelled&) {
    return QStringLiteral("Операция прервана: база данных занята другим пользователем.");
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Недостаточно памяти для выполнения операции.");
  } catch (const std::exception& x) {
    const QString what = QString::fromUtf8(x.what()).trimmed();
    return what.isEmpty() ? QStringLiteral("Операция не выполнена из-за внутренней ошибки программы.")
                          : QStringLiteral("Операция не выполнена:\n") + what;
  } catch (...) {
  }
  return QStringLiteral("Операция не выполнена из-за внутренней ошибки программы.");
}

LmwApplication::LmwApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool LmwApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const shell::ProgramEnd&) {
    throw;  // a deliberate end of the program
  } catch (...) {
    // The operator is told and the window stays: the store's writers leave
    // their files whole on an error, so the work can go on.
    MesError(ErrorTextOf(std::current_exception()));
  }
  return false;
}

}  // namespace lmw::app
