/*
 * Makes a price-list item from its record and a replacement text cut to 255 characters, and leaves
 * its additional prices to DopCenOf.
 */
#include "model/goods/PriceElem.h"

#include "model/goods/DopCen.h"

namespace lmw {

TPriceElem TPriceElem::CreateNew(const TListPrice& NewRec, const QString& NewStReplaceViro) {
  TPriceElem e;
  e.Rec = NewRec;
  e.StReplaceViro = NewStReplaceViro.left(255);
  return e;
}

// z_c is the base of markup rule 1 and p_c of rule 2, so their order matters.
double TPriceElem::DopCen(int32_t Ind) const { return DopCenOf(Rec, Ind, Rec.z_c(), Rec.p_c(), DopCen15::Never); }

}  // namespace lmw
