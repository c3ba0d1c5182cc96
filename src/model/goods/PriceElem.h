#pragma once
// One goods item of a printed price list.
#include <QString>
#include <cstdint>

#include "store/records/RecordsPrices.h"

namespace lmw {

class TPriceElem {
 public:
  TListPrice Rec;
  QString StReplaceViro;  // replacement text of the price-list window

  static TPriceElem CreateNew(const TListPrice& NewRec, const QString& NewStReplaceViro);
  // Additional price Ind of the item; type 15 has no meaning here and gives 0.
  double DopCen(int32_t Ind) const;
};

}  // namespace lmw
