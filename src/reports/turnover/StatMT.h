#pragma once
// Statistics of goods movements: per day of a period the quantity that came
// into and went out of one account (or the whole store) and the stock after
// the day, summed over all goods; optionally the stock times a multiplier.
// Reads the data folder. QtCore.
#include <QString>
#include <map>
#include <vector>

#include "model/reports/stock/MoveRows.h"

namespace lmw::reports {

class TRepStatMTRun {
 public:
  double M = -1;  // the multiplier; no column unless above 0
  QString ComponentName = QStringLiteral("FormRepStatMT");
  QString PrintFN;
  std::vector<TStatElem> StGRep;

  // M from the edit's text: -1 for a text that is no number.
  static double ReadMult(const QString& text);
  void Work();
  TStatElem& FindDayElem(TDateTime d);
  void Print(double ost);

 private:
  std::map<TDateTime, size_t> days_;
  int32_t acc_ = -1, kl_ = -1;
};

}  // namespace lmw::reports
