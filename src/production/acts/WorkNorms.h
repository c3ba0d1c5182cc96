#pragma once
// The readers of production norms, one rule each, for every document that
// applies a norm. A norm is a Work_1 header of the norms' file with its run
// of lines (the raw materials per unit of its product, tl); a header whose
// number is not above 0 is deleted. Record 0 is read like any other. The
// callers hold the store's read lock.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/docs/ZagNkl.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

// A norm as read: its header record, the header and its lines.
struct TNormRead {
  int32_t Pos = -1;
  Work_1 Head;
  std::vector<Prihod_2> Lines;
};

// The picker's list: active norms (n > 0, f3) of the product code or of
// none (-1), in number order; of two headers with one number the first read.
// progress(record, count) is told each header read.
std::vector<TZagNorm> NormsForProduct(double nn, const std::function<void(int, int)>& progress = {});
// The lines of the norm at record pos when its number is nom (> 0); none
// when the header there is another.
std::vector<Prihod_2> NormLinesAt(int32_t pos, int32_t nom);
// The newest (last written) saved and active norm of a product code.
std::optional<TNormRead> NewestActiveNorm(int64_t code);
// The newest saved norm of a product code, active or not.
std::optional<TNormRead> NewestSavedNorm(int64_t code);
// f(norm) for every saved norm (n >= 1, f2), in file order.
void ForEverySavedNorm(const std::function<void(const TNormRead&)>& f);

}  // namespace lmw
