#include "exchange/manufacturer_reports_c/ui/FamilyCWindowsUi.h"

#include "exchange/manufacturer_reports/ui/FormMakerReport.h"
#include "exchange/manufacturer_reports_c/FamilyCSets.h"
#include "exchange/manufacturer_reports_c/FamilyCWindows.h"
#include "exchange/manufacturer_reports_c/ui/FormTalver.h"
#include "exchange/manufacturer_reports_c/ui/ZqxWindow.h"
#include "exchange/manufacturer_reports_c/ui/SalesWindowsUi.h"

namespace lmw::maker {

void registerMakerWindowsC(shell::WindowRegistry& r) {
  registerPrincipalWindows(r);  // the exchange with the principal Тальвер
  InstallFamilyCSets();
  registerMakerWindowRows(r, kMakerWindowsC, 36);
  registerZqxWindow(r);  // the Зелмарк-М row with its transfer buttons
  registerFamilyCSalesWindows(r);
}

}  // namespace lmw::maker
