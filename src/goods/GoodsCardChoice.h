#pragma once
// Which goods card a caller shows, and the one entry every caller uses.
//
// A caller fills the program-wide buffer RecPos() (RecPos.h), calls
// ShowGoodsCard and, when it returns 1, reads the buffer back and builds or
// updates its goods element (appending 120 "_" to the name of a new one).
//
// The rule: when none of the modification settings below holds, the base card
// is shown. Otherwise every card whose setting holds is shown in this order,
// all on the same buffer, and the result of the last one counts:
//   1 UseDopNal    receipt tax rates       6 UseVarCen    ST02
//   2 UseOptCen    accounting prices 1..4  7 VideoAddCen  ST03
//   3 UseFastOpt   wholesale form          8 UseUkrPr     ST05
//   4 DivSC        goods divided by size   9 UseComplect  ST06
//   5 UseMaxSale   ST01                   10 configuration code "Kolvet": ST07
// The production editor applies the rule without condition 10.
#include <functional>
#include <vector>

namespace lmw::goods {

enum class GoodsCardKind { NewPos, DopNal, DopCen, FO, SC, ST01, ST02, ST03, ST05, ST06, ST07 };

enum class GoodsCardCaller {
  Document,    // document editors and the goods attribute editor
  Production,  // the production editor: without the "Kolvet" card
};

// The cards the rule shows for the current settings, in order.
std::vector<GoodsCardKind> GoodsCardSequence(GoodsCardCaller caller = GoodsCardCaller::Document);

// Shows the cards of the rule on RecPos(); withKol false disables the
// quantity (goods edited in the catalogue rather than picked into a document
// line). Returns 1 when the card that counts was accepted, 2 otherwise (also
// when no card windows are installed).
int ShowGoodsCard(bool withKol, GoodsCardCaller caller = GoodsCardCaller::Document);
// In-place line editing of the receipt and transfer editors: always the ST02
// card without quantity.
int ShowGoodsCardInPlace();

// Shows one card modally and gives its result (1 or 2); installed by the
// card windows (goods/ui/GoodsCardWindows.h) at start-up. Tests may install
// their own.
using GoodsCardShower = std::function<int(GoodsCardKind kind, bool withKol)>;
void SetGoodsCardShower(GoodsCardShower shower);

}  // namespace lmw::goods
