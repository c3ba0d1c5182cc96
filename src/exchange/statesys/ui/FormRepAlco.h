#pragma once
// "Отчет по торговле алкоголем" on the report base.
#include "exchange/statesys/alco/TradeReport.h"
#include "reports/framework/ui/FormRepStandart.h"

class QCheckBox;
class QListWidget;

namespace lmw {

class TFormRepAlco : public reports::TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepAlco(QWidget* parent = nullptr);
  void Work() override;
  QListWidget *CLBoxP = nullptr, *CLBoxR = nullptr;  // receipt and sale document types
  QCheckBox* CBoxMedCen = nullptr;
  alco::TRepAlcoWork Core;
};

}  // namespace lmw
