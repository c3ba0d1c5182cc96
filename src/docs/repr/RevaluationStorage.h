#pragma once
// Where revaluation acts are kept: in the store's files or in the database.
// The editor, the journal and the windows ask this seam;
// revaluationStorage() picks the side from the configuration. Where the two
// sides do different things (the save's rewrite, posting), both stand here
// side by side.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "docs/kind/DocKindStorage.h"

namespace lmw {

struct Prihod_1;
struct Prihod_2;
class TRePr;
class TMagRePr;

class RevaluationStorage : public DocKindStorage {
 public:
  // ---- One act ----
  // The header and lines of number nom; false when there is none.
  virtual bool Read(int32_t nom, Prihod_1& z, std::vector<Prihod_2>& lines) = 0;
  // Writes the editor's act as a new one.
  virtual void Write(TRePr& d) = 0;
  // Replaces the stored act (at record pos) by the editor's.
  virtual void Rewrite(TRePr& d, int32_t pos) = 0;
  // Writes under another number: the next (next) or the smallest free one.
  virtual void WriteUnderOther(TRePr& d, bool next) = 0;
  // Posts (kod 1) or cancels (kod 0).
  virtual void Post(TRePr& d, int kod) = 0;

  // ---- The journal ----
  // Each stored act of [datb, date): its header, file record and sum of
  // purchase prices (sums: asked for). False when the read failed.
  virtual bool ForEachJournalRow(TDateTime datb, TDateTime date, bool sums,
                                 const std::function<void(const Prihod_1&, int32_t, double)>& add,
                                 const std::function<void(int)>& progress) = 0;
  virtual void SaveJournal(TMagRePr& j) = 0;
};

RevaluationStorage& revaluationStorage();

}  // namespace lmw
