#pragma once
// The archive journal's list: the sheets of a period under the filters,
// their cells, colours and totals.
#include <QColor>
#include <QString>
#include <array>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/journals/RecordsJournal.h"

namespace lmw {

struct MagPathFilter {
  TDateTime from = 0, to = 0;  // whole days, to excluded
  int32_t car = -1, team = -1, carType = -1;  // -1 all
  QString carNum;                             // trimmed, empty: all
  QString trends;                             // ";a;b;", empty: all
  std::array<bool, 5> geozones{false, true, true, true, true};  // 1..4
  std::array<bool, 7> weekdays{true, true, true, true, true, true, true};  // Monday first
};

class TMagPath {
 public:
  int32_t SelFCode = 0;
  MagPathFilter Filter;
  // Thresholds per geozone 1..3 (T1, T2, T3) and the non-logistic share.
  double Proc[3][3] = {{2.5, 3.5, 5}, {2.5, 3.5, 5}, {2.5, 3.5, 5}};
  double ProcNR = 0;
  std::vector<TRecPath> Rows;

  void Load();
  bool Passes(const TRecPath& r) const;
  static QString Header(int col);
  QString CellText(int col, size_t row) const;
  // The cost-share colour (only while "цвет" is ticked); invalid: the
  // window's own.
  QColor BackColor(size_t row) const;
  // "Средний процент затрат …" and the three cost lines.
  QStringList TotalTexts() const;
  // The sum of a money or measure column over the listed sheets (0 for the
  // others).
  double ColumnSum(int col) const;
  // The invoices of the sheet, or of all listed sheets: ";n;m;".
  QString InvoiceText(int row, bool all) const;
};

}  // namespace lmw
