#pragma once
// The sales dynamics window with expenses and incomes spread over the
// intervals.
#include <array>

#include "reports/sales/dynamics/ui/FormDinamSale.h"

namespace lmw::reports {

class TFormDinamSaleDopA : public TFormDinamSale {
  Q_OBJECT
 public:
  explicit TFormDinamSaleDopA(QWidget* parent = nullptr);
  void Work() override;
  void Calc();

  int RepRowCount = 0;
  std::array<double, 12> ItSumA{};
  QCheckBox *CBoxMinus01 = nullptr, *CBoxMinus02 = nullptr, *CBoxPlus01 = nullptr, *CBoxPlus02 = nullptr,
            *CBoxPlus03 = nullptr, *CBoxNulRows = nullptr;
  QLineEdit *EdMinus01 = nullptr, *EdMinus02 = nullptr, *EdPlus01 = nullptr, *EdPlus02 = nullptr,
            *EdPlus03 = nullptr;
  QPushButton* ButRef = nullptr;
};

}  // namespace lmw::reports
