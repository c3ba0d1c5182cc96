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
  QString CellText(int col, size_t row) const;
  QColor BackColor(int col, size_t row) const;  // invalid: the window colour
};

}  // namespace lmw
