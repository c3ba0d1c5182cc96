#pragma once
// The stock change of an invoice by recipe: only its raw material lines
// leave the account (kod 1) or come back (kod 0); product lines move no
// stock.
namespace lmw {

class StockMover;
class TStGCollect;

// body holds the invoice's TNkElem lines; account is the header's h.
void MoveFoodStock(StockMover& m, int account, TStGCollect& body, int kod);

}  // namespace lmw
