#pragma once
// "История покупок": the accepted receipt lines of one goods item, newest
// first; a double click opens the receipt.
#include <vector>

#include "common/ui/FormFundament.h"
#include "docs/receipts/PrhHistory.h"

class QTableWidget;
class QAction;

namespace lmw {

class TFormHystoryPrh : public TFormFundament {
 public:
  explicit TFormHystoryPrh(QWidget* parent = nullptr);
  void Work(double nn);
  void Refresh();
  // Opens the receipt of the selected row (the receipt window's opener).
  void MenuVideoClick();
  QTableWidget* StGRep = nullptr;
  QAction* MenuMP = nullptr;
  std::vector<TRecHistoryPrh> Rows;
};

// Opens a receipt window on receipt number nom through the window registry.
void OpenReceipt(int32_t nom, QWidget* owner);

}  // namespace lmw
