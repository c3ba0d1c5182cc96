#pragma once
// "Статистика по экспедиторам": the report window of the forwarders' and
// pickers' invoices, lines, boxes and sale sums.
#include <vector>

#include "logistics/RepCarStat.h"
#include "reports/framework/ui/FormRepStandart.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lmw {

class TFormRepCarStat : public reports::TFormRepStandart {
 public:
  explicit TFormRepCarStat(QWidget* parent = nullptr);
  void Work() override;
  QComboBox* ComBoxKind;  // "Вид отчета"
  QLineEdit* EdNorm;      // "Норма расходов"
  QCheckBox* CBoxVnk;     // "включать в отчет внутренние накладные" (Varnet)
  std::vector<TRecCarStat> Rows;
};

}  // namespace lmw
