#pragma once
// The row order most registers share: packed date, then number, ascending;
// rows equal in both keep their reading order.
#include <algorithm>
#include <vector>

#include "model/RecReport.h"

namespace lmw::reports {

inline bool RowBeforeByDateAndNumber(const TRecReport& a, const TRecReport& b) {
  return a.dt != b.dt ? a.dt < b.dt : a.n < b.n;
}

inline void SortByDateAndNumber(std::vector<TRecReport>& rows) {
  std::stable_sort(rows.begin(), rows.end(), RowBeforeByDateAndNumber);
}

}  // namespace lmw::reports
