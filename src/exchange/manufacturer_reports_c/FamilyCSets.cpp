#include "exchange/manufacturer_reports_c/FamilyCSets.h"

#include "exchange/manufacturer_reports/MakerRun.h"
#include "exchange/manufacturer_reports/MakerWindows.h"
#include "exchange/manufacturer_reports_c/K2Set.h"
#include "exchange/manufacturer_reports_c/StoreSaleSets.h"
#include "exchange/manufacturer_reports_c/TessorSet.h"

namespace lmw::maker {

bool WriteFamilyCSet(MakerRun& run) {
  switch (run.row->set) {
    case MakerSet::K2:
      WriteK2Set(run);
      return true;
    case MakerSet::Tessor:
      WriteTessorSet(run);
      return true;
    case MakerSet::Filvan:
      WriteFilvanSet(run);
      return true;
    case MakerSet::NorvelSale:
      WriteNorvelSet(run);
      return true;
    default:
      return false;
  }
}

void SendFamilyCSet(MakerRun& run) {
  switch (run.row->set) {
    default:
      return;
  }
}

void InstallFamilyCSets() {
  static const bool installed = [] {
    InstallMakerFamilySets({WriteFamilyCSet, SendFamilyCSet});
    return true;
  }();
  (void)installed;
}

}  // namespace lmw::maker
