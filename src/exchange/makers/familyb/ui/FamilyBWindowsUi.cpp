#include "exchange/makers/familyb/ui/FamilyBWindowsUi.h"

#include "exchange/makers/familyb/FamilyBWindows.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyb/ui/FormRepSaleViro02.h"

namespace lmw::maker {

void registerMakerWindowsB(shell::WindowRegistry& r) {
  registerMakerWindowRows(r, kMakerWindowsB, 35);
  // The brewery's stock statement is a turnover sheet, not a row of the table.
  registerRepSaleViro02(r);
}

}  // namespace lmw::maker
