#pragma once
// The field force at a glance: one row per representative with a handheld
// (names holding "*" left out) for the chosen day and its month, the typed
// month plans, and the month of GPS fixes by day.
#include <QString>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/handhelds/routes/RouteBook.h"
#include "model/reports/sales/ElemMonTP.h"

namespace lmw::reps {

// Monday-to-Friday days of the month, and of its first days up to `upTo`.
int WorkDays(TDateTime monthDay);
int WorkDaysUpTo(TDateTime monthDay, TDateTime upTo);

class RepMonitor {
 public:
  std::vector<TElemMonTP> Rows;  // in the representatives' order
  TDateTime Day = 0;
  // The rows of the representatives shown in the monitor; each is
  // registered in the list of representatives.
  void Make(const std::vector<FieldRep>& reps);
  void Load(TDateTime day, TDateTime today);
  // Column 10 (month plan, code 3) or 14 (markup plan, code 4).
  bool Type(int row, int col, const QString& text);
  static QString Cell(const TElemMonTP& e, int col);
  static Rgb Colour(const TElemMonTP& e, int col);
  // The GPS month: counts by day of the picked month.
  void LoadMonth(TDateTime anyDay);
  TDateTime MonthShown = 0;
};

}  // namespace lmw::reps
