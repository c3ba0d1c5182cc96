#pragma once
// The cash-mode invoice in a currency (variant 03, "Расходная накладная
// (валютная)"): prices also shown and entered in roubles through the
// invoice's rate.
#include <functional>

#include "docs/cash/NaklNal.h"

namespace lmw {

class TNaklNal03 : public TNaklNal {
 public:
  explicit TNaklNal03(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  void InitVideoParam() override;
  // Column 12 is the price in roubles; the other columns as the cash-mode
  // invoice takes them.
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  QString StGBazaAsString03(int ACol, int ARow) const;
  QString StGBodyAsString03(int ACol, int ARow) const;
};

// Where the cursor goes when it enters a column while the container columns
// are hidden (VideoBox off); the same column when nothing changes. Shared by
// the currency and the consignment invoices.
int NalBazaColumnRedirect(int col);
int NalBodyColumnRedirect(int col);
// Columns 0 to 7 of the lines grid of both: number, name, quantity, price,
// sum and containers.
QString NalBodyLineText(const TNaklNal& nk, int ACol, int ARow);
// The goods grid's editable columns of both: under BlockRC no price column.
std::vector<int> NalPriceEditColumns();
// Entry into their goods grid: column 12 is a price that set stores (when
// the operator may type prices and the text is a number); every other
// column goes to the cash-mode invoice. Goods numbered 200 or below take
// nothing.
void NalPriceInBzGrid(TNaklNal& nk, int ACol, int ARow, const QString& text,
                      const std::function<void(TBzElem&, double)>& set);

}  // namespace lmw
