#pragma once
// The additional price of a goods card, document line or price-list row by
// price type: 1..7 the first set, 101..107 the second set, 15 the accounting
// price lowered by the percentage kept in price 3. Under the price-rule
// options prices 4..6 hold the rules of prices 1..3: 0 a fixed price, 1 a
// markup on the purchase price, 2 a markup on the accounting price.
#include <cmath>
#include <cstdint>

#include "base/Globals.h"
#include "base/Rounding.h"

namespace lmw {

// What price type 15 gives for each kind of holder.
enum class DopCen15 { Always, IfMaxSale, Never };

// The rule of price Ind (1..3) when the rule options are on; -1 otherwise.
inline int DopCenRule(double ruleValue) { return static_cast<int>(std::nearbyint(ruleValue)); }
inline bool DopCenRulesOn() { return globals().FlagUseVarCen || globals().FlagUseUkrPr; }

// R has snac(i) and snac2(i) for i in 1..7.
template <class R>
double DopCenOf(const R& r, int32_t Ind, double purchase, double accounting, DopCen15 mode15) {
  const int32_t dig = globals().DigCen;
  if (Ind >= 1 && Ind <= 7) {
    if (DopCenRulesOn() && Ind <= 3) {
      switch (DopCenRule(r.snac(Ind + 3))) {
        case 0: return r.snac(Ind);
        case 1: return RoundDig(dig, (r.snac(Ind) + 100) * purchase / 100);
        case 2: return RoundDig(dig, (r.snac(Ind) + 100) * accounting / 100);
        default: return 0;
      }
    }
    return r.snac(Ind);
  }
  if (Ind >= 101 && Ind <= 107) return r.snac2(Ind - 100);
  if (Ind == 15) {
    const bool on = mode15 == DopCen15::Always || (mode15 == DopCen15::IfMaxSale && globals().FlagUseMaxSale);
    if (on) return RoundDig(dig, accounting * (100 - r.snac(3)) / 100);
  }
  return 0;
}

}  // namespace lmw
