#include "exchange/manufacturer_reports/ui/familyb/FamilyBWindowsUi.h"

#include "exchange/manufacturer_reports/familyb/FamilyBWindows.h"
#include "exchange/manufacturer_reports/ui/FormMakerReport.h"

namespace lmw::maker {

void registerMakerWindowsB(shell::WindowRegistry& r) { registerMakerWindowRows(r, kMakerWindowsB, 35); }

}  // namespace lmw::maker
