#pragma once
// "Отчет о наличии сырья": the plan of finished products typed into a
// grid, expanded by the norms into the raw materials against the stock.
#include "production/recipes/RepZFood.h"
#include "reports/framework/ui/FormRepStandart.h"

namespace lmw {

class TFormRepZFood : public reports::TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepZFood(QWidget* parent = nullptr);
  void Work() override;
  QWidget* SheetPlan = nullptr;
  TStGGrid* StGPlan = nullptr;
  QMenu* PMenuGrid = nullptr;
  QAction* MenuSort = nullptr;
  std::vector<TRawNeed> Rows;
  // A planned quantity typed into row `row`; false (the former kept) when
  // it is no number.
  bool InPlanGrid(int row, const QString& text);
  void MenuSortClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool working_ = false;
};

}  // namespace lmw
