#pragma once
// What the till asks of the discount rules and the client lists.
#include <cstdint>

namespace lmw {

// The general discount of the shop, percent (0 for none).
double ShopGeneralDiscount();
// The client is on the black list (read under the store's read lock).
bool ShopBlackListed(int32_t kod);

}  // namespace lmw
