/*
 * Re-reads the general discount on every call; the black-list test locks itself.
 */
#include "docs/retail/ShopRules.h"

#include "docs/retail/SaleRules.h"

namespace lmw {

double ShopGeneralDiscount() {
  LoadSetSale();
  return saleState().SetSale;
}

bool ShopBlackListed(int32_t kod) { return IsKlInBlackList(kod, true); }

}  // namespace lmw
