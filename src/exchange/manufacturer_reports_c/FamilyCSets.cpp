/*
 * Routes a report run to the writer of its set, chosen by run.row->set, and mails the files of the
 * one set that has a mailing here. InstallFamilyCSets hands both functions as a pair to the shared
 * maker code.
 */
#include "exchange/manufacturer_reports_c/FamilyCSets.h"

#include "exchange/manufacturer_reports/MakerRun.h"
#include "exchange/manufacturer_reports/MakerWindows.h"
#include "exchange/manufacturer_reports/familyb/NeonSet.h"
#include "exchange/manufacturer_reports_c/MarvikSet.h"
#include "exchange/manufacturer_reports_c/principal/QpxSet.h"
#include "exchange/manufacturer_reports_c/principal/ZqxSet.h"
#include "exchange/manufacturer_reports_c/K2Set.h"
#include "exchange/manufacturer_reports_c/StoreSaleSets.h"
#include "exchange/manufacturer_reports_c/TessorSet.h"

namespace lmw::maker {

// False means the set has no case here and nothing was written; true means its writer ran to the
// end.
bool WriteFamilyCSet(MakerRun& run) {
  switch (run.row->set) {
    case MakerSet::Marvik:
      WriteMarvikSet(run);
      return true;
    case MakerSet::Irvel:
      WriteIrvelSet(run);
      return true;
    case MakerSet::QPX:
    case MakerSet::Yarven:
      // Both sets share one writer; the flag is true for Yarven and false for QPX.
      WriteQpxSet(run, QpxKind{run.row->set == MakerSet::Yarven});
      return true;
    case MakerSet::ZQX:
      WriteZqxSet(run);
      return true;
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

// A set without its own case is left unsent, with no error.
void SendFamilyCSet(MakerRun& run) {
  switch (run.row->set) {
    case MakerSet::Irvel:
      MailSetInOrder(run, {QStringLiteral("1.csv"), QStringLiteral("2.csv"), QStringLiteral("3.csv")});
      return;
    default:
      return;
  }
}

void InstallFamilyCSets() {
  // The static initializer runs once per process, so a repeated call does not install the pair
  // again.
  static const bool installed = [] {
    InstallMakerFamilySets({WriteFamilyCSet, SendFamilyCSet});
    return true;
  }();
  (void)installed;
}

}  // namespace lmw::maker
