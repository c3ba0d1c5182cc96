#pragma once
// The chessboards of goods groups: what each buyer (or each buyer group)
// bought of each goods group in a period, on the goods-by-buyer
// chessboard's layout, conditions, readers and printing. QtCore.
#include "reports/sales/cubes/GridTP.h"

namespace lmw::reports {

class TGridTPG : public TGridTP {
 public:
  // By buyer group instead of by buyer.
  explicit TGridTPG(bool byGroup = false) : ByGroup(byGroup) { SqlProgressMark = byGroup ? 53 : 52; }
  const bool ByGroup;
  // A line into the cell of its row key and goods group.
  void AddLine(int32_t kod, const Prihod_2& t) override;
};

}  // namespace lmw::reports
