#pragma once
// The consignment sales invoice ("Расходная накладная на реализацию"): the
// cash-mode invoice whose lines carry a showcase price, the retail price the
// consignee sells at, in the line's `sum`.
#include "docs/cash/NaklNal.h"

namespace lmw {

class TNaklNal02 : public TNaklNal {
 public:
  explicit TNaklNal02(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  void InitVideoParam() override;
  // Column 12 is the showcase price; the rest as the sales invoice takes it.
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  // The lines are rebuilt from the selection in goods-list order, and the
  // selection from the lines, showcase prices included.
  void BazaSheetExit() override;
  void BodySheetExit() override;

  // The markup dialog's choices: percent, base (0 purchase, 1 accounting,
  // 2 the selected price, 3 the showcase price) and rounding index. The
  // target is the selected price in column 8 or the showcase price in
  // column 12; any other column changes nothing.
  void MenuSaleOnlyClick02(int row, int col, double p, int base, int round);
  void MenuSaleAllClick02(int col, double p, int base, int round);

  QString StGBazaAsString02(int ACol, int ARow) const;
  QString StGBodyAsString02(int ACol, int ARow) const;

 private:
  void saleRow(TBzElem& e, bool showcase, double p, int base, int digits) const;
};

}  // namespace lmw
