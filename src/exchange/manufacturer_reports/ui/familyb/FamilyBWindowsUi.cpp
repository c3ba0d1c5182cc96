#include "exchange/manufacturer_reports/ui/familyb/FamilyBWindowsUi.h"

#include "exchange/manufacturer_reports/familyb/FamilyBWindows.h"
#include "exchange/manufacturer_reports/ui/FormMakerReport.h"
#include "exchange/manufacturer_reports/ui/familyb/FormRepSaleViro02.h"

namespace lmw::maker {

void registerMakerWindowsB(shell::WindowRegistry& r) {
  registerMakerWindowRows(r, kMakerWindowsB, 35);
  // The brewery's stock statement is a turnover sheet, not a row of the table.
  registerRepSaleViro02(r);
}

}  // namespace lmw::maker
