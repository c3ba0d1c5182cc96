/*
 * Reads, writes and creates the recipe price list through the shared sale file helpers, and builds
 * or looks up its rows in memory.
 */
#include "production/recipes/FoodList.h"

#include "docs/retail/SaleFiles.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

std::vector<TFoodList> ReadFoodList() { return ReadSaleFile<TFoodList>(fileTable().foodlist); }

void WriteFoodList(const std::vector<TFoodList>& recs) { WriteSaleFile(fileTable().foodlist, recs); }

void EnsureFoodList() { EnsureSaleFile(fileTable().foodlist); }

TFoodList NewFoodListRow(const Baz& b) {
  TFoodList r;
  r.setNN(b.model());
  r.setName(b.name().left(80));
  r.setCen1(b.p_c());
  r.setCen2(0);
  r.setCen3(0);
  r.setGr(1);
  r.setNom(0);
  return r;
}

double FoodPrice(const std::vector<TFoodList>& recs, double code) {
  // Codes are compared exactly, so 12.5 is not found under 12. A listed price of 0 looks the same
  // as a missing code.
  for (const TFoodList& r : recs)
    if (r.NN() == code) return r.Cen1();
  return 0;
}

}  // namespace lmw
