// The wiring of the program: every library's windows registered, the hooks
// of the lower layers installed. The executable and the acceptance walk both
// start from here, so the walk meets the program a user meets.
#include "app/Program.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <new>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <cstdio>
#include <cstring>

#include "base/ui/QtMessagePresenter.h"
#include "base/MessageCatalog.h"
#include "base/Globals.h"
#include "clients/ui/FormKlient.h"
#include "common/FileCopy.h"
#include "common/ui/CommonUi.h"
#include "common/ui/FormSendMail.h"
#include "platform/printer/ui/QtPrinters.h"
#include "platform/report/ui/PreviewWidget.h"
#include "platform/fs/IoError.h"
#include "shell/Config.h"
#include "shell/MainMenu.h"
#include "shell/MenuRules.h"
#include "shell/MainF.h"
#include "shell/OperWindow.h"
#include "shell/StartJobs.h"
#include "shell/StartKeys.h"
#include "shell/StartUp.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/FormSelectBD.h"
#include "shell/ui/MainF.h"
#include "shell/ui/MainMenuBar.h"
#include "shell/ui/ShellWindows.h"
#include "service/ui/FormBRestore.h"
#include "store/FileTable.h"
#include "store/FlatStoreLock.h"
#include "store/ui/StoreUi.h"
#include "goods/ui/GoodsListWindows.h"
// The goods cards the document editors show.
#include "goods/ui/GoodsCardWindows.h"
#include "kkm/ui/KkmWindows.h"  // the register windows
#include "docs/ui/FormMagTrust.h"  // the journal of powers of attorney
#include "docs/ui/FormMagZakaz.h"  // the customer orders journals
#include "print/ui/FormSetPrn.h"
#include "print/forms/BlankRegister.h"  // the blank folder set-up at start and from the menu
#include "print/ui/EditForm.h"           // the text editor of the goods cards
#include "goods/ui/GoodsCardUi.h"
#include "reports/framework/RepCopy.h"
#include "reports/registers/ui/FormRepItogNk.h"
#include "reports/registers/ItogNk.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "reports/turnover/ui/FormObVedomDop.h"  // the statement with extra selection
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/RunBlank.h"
#include "model/NkElem.h"
#include "docs/ui/money/MoneyWindows.h"  // the money journal
#include "docs/ui/money/MoneyExtWindows.h"  // the blanks of money operations
#include "common/PrintForms.h"
#include "docs/ui/DocsWindows.h"  // the document editors
#include "docs/ui/FormVNkl.h"  // internal transfers and revaluation acts
#include "docs/repr/ui/FormRePr.h"  // revaluation acts by supplier
#include "reports/stock/ui/StockReportWindows.h"  // the goods-over-a-period reports
#include "reports/stock/ui/FormRepMove.h"  // the goods movement card
#include "docs/ui/FormHystoryPrh.h"  // the purchase history
#include "base/SmallProcs.h"
#include "base/StrUtils.h"
#include "docs/DocStandart.h"
#include "service/CBazaTemp.h"
#include "service/ServicePassword.h"
#include "service/ui/FormInputPW.h"
#include "clients/KlientTerms.h"
#include "shell/MagLog.h"
// The stock list window picks accounts and suppliers in the directory and
// recomputes stock as of a date with the database service.
#include "clients/KlientView.h"
#include "clients/KlientDir.h"
#include "model/OperList.h"
#include "store/NamedLists.h"
#include "goods/ui/FormPrice.h"
// The goods information windows choose suppliers and buyers.
#include "goods/ui/AddTForm.h"
#include "goods/ui/FastInfoForm.h"
#include "model/KlientLookup.h"
#include "exchange/handheld/ui/FormMobDial.h"  // the handheld file dialog
#include "print/tags/ui/FormPrintCen.h"  // price tags and labels
#include "print/tags/ui/LabelWindows.h"
#include "goods/ui/InfoTForm.h"
#include "goods/editors/ui/GoodsEditorsWindows.h"  // the goods attribute editors
#include "docs/ui/cash/CashWindows.h"  // the cash-mode sales invoice
#include "logistics/ui/LogisticsWindows.h"  // the simplified processing journal
#include "reports/sales/ui/FormHitSale.h"  // the sales structure by goods
#include "docs/ui/retail/SaleWindows.h"  // discount rules and client lists
#include "docs/ui/retail/FormSNkl.h"  // the shop till screens and their documents menu

