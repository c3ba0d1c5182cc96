#pragma once
// The goods-card buffer: the one goods position the goods cards edit. A caller
// fills it (InitNewPos for a new item, BzElemToNewPos for an existing one),
// shows a card (GoodsCardChoice.h) and reads it back when the card returns 1.
// It also holds the operator's recalculation percents, kept for the whole run
// and never stored.
#include <array>
#include <cstdint>

#include "model/goods/BzElem.h"

namespace lmw::goods {

// The program-wide buffer.
TRecPos& RecPos();

// Every field at its value for a new goods item: a name of one blank, the
// default country, VAT and sales tax rates of the workstation, minimum batch
// 1, group 1, section 10 under UseOptCen (else 1), no sale-by date. The
// deposit price, the certificate date and the volume start at 0 and the
// empty date too, so a new item never inherits them from the previous card.
void InitNewPos();
// The buffer from a goods element: its goods record, its selected quantity
// and containers; name51 cut to 20 characters and name61, name62 to 30.
void BzElemToNewPos(const TBzElem& e);

// The recalculation choices of the goods cards.
struct TCardRecalc {
  double ProcUC = 25;  // accounting price over the purchase price, percent
  double ProcZC = 0;   // applied to the purchase price
  double ProcDop1 = 0, ProcDop2 = 0, ProcDop3 = 0;  // additional prices 2..4 over the accounting price
  int32_t RInd = 2;  // decimals of a price computed from ProcUC, -2..2
  // The extra-prices card: purchase price for accounting over the purchase
  // price, and accounting prices 1..4 over the purchase price with their decimals.
  double ProcBuh = 0;
  std::array<double, 4> ProcOpt{};
  std::array<int32_t, 4> RIndOpt{2, 2, 2, 2};
};
TCardRecalc& CardRecalc();

// The buffer and the recalculation choices as at program start (tests).
void ResetGoodsCardState();

}  // namespace lmw::goods
