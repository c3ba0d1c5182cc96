#include "exchange/makers/familyc/ui/FamilyCWindowsUi.h"

#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyc/FamilyCSets.h"
#include "exchange/makers/familyc/FamilyCWindows.h"
#include "exchange/makers/familyc/ui/FormTalver.h"
#include "exchange/makers/familyc/ui/ZqxWindow.h"
#include "exchange/makers/familyc/ui/SalesWindowsUi.h"

namespace lmw::maker {

void registerMakerWindowsC(shell::WindowRegistry& r) {
  registerPrincipalWindows(r);  // the exchange with the principal Тальвер
  InstallFamilyCSets();
  registerMakerWindowRows(r, kMakerWindowsC, 36);
  registerZqxWindow(r);  // the Зелмарк-М row with its transfer buttons
  registerFamilyCSalesWindows(r);
}

}  // namespace lmw::maker
