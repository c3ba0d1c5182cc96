#pragma once
// The quick information strip's list: every goods batch with stock on the
// workstation's account (and, on request, one zero batch of each code that
// has none), its order, the total stock of a code, and the last five sales
// of each goods item to one buyer.
#include <vector>

#include "model/goods/BzElem.h"

namespace lmw::goods {

// File mode: from the last card down to 1, codes above 1000, kl the stock on
// account sh and h the second value of its stock record; with zeros, a
// second pass adds zero batches of codes not listed yet. SQL mode: the data
// module's batches with their stock on the account.
std::vector<TBzElem> LoadFastInfo(int sh, bool withZeros);

// The order: the name (with UseCode the group first), with UseSortGrup the
// group's number before it; equal keys by receipt date, then priority. Never
// 0, so equal items are all kept.
int FastInfoCompare(const TBzElem& a, const TBzElem& b);
void FastInfoSort(std::vector<TBzElem>& items);

// ItKol of every item := the stock of its code over all items.
void ApplyTotalKol(std::vector<TBzElem*>& items);

// Keeps the five newest sales, newest first; a sale dated like a stored one
// goes after it; an older one than all five is ignored.
void InsertSaleInfo(TBzElem& e, TDateTime date, double kol, double cen);
// The sales invoices of the buyer (posted, numbered) into the items' last
// sales (cleared first). File mode.
void ShowLastSales(std::vector<TBzElem*>& items, int buyer);

}  // namespace lmw::goods
