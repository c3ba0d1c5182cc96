#pragma once
// The sales dynamics with up to two expenses and three incomes of the
// period spread evenly over its intervals: six columns after the
// dynamics' own, and a totals row. QtCore.
#include <QString>
#include <array>

#include "reports/framework/RepGrid.h"

namespace lmw::reports {

struct DopAmounts {
  // E1, E2, I1, I2, I3 as typed; unreadable texts are emptied by Calc.
  std::array<QString, 5> text;
  std::array<bool, 5> on{};
  bool skipEmpty = false;  // "Пропускать пустые строки"
};

// Widens the dynamics grid to 12 columns and adds the totals row; gives the
// number of interval rows.
int AddDopAColumns(RepGrid& g);
// Columns 6 to 11 and the totals row from the grid's columns 2 to 4 and the
// amounts; the totals of the 12 columns are returned (0, 1 and 5 stay 0).
std::array<double, 12> CalcDopA(RepGrid& g, int RepRowCount, DopAmounts& a);
// A grid cell as a number: blanks and thousands separators ignored, 0
// when unreadable.
double GridNumber(const QString& cell);

}  // namespace lmw::reports
