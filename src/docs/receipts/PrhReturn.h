#pragma once
// Returns of goods to their supplier: receipts whose lines carry negative
// quantities, chosen from the batches in stock of the header's account.
#include "docs/receipts/PrhVariant.h"

namespace lmw {

class TPrh08 : public TPrh07 {
 public:
  using TPrh07::TPrh07;
  void GetLoadParam() override;
  void ZagSheetExit() override;
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  QString StGBazaAsString(int ACol, int ARow) const override;
  void PrintToPrinter() override;
  // "Выбрать все в текущей строке": the batch's whole stock back.
  void MenuSelectStClick(int row);

 private:
  void moveToPrice(TBzElem& e, double zc, double pc, double cbut);
};

}  // namespace lmw
