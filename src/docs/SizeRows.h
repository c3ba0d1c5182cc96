#pragma once
// The print by sizes of the document editors: lines folded into rows of one
// goods item and price, with a quantity per size code, and the size codes
// that get a column.
#include <array>
#include <functional>
#include <vector>

#include "store/RecordsDocs.h"

namespace lmw {

struct TSizeRow {
  Prihod_2 tl;                  // the row's first line
  std::array<double, 201> K{};  // by size code; 0: a code outside 1..200
  double Kol() const;           // every size's quantity, the odd ones too
};

// Folds the lines in order of first appearance: a line joins the first row
// of its goods code that `samePrice` accepts.
std::vector<TSizeRow> FoldBySizes(const std::vector<Prihod_2>& lines,
                                  const std::function<bool(const Prihod_2& row, const Prihod_2& line)>& samePrice);
// The size codes 1..200 whose quantities do not sum to zero, ascending.
std::vector<int> UsedSizes(const std::vector<TSizeRow>& rows);

}  // namespace lmw
