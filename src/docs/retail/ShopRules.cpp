#include "docs/retail/ShopRules.h"

namespace lmw {

double ShopGeneralDiscount() { return 0; }
bool ShopBlackListed(int32_t) { return false; }

}  // namespace lmw
