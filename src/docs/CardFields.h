#pragma once
// What the goods card writes back into a goods position of a document's
// goods list when the operator edits it.
namespace lmw {

struct Baz;
class TBzElem;
struct TRecPos;

// The descriptive fields both document editors take from the card: names,
// texts, group, markups, packs, taxes and flags (each editor adds its own).
void WriteCardDescription(Baz& c, const TRecPos& r);
// The card buffer of a copy: a new goods item without a number, quantity,
// identity or codes of its own.
void ClearCardForCopy(TRecPos& r);
// The card the settings choose, on the card buffer; accepted only with a
// quantity or a container count, and then the name padded to its width.
bool ShowDocGoodsCard();
// The same card for a new goods item: 0 cancelled, 1 saved with a quantity
// or a container count, 2 saved without (the name padded in both).
int ShowNewDocGoodsCard();
// A new goods item saved without a quantity is no line of the document, so
// it is stored among the goods cards at once, as the goods list stores
// one, and stays in the document's goods list unchosen.
void KeepNewCardWithoutQuantity(TBzElem& e);

}  // namespace lmw
