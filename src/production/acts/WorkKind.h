#pragma once
// The act's traits for the per-kind template (docs/DocKind.h): its header,
// storage seam, autosave files, filter section and export, and the messages
// and records of its posting. Included by the files that instantiate the
// template's members.
#include "docs/kind/DocKindPost.h"
#include "production/acts/Work.h"
#include "production/acts/WorkStorage.h"
#include "store/ExportBase.h"
#include "store/lock/PostingGuard.h"

namespace lmw {

struct WorkKind : DocKindDefaults, DocAutoSaveFiles<&FileTable::wz_a_tmp, &FileTable::wt_a_tmp> {
  using Header = Work_1;
  static Work_1& head(TWork& d) { return d.zw; }
  static WorkStorage& storage() { return workStorage(); }
  static bool read(int32_t nom, Work_1& z, std::vector<Prihod_2>& lines) { return workStorage().Read(nom, z, lines); }
  static constexpr const char* kFilterSection = "WORK";
  static constexpr int32_t kDCode = 8, kHelpIndex = 91;
  static void exportToBase(const Work_1& z) { ExportWorkToBase(z); }

  static constexpr int kMesNotPostable = 84, kMesChecksFailed = 85, kEventHeaderLost = 105;
  static constexpr TrigerKind kTriger = TrigerWork;
  static const StoreFile& headerFile() { return fileTable().wz_a; }
  static const StoreFile& linesFile() { return fileTable().wt_a; }
  static void afterChecks(TWork&) {}
  static void postedMessage(TWork&, int kod) { ShowMessCode(kod == 1 ? 81 : 80); }
  static void afterPosting(TWork&) {}
};

}  // namespace lmw
