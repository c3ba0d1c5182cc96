#pragma once
// Where the invoices by recipe are kept: the data folder's "nz_food.dat"
// (Naklad_1 headers) and "nt_food.dat" (their runs of lines, each led by
// the marker line). foodStorage() picks the side from the configuration;
// the database keeps none: its side answers Available() false, reads
// nothing and refuses every write with message 300.
#include <cstdint>
#include <vector>

#include "docs/kind/DocKindStorage.h"

namespace lmw {

struct Naklad_1;
struct Prihod_2;
class TNklFood;

class FoodStorage : public DocKindStorage {
 public:
  virtual bool Available() const = 0;
  // The header and lines of number nom under the read lock; false when
  // there is none (a superseded number included).
  virtual bool Read(int32_t nom, Naklad_1& z, std::vector<Prihod_2>& lines) = 0;
  // Appends the invoice to both files (the caller holds the write lock):
  // bp and ep are set, the operator and the time stamped. False (and 300)
  // where the invoices are not kept.
  virtual bool Write(Naklad_1& z, std::vector<Prihod_2> lines) = 0;

  // ---- The editor's save flow ----
  // Writes the editor's invoice as a new one.
  virtual void Write(TNklFood& d) = 0;
  // Replaces the stored invoice (at record pos) by the editor's.
  virtual void Rewrite(TNklFood& d, int32_t pos) = 0;
  // Writes under another number: the next (next) or the smallest free one.
  virtual void WriteUnderOther(TNklFood& d, bool next) = 0;
  // Writes off (kod 1) or brings back (kod 0) the raw materials.
  virtual void Post(TNklFood& d, int kod) = 0;
};

FoodStorage& foodStorage();

}  // namespace lmw
