#include "shell/ui/ShellHooks.h"

#include <QMenu>

#include "base/Globals.h"
#include "common/ui/windows/FormSendMail.h"
#include "platform/printer/ui/QtPrinters.h"
#include "platform/report/ui/PreviewWidget.h"
#include "shell/Config.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MenuRules.h"
#include "shell/ui/main/MainF.h"
#include "shell/ui/main/MainMenuBar.h"

namespace lmw::shell {
namespace {

void MenuStep(TMainF&, const char* step) {
  TMainMenu* menu = installedMainMenu();
  if (!menu) return;
  MenuActions& a = menu->Actions();
  MenuContext& c = menu->Context();
  Globals& g = globals();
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
    SetBestMenu(*menu, g.CurOperCode);
  } else if (s == QLatin1String("HideMenuBest")) {
    if (QMenu* best = MenuOf(*menu, QStringLiteral("MenuBest"))) best->menuAction()->setVisible(false);
  }
}

}  // namespace

TMainMenu*& installedMainMenu() {
  static TMainMenu* menu = nullptr;
  return menu;
}

void installMenuSteps() { TMainF::setMenuStep(MenuStep); }

void installReportPreviewHooks() {
  printer::installSystemPrinters();
  report::PreviewHooks ph;
  ph.sendMail = [](const QStringList& files, const QString& title) {
    TFormSendMail mail;
    mail.SetFile(files, title, QString());
    mail.exec();
  };
  ph.workstation = &WorkstationIni();
  ph.exportFolder = globals().DirExport;
  report::setPreviewHooks(std::move(ph));
}

}  // namespace lmw::shell
