#pragma once
// Purchase information of a cash-mode invoice's lines: for each line the
// latest posted receipt, not later than the invoice, that brought the same
// goods at the same purchase price; written as "zakup.txt".
#include <QString>
#include <vector>

#include "model/reports/sales/RecSelectSale.h"

namespace lmw {

class TNakl;

// One row per line with the receipt found. File mode reads the store's
// receipt files under the read lock; SQL mode reads the database's
// receipts, since its flat files are not kept current there.
std::vector<TRepZakup> NalZakupRows(const TNakl& nk);
QStringList NalZakupText(const std::vector<TRepZakup>& rows);
// Right 32 and the question; then the rows into "zakup.txt" of the
// temporary folder, whose path it returns (empty when nothing was asked for).
QString MenuInfoZak(const TNakl& nk);

}  // namespace lmw
