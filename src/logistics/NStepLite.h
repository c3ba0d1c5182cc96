#pragma once
// The simplified journal of sales invoice processing: fifteen columns, the
// forwarder, picking and delivery steps, the delivery date and the box
// count edited in the grid.
#include <QColor>
#include <QStringList>

#include "logistics/NStep.h"

namespace lmw {

class TNStepLite : public TNStep {
 public:
  TNStepLite() { SetColNum(); }
  void SetColNum() override;

  static QStringList Headers();
  static const int* Widths();
  static bool Editable(int col) { return col == 2 || col == 13; }
  QString CellText(int col, size_t row) const;
  QColor BackColor(int col, size_t row) const;  // invalid: the window colour

  // A step item with code c on the current column.
  void StepCommand(size_t row, int col, int code, TDateTime now);
  // The in-grid edit of column 2 (a date) or 13 (a number).
  void InGrid(size_t row, int col, const QString& text);
};

}  // namespace lmw
