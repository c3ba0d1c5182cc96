/*
 * Connects this family's report writers to the manufacturer reports' engine. InstallFamilyCSets()
 * registers two functions that both choose by run.row->set, so run.row must be set before either
 * is called: one writes the files, the other mails them where the set calls for it.
 */
#include "exchange/makers/familyc/FamilyCSets.h"

#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "exchange/makers/familyb/NeonSet.h"
#include "exchange/makers/familyc/MarvikSet.h"
#include "exchange/makers/familyc/principals/QpxSet.h"
#include "exchange/makers/familyc/principals/ZqxSet.h"
#include "exchange/makers/familyc/K2Set.h"
#include "exchange/makers/familyc/StoreSaleSets.h"
#include "exchange/makers/familyc/TessorSet.h"

namespace lmw::maker {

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
      // A row of this family's own table can end here too: TFormRepSaleYa2023 has the set SixFile,
      // which has no case above.
      return false;
  }
}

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
  // A function's static is initialized once, so later calls register nothing more.
  static const bool installed = [] {
    InstallMakerFamilySets({WriteFamilyCSet, SendFamilyCSet});
    return true;
  }();
  (void)installed;
}

}  // namespace lmw::maker
