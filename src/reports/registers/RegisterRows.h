#pragma once
// What the registers share of their rows: the order most of them use
// (packed date, then number, ascending; rows equal in both keep their
// reading order) and the progress window of a run.
#include <algorithm>
#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "model/reports/RecReport.h"

namespace lmw::reports {

// A row's date, number and the two parties: ik (the giving side) and pk
// (the receiving side) with their names cut to 55.
void FillRowHead(TRecReport& r, int d, int m, int g, int32_t n, int32_t ik, int32_t pk);

// Writes a register's text through the shared report file (body writes its
// lines), closing it on every way out, and gives the file's lines back.
QStringList WriteReportText(const QString& path, const std::function<void()>& body);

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
