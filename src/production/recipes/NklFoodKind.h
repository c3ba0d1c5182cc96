#pragma once
// The recipe invoice's traits for the per-kind template (docs/DocKind.h):
// its header, storage seam, and the messages and records of its posting.
// It keeps no autosave copy (the editor's autosave members do nothing) and
// exports nothing. Included by the files that instantiate the members.
#include "docs/kind/DocKindPost.h"
#include "production/recipes/FoodStorage.h"
#include "production/recipes/NklFood.h"
#include "store/lock/PostingGuard.h"

namespace lmw {

struct NklFoodKind : DocKindDefaults, DocAutoSaveFiles<&FileTable::nz_a_tmp, &FileTable::nt_a_tmp> {
  using Header = Naklad_1;
  static Naklad_1& head(TNklFood& d) { return d.zn; }
  static FoodStorage& storage() { return foodStorage(); }
  static bool read(int32_t nom, Naklad_1& z, std::vector<Prihod_2>& lines) { return foodStorage().Read(nom, z, lines); }
  // Never written (the editor's autosave members are empty); named apart
  // from the sales invoice's copy all the same.
  static constexpr const char* kPerWindowHeader = "nkfood_z";
  static constexpr const char* kPerWindowLines = "nkfood_t";
  static constexpr const char* kFilterSection = "NKLFOOD";
  static constexpr int32_t kDCode = 9;
  static void exportToBase(const Naklad_1&) {}

  static constexpr int kMesNotPostable = 24, kMesChecksFailed = 25, kEventHeaderLost = 109;
  static constexpr TrigerKind kTriger = TrigerCatering;
  static const StoreFile& headerFile() { return fileTable().nz_food; }
  static const StoreFile& linesFile() { return fileTable().nt_food; }
  static void afterChecks(TNklFood&) {}
  static void postedMessage(TNklFood&, int kod) { ShowMessCode(kod == 1 ? 21 : 20); }
  static void afterPosting(TNklFood&) {}
};

}  // namespace lmw