namespace {

// The consolidated invoice prints through the sales invoices' print forms.
class ItogNkPrintBlanks : public lmw::reports::ItogNkBlanks {
 public:
  QStringList BlankNames() override {
    names_.clear();
    paths_.clear();
    for (const lmw::print::TBlankRec& e : lmw::print::LoadBlankEntries(2)) {
      names_ << e.BRec.BName;
      paths_ << e.BRec.FName;
    }
    return names_;
  }
  int RunItogBlank(int blankIndex, const lmw::Naklad_1& zag, const std::vector<lmw::TZagNkl>&, int,
                   const std::vector<lmw::TNkElem>& lines, const QString& outFile) override {
    if (blankIndex < 0 || blankIndex >= paths_.size()) return 0;
    lmw::BlankBeginNkl(zag, nullptr);
    for (const lmw::TNkElem& l : lines) lmw::BlankAddTl(l.tl);
    int32_t status = 0;
    try {
      lmw::RunBlank(paths_[blankIndex], outFile, status);
    } catch (...) {
      lmw::BlankEndNkl();
      throw;
    }
    lmw::BlankEndNkl();
    return status;
  }

 private:
  QStringList names_, paths_;
};


// The main menu of the main window: built from the menu table when the
// window is made, set up by the first show's steps.
lmw::shell::TMainMenu* g_menu = nullptr;

void MenuStep(lmw::shell::TMainF&, const char* step) {
  using namespace lmw::shell;
  if (!g_menu) return;
  MenuActions& a = g_menu->Actions();
  MenuContext& c = g_menu->Context();
  lmw::Globals& g = lmw::globals();
  const QLatin1String s(step);
  if (s == QLatin1String("SetMenuIfUseStandart")) {
    c.sw = MenuSwitchesFromConfig();
    c.sw.Master = g.FlagMaster;
    c.sw.CD = g.FlagCD;
    SetMenuIfUseStandart(a, c);
  } else if (s == QLatin1String("FirstShowMenu")) {
    SetMenuSwitches(a, c);
  } else if (s == QLatin1String("SetMenu")) {
    c.rightsInForce = true;
    SetMenu(a, c);
    g.ZakCenRep = c.purchaseInReports;
    g.ZakCenDoc = c.purchaseInDocs;
  } else if (s == QLatin1String("SetMenuIfUseSQL")) {
    SetMenuIfUseSQL(a, c);
  } else if (s == QLatin1String("SetMenuIfUseCD")) {
    SetMenuIfUseCD(a, c);
  } else if (s == QLatin1String("SetBestMenu")) {
    SetBestMenu(*g_menu, g.CurOperCode);
  } else if (s == QLatin1String("HideMenuBest")) {
    if (QMenu* best = MenuOf(*g_menu, QStringLiteral("MenuBest"))) best->menuAction()->setVisible(false);
  }
}

void ConnectMainMenu() {
  using namespace lmw::shell;
  TMainF::setBuildMainMenu([](TMainF& w) {
    MenuHooks h;
    h.changeBD = [&w] { w.ChangeBD(); };
    h.setupBlankDir = [] { return lmw::print::SetupBlankDir(true); };
    h.printerSetup = [&w] { lmw::print::RunSystemPrinterSetup(&w); };
    // The own organisations as the counterparty directory holds them.
    h.ownOrganisations = [] {
      std::vector<std::pair<int, QString>> out;
      for (const auto& [name, code] : lmw::KlientDir().LoadOrgStrings()) out.emplace_back(code, name);
      return out;
    };
    h.nameOrg = [](int n) { return lmw::NameOrg(n); };
    h.rightKl = [](int account) { return lmw::KlientDir().RightKl(account); };
    h.accessR = [](int group, int account) { return lmw::operList().IsAccessR(group, account, false); };
    h.docTypeName = [](int kind) { return lmw::ProvNameStr(kind); };
    h.printCenUser = [&w](const QString& layout) { lmw::print::OpenPrintCenUser(layout, &w); };
    g_menu = BuildMainMenu(w, windowRegistry(), h);
    // The favourites setup offers what the bar shows at the moment it opens.
    QMenuBar* bar = w.menuBar();
    setMainMenuTree([bar] { return MenuTreeOf(*bar); });
  });
  TMainF::setMenuStep(MenuStep);
}

// The operator window's service mode follows the "MASTER" key (the list and
// the logged-in operator's rights are read by the creation and first show).
void ConnectOperators() {
  using namespace lmw::shell;
  TMainF::setFormShowHooks([](FormShowHooks& h) {
    OperServiceMode() = lmw::globals().FlagMaster;
    h.setupBlankDir = [] { lmw::print::SetupBlankDir(false); };  // silent re-pointing of the local blanks
    h.restoreKlientBoxes = [] { lmw::RestoreKlientBoxes(); };
  });
}

// Reports: the printers of the system, and what the preview's export and
// mail buttons use.
void ConnectReports() {
  lmw::printer::installSystemPrinters();
  lmw::report::PreviewHooks ph;
  ph.sendMail = [](const QStringList& files, const QString& title) {
    lmw::TFormSendMail mail;
    mail.SetFile(files, title, QString());
    mail.exec();
  };
  ph.workstation = &lmw::WorkstationIni();
  ph.exportFolder = lmw::globals().DirExport;
  lmw::report::setPreviewHooks(std::move(ph));
}

}  // namespace

