#pragma once
// The last-movement mini report of a cash-mode invoice: per goods of its
// lines the last transfer into the invoice's shop from another shop, the
// first receipt and the rating of dat\rating.dat, kept in the print part's
// ListItems for the print forms.
#include <QString>
#include <functional>

#include "docs/invoices/InvoiceStorageParts.h"

namespace lmw {

class TNakl;

// The key of an item: shop name + "-" + the goods name without trailing
// blanks and underscores.
QString MiniRepKey(const QString& shop, const QString& goodsName);

// Progress in percent, optional.
using MiniRepProgress = std::function<void(int percent)>;
// The one of the current storage mode.
void MiniRep01(TNakl& nk, const MiniRepProgress& progress = {});

}  // namespace lmw
