#pragma once
// The inflation meter: for every goods item sold in both the starting and
// the ending month, the change of its average cost price per unit; the
// plain and the turnover-weighted average over the span and per month, the
// weighted one also with three outlier filters. From the data folder's
// files only. QtCore.
#include <QDate>
#include <QStringList>
#include <functional>

#include "common/text/TextKeyMap.h"

namespace lmw::reports {

struct TRecMeraInf {
  double Count1 = 0, Sum1 = 0, Count2 = 0, Sum2 = 0, KInf = 0, K = 0;
};

class TMeraInflation {
 public:
  QDate DTPBegin, DTPEnd;  // only their months count
  QStringList MemoInf;     // the text the window shows
  // The progress (position, count, stage, stages); empty: none shown.
  std::function<void(int, int, int, int)> progress;
  TextKeyMap<TRecMeraInf> List;  // by the goods code's text

  // The whole measurement (false: refused in this storage mode).
  bool MeasureInflation();
  // The pass over the invoices under the read lock (the storage's file side).
  void ReadStore();
  // "### ##0.00" and "%": two decimals, thousands apart by a blank.
  static QString Percent(double x);
};

}  // namespace lmw::reports
