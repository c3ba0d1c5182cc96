#include "print/tags/ui/MainMenuHooks.h"

#include <QMenuBar>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "clients/KlientView.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "print/forms/BlankRegister.h"
#include "print/tags/ui/FormPrintCen.h"
#include "print/ui/FormSetPrn.h"
#include "shell/menu/MenuTree.h"
#include "shell/operators/OperWindow.h"
#include "shell/start/StartJobs.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/main/MainF.h"
#include "shell/ui/main/MainMenuBar.h"
#include "shell/ui/ShellHooks.h"
#include "store/NamedLists.h"

namespace lmw::print {

void installMainMenuHooks() {
  using namespace lmw::shell;
  // The main menu of the main window: built from the menu table when the
  // window is made, set up by the first show's steps.
  TMainF::setBuildMainMenu([](TMainF& w) {
    MenuHooks h;
    h.changeBD = [&w] { w.ChangeBD(); };
    h.setupBlankDir = [] { return SetupBlankDir(true); };
    h.printerSetup = [&w] { RunSystemPrinterSetup(&w); };
    // The own organisations as the counterparty directory holds them.
    h.ownOrganisations = [] {
      std::vector<std::pair<int, QString>> out;
      for (const auto& [name, code] : KlientDir().LoadOrgStrings()) out.emplace_back(code, name);
      return out;
    };
    h.nameOrg = [](int n) { return NameOrg(n); };
    h.rightKl = [](int account) { return KlientDir().RightKl(account); };
    h.accessR = [](int group, int account) { return operList().IsAccessR(group, account, false); };
    h.docTypeName = [](int kind) { return ProvNameStr(kind); };
    h.printCenUser = [&w](const QString& layout) { OpenPrintCenUser(layout, &w); };
    installedMainMenu() = BuildMainMenu(w, windowRegistry(), h);
    // The favourites setup offers what the bar shows at the moment it opens.
    QMenuBar* bar = w.menuBar();
    setMainMenuTree([bar] { return MenuTreeOf(*bar); });
  });
  installMenuSteps();
  // The operator window's service mode follows the "MASTER" key (the list and
  // the logged-in operator's rights are read by the creation and first show).
  TMainF::setFormShowHooks([](FormShowHooks& h) {
    OperServiceMode() = globals().FlagMaster;
    h.setupBlankDir = [] { SetupBlankDir(false); };  // silent re-pointing of the local blanks
    h.restoreKlientBoxes = [] { RestoreKlientBoxes(); };
  });
}

}  // namespace lmw::print
