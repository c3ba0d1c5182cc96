#pragma once
// "Анализ продаж": the universal sales pivot.
#include "reports/analytics/misc/SaleUniver.h"
#include "reports/framework/ui/FormRepStandart.h"

class QComboBox;
class QListWidget;

namespace lmw::reports {

class TFormRepSaleUniver : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepSaleUniver(QWidget* parent = nullptr);
  void Work() override;
  void SetFlagL3() override;
  void ButtonWorkClickUniver();
  // The exports; each answers the workbook written (empty when nothing was).
  QString MenuExpotExcelWithZagClick();
  QString MenuExpotExcelWithGrClick();
  static void FillDimCombo(QComboBox* box);

  QListWidget *CLBoxGr = nullptr, *CLBoxFields = nullptr;
  std::array<QComboBox*, 5> ComBoxG{};  // ComBoxG1..ComBoxG5
  TRepSaleUniver Core;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw::reports
