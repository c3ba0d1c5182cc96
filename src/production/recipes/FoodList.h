#pragma once
// The finished products sold by recipe, with their selling prices: the
// data folder's "\dat\foodlist.dat" (the list's only store in both
// storage modes), in the editor's order.
#include <vector>

#include "store/records/RecordsPrices.h"

namespace lmw {

struct Baz;

// Every record in file order; a missing file is created empty first.
std::vector<TFoodList> ReadFoodList();
// The whole file replaced by these records, written under a temporary name
// first so a failed save leaves the old list.
void WriteFoodList(const std::vector<TFoodList>& recs);
// Creates the file empty when it is missing.
void EnsureFoodList();
// A new row for a goods item: its code, name (80 characters at most) and
// accounting price; group 1.
TFoodList NewFoodListRow(const Baz& b);
// The price of the first record of that code; 0 when there is none.
double FoodPrice(const std::vector<TFoodList>& recs, double code);

}  // namespace lmw
