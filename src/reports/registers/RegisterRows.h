#pragma once
// What the registers share of their rows: the order most of them use
// (packed date, then number, ascending; rows equal in both keep their
// reading order) and the progress window of a run.
#include <algorithm>
#include <functional>
#include <vector>

#include "model/RecReport.h"

namespace lmw::reports {

inline bool RowBeforeByDateAndNumber(const TRecReport& a, const TRecReport& b) {
  return a.dt != b.dt ? a.dt < b.dt : a.n < b.n;
}

inline void SortByDateAndNumber(std::vector<TRecReport>& rows) {
  std::stable_sort(rows.begin(), rows.end(), RowBeforeByDateAndNumber);
}

// Hides a run's progress window on every way out of it.
struct ProgressHide {
  std::function<void(int, int)>& p;
  ~ProgressHide() {
    if (p) p(0, -1);
  }
};

}  // namespace lmw::reports
