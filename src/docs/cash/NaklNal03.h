#pragma once
// The cash-mode invoice in a currency (variant 03, "Расходная накладная
// (валютная)"): prices also shown and entered in roubles through the
// invoice's rate.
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
QString NalBodyLineText(const Prihod_2& t, int ACol, int ARow);

}  // namespace lmw