namespace lmw::app {

void InstallProgram() {
  lmw::installStoreUi();
  lmw::installCommonUi();
  lmw::installShellUi();
  lmw::shell::registerShellWindows(lmw::shell::windowRegistry());
  lmw::shell::registerMenuWindows(lmw::shell::windowRegistry());
  lmw::goods::registerGoodsListWindows(lmw::shell::windowRegistry());
  lmw::registerServiceWindows(lmw::shell::windowRegistry());
  lmw::registerClientsWindows(lmw::shell::windowRegistry());
  lmw::goods::registerGoodsCardWindows();  // the goods cards of the document editors
  lmw::kkm::registerKkmWindows(lmw::shell::windowRegistry());  // the register windows
  lmw::registerTrustWindows(lmw::shell::windowRegistry());  // powers of attorney
  lmw::registerZakazWindows(lmw::shell::windowRegistry());  // customer orders
  lmw::registerPrintWindows(lmw::shell::windowRegistry());  // print forms, text printing
  lmw::print::registerTagWindows(lmw::shell::windowRegistry());  // price tags and labels
  // The goods information window prints the labels of its current goods.
  lmw::goods::infoTMenuHooks().printLabels = [](QWidget* owner, const lmw::TListCen& label) {
    lmw::print::OpenPrintBarCode(owner, {label});
  };
  // ... its purchase history and the goods movement card of its row.
  lmw::goods::infoTMenuHooks().purchaseHistory = [](QWidget* owner, const lmw::TBzElem& e) {
    lmw::TFormHystoryPrh w(owner);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.setWindowTitle(lmw::ModeCaption(QStringLiteral("История покупок ") + lmw::TrimStrMode(e.b.name(), 5)));
    w.Work(e.b.model());
    w.ShowModal();
  };
  lmw::goods::infoTMenuHooks().movementCard = [](QWidget*, const QString& text, double code, double mip) {
    lmw::reports::ShowRepMoveT(text, code, mip);
  };
  // The goods cards write their manufacturer texts with the text editor.
  lmw::goods::SetTextEditorOpener([](QWidget* owner, const QString& folder) {
    auto* w = new lmw::print::TEditForm(owner);
    w->DefDir = folder;
    lmw::shell::ShowWindowModal(w);
  });
  lmw::reports::registerReportWindows(lmw::shell::windowRegistry());  // report windows
  lmw::reports::registerTurnoverWindows(lmw::shell::windowRegistry());  // turnover statements
  static ItogNkPrintBlanks itogNkBlanks;
  lmw::reports::SetItogNkBlanks(&itogNkBlanks);
  lmw::money::registerMoneyWindows(lmw::shell::windowRegistry());
  // The money journal prints one operation through the blanks of money
  // operations of the blank register.
  lmw::money::moneyBlanksHook() = [] {
    std::vector<lmw::money::MoneyBlank> out;
    for (const lmw::print::TBlankRec& e : lmw::print::LoadBlankEntries(lmw::kBlankDocMoney))
      out.push_back({e.BRec.BName, e.BRec.FName, e.BRec.FlagCom});
    return out;
  };
  lmw::registerDocsWindows(lmw::shell::windowRegistry());  // the document editors
  lmw::reports::registerStockReportWindows(lmw::shell::windowRegistry());  // goods over a period
  lmw::handheld::installHandheldUi();  // the handheld file dialog of the exports
  lmw::registerTransferWindows(lmw::shell::windowRegistry());  // internal transfers and revaluation acts
  lmw::goods::registerGoodsEditorsWindows(lmw::shell::windowRegistry());  // the goods attribute editors
  lmw::registerCashWindows(lmw::shell::windowRegistry());  // the cash-mode sales invoice and its dialogs
  lmw::registerRePrWindows(lmw::shell::windowRegistry());  // revaluation acts by supplier and their journal
  lmw::reports::registerSalesWindows(lmw::shell::windowRegistry());  // sales structure, structure of transfers
  lmw::registerRetailWindows(lmw::shell::windowRegistry());  // discount rules and client lists
  lmw::registerShopWindows(lmw::shell::windowRegistry());  // the shop till screens, documents menu, sales totals export
  lmw::registerLogisticsWindows(lmw::shell::windowRegistry());  // the simplified processing journal
  // The document editors' stock as of a date and the old-date password.
  lmw::docsHooks().computeTempStock = [](const QString& date) {
    lmw::TFormCBazaTemp t;
    t.DTxt = date;
    t.FInsert = true;
    t.Work();
    return true;
  };
  // The service password of the day, for every window that asks it.
  lmw::shell::servicePasswordPrompt() = [] { return lmw::InputServicePW(); };
  lmw::servicePasswordCheck() = [](const QString& typed) { return lmw::CheckServicePassword(typed); };
  lmw::docsHooks().servicePassword = [] {
    const auto& ask = lmw::shell::servicePasswordPrompt();
    return ask && ask();
  };
  // The stock list window chooses its account or supplier in the directory.
  lmw::goods::setPriceKlientChooser([](QWidget*, int kind, lmw::goods::KlientChoice& out) {
    auto* k = qobject_cast<lmw::TFormKlient*>(lmw::shell::windowRegistry().create({"TFormKlient", 9, "", nullptr, {}}));
    if (!k) return false;
    k->setGrKod(-1);
    k->SetVideoType(kind);
    const Pk chosen = k->Choose();
    if (k->result() != QDialog::Accepted) return false;
    out.code = chosen.kod();
    out.name = lmw::NameKl(out.code, false);
    if (kind == 1) out.marked = lmw::MarkedShSet().bits;
    out.clientsMarked = !lmw::globals().ListSelKl.isEmpty();
    return true;
  });
  lmw::goods::setPriceOnDateComputer([](const QString& date) {
    lmw::TFormCBazaTemp temp;
    temp.DTxt = date;
    temp.FInsert = false;
    temp.Work();
  });
  {  // The goods list editor's supplier and the strip's buyer: the counterparty window's client view.
    auto choose = [](QWidget* owner, int def) -> int {
      auto* w = qobject_cast<lmw::TFormKlient*>(lmw::shell::windowRegistry().create({"TFormKlient", 9, {}, owner, {}}));
      if (!w) return 0;
      w->setGrKod(lmw::GrupOfKl(def));
      w->SetVideoType(2);
      return w->Choose().kod();
    };
    lmw::goods::TFormAddT::ChooseSupplier() = choose;
    lmw::goods::TFormFastInfo::ChooseBuyer() = choose;
    // The payer of a power of attorney: the clients of its group, or the groups.
    lmw::SetTrustPayerPicker([](int32_t& code, QString& name) {
      auto* w = qobject_cast<lmw::TFormKlient*>(lmw::shell::windowRegistry().create({"TFormKlient", 9, {}, nullptr, {}}));
      if (!w) return false;
      w->setGrKod(code > 1000 ? lmw::GrupOfKl(code) : -1);
      w->SetVideoType(code > 1000 ? 2 : 3);
      const int32_t picked = w->Choose().kod();
      if (picked <= 1000) return false;
      code = picked;
      name = lmw::NameKl(picked, false);
      return true;
    });
  }
  // The turnover statement with extra selection: "Кроме клиентов" opens the client view in its exclusion mode.
  lmw::reports::TFormRepObVedomDop::ChooseExcludedClient() = [](QWidget* owner) -> int32_t {
    auto* w = qobject_cast<lmw::TFormKlient*>(lmw::shell::windowRegistry().create({"TFormKlient", 9, {}, owner, {}}));
    if (!w) return -1;
    w->setGrKod(-1);
    w->View().FlagListNot = true;
    w->SetVideoType(3);
    const int32_t picked = w->Choose().kod();
    w->View().FlagListNot = false;
    return picked;
  };
  ConnectMainMenu();
  ConnectOperators();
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
    ConnectReports();  // after the configuration is read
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
