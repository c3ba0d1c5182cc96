#pragma once
// The revaluation act's traits for the per-kind template (docs/DocKind.h):
// its header, storage seam, autosave files, filter section and export, and
// the messages and records of its posting. Included by the files that
// instantiate the template's members.
#include "docs/kind/DocKindPost.h"
#include "docs/repr/RePr.h"
#include "docs/repr/RevaluationStorage.h"
#include "store/ExportBase.h"
#include "store/lock/PostingGuard.h"

namespace lmw {

struct RePrKind : DocKindDefaults, DocAutoSaveFiles<&FileTable::az_a_tmp, &FileTable::at_a_tmp> {
  using Header = Prihod_1;
  static Prihod_1& head(TRePr& d) { return d.za; }
  static RevaluationStorage& storage() { return revaluationStorage(); }
  static bool read(int32_t nom, Prihod_1& z, std::vector<Prihod_2>& lines) { return revaluationStorage().Read(nom, z, lines); }
  static constexpr const char* kFilterSection = "REPR";
  static constexpr int32_t kDCode = 4, kHelpIndex = 90;
  // A found act forgets the client last chosen.
  static void afterFind(TRePr& d) { d.kl = -1; }
  static void exportToBase(const Prihod_1& z) { ExportRePrToBase(z); }
  // An edited act keeps its fourth mark; the return mark goes.
  static void unmark(Prihod_1& z) {
    z.setF1(false);
    z.setF2(false);
    z.setF3(false);
    z.setFr(false);
  }

  // The posting's messages and records.
  static constexpr int kMesNotPostable = 44, kMesChecksFailed = 45, kEventHeaderLost = 104;
  static constexpr TrigerKind kTriger = TrigerRevaluation;
  static constexpr DocPostKind kSqlPostKind = DocPostKind::RePr;
  static const StoreFile& headerFile() { return fileTable().az_a; }
  static const StoreFile& linesFile() { return fileTable().at_a; }
  static void afterChecks(TRePr&) {}
  static void postedMessage(TRePr&, int kod) { ShowMessCode(kod == 1 ? 41 : 40); }
  // A posting also forgets the client last chosen.
  static void afterPosting(TRePr& d) { d.kl = -1; }
};

}  // namespace lmw
