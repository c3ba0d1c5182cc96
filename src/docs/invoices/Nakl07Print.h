#pragma once
// The text views of the variant invoices (fast wholesale 07 and the
// additional form 00): the firm of the configuration instead of the
// document's organisation, only the purchase, accounting and sale price
// columns, and each variant's own name column, totals and VAT lines.
#include <QStringList>

namespace lmw {

class TNakl;

struct TVariantTextLayout {
  bool additionalForm = false;  // false: variant 07; true: variant 00
};

// The lines of the view; the column switches are those of the print part.
QStringList VariantTextView(TNakl& nk, const TVariantTextLayout& layout);

}  // namespace lmw
