#pragma once
// The transfer's traits for the per-kind template (docs/DocKind.h): its
// header, storage seam, autosave files, filter section and export, what its
// save and posting add to the shared flow, and the messages and records of
// its posting. Included by the files that instantiate the template's
// members.
#include "base/Globals.h"
#include "docs/kind/DocKindPost.h"
#include "docs/transfers/TransferStorage.h"
#include "docs/transfers/VNkl.h"
#include "model/journals/OperList.h"
#include "store/ExportBase.h"
#include "store/lock/PostingGuard.h"

namespace lmw {

struct VnkKind : DocKindDefaults, DocAutoSaveFiles<&FileTable::vz_a_tmp, &FileTable::vt_a_tmp> {
  using Header = Vdok_1;
  static Vdok_1& head(TVNkl& d) { return d.zv; }
  // One configuration checks the organisations of the two accounts, before
  // the save and after the checks of a posting.
  static void beforeSave(TVNkl& d) {
    if (globals().ConfigCode == QStringLiteral("Brosk")) d.ControlOrg();
  }
  static void afterChecks(TVNkl& d) { d.ControlOrgTov(); }
  // Both accounts must be open to the operator.
  static bool mayPost(TVNkl& d) {
    return operList().IsAccessKl(d.zv.hi(), true) && operList().IsAccessKl(d.zv.hp(), true);
  }
  static TransferStorage& storage() { return transferStorage(); }
  static bool read(int32_t nom, Vdok_1& z, std::vector<Prihod_2>& lines) { return transferStorage().Read(nom, z, lines); }
  static constexpr const char* kFilterSection = "VNK";
  static constexpr int32_t kDCode = 3, kHelpIndex = 89;
  static void exportToBase(const Vdok_1& z) { ExportVnkToBase(z); }

  // A transfer within one account is a revaluation, and said so.
  static void postedMessage(TVNkl& d, int kod) {
    if (d.IsRevaluation())
      ShowMessCode(kod == 1 ? 41 : 40);
    else
      ShowMessCode(kod == 1 ? 31 : 30);
  }
  static void afterPosting(TVNkl&) {}
  // The posting's messages and records.
  static constexpr int kMesNotPostable = 34, kMesChecksFailed = 35, kEventHeaderLost = 103;
  static constexpr TrigerKind kTriger = TrigerTransfer;
  static constexpr DocPostKind kSqlPostKind = DocPostKind::Vnk;
  static const StoreFile& headerFile() { return fileTable().vz_a; }
  static const StoreFile& linesFile() { return fileTable().vt_a; }
};

}  // namespace lmw
