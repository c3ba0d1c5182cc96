#pragma once
// "Статистика по дням и направлениям": per delivery day and direction the
// invoices, lines, weight and boxes planned and picked, with a total row.
#include <QColor>
#include <QString>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/exchange/ElemPath.h"

namespace lmw {

class TDayStat {
 public:
  TDateTime datb = 0, date = 0;  // date not included
  int32_t SelSh = -1;
  std::vector<TRecDayStat> Rows;  // by day, then direction; the total last

  // The week of a day: its Monday to the next.
  void SetWeek(TDateTime today);
  // False where the statistics cannot be read (the store's files).
  bool RunDayStat();
  static QString Header(int col);
  static int Width(int col);
  QString CellText(int col, size_t row) const;
  static QColor BackColor(int col);  // invalid: the window colour
};

}  // namespace lmw
