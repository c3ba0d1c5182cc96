#pragma once
// The cash-mode invoice written in packs and pieces side by side (variant
// 04, "Расходная накладная"): its own grid set-up and new header, the goods
// grid's texts and entry of packs, pieces and prices.
#include "docs/cash/NaklNal.h"

namespace lmw {

class TNaklNal04 : public TNaklNal {
 public:
  explicit TNaklNal04(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  // Replaces the whole set-up of the cash-mode invoice (no storekeeper list).
  void InitVideoParam() override;
  // Column 6 packs, 7 pieces, 8 price.
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  QString StGBazaAsString04(int ACol, int ARow) const;
  // "+" in the goods grid: name ↔ packs; -1 for the search.
  static int PlusKeyColumn04(int col);

 private:
  double defaultPrice(const TBzElem& e, bool byCode) const;
};

}  // namespace lmw
