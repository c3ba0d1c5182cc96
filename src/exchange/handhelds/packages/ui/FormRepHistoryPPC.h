#pragma once
// "История продаж для КПК" as a report: the history of the chosen client
// group into this workplace's handheld folder and a short text report.
#include "exchange/handhelds/packages/HistoryPPC.h"
#include "reports/framework/ui/FormRepStandart.h"

namespace lmw::reps {

class TFormRepHistoryPPC : public reports::TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepHistoryPPC(QWidget* parent = nullptr);
  TRepHistoryPPC Core;
  void Work() override;
};

}  // namespace lmw::reps
