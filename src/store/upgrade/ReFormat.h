#pragma once
// The change of the account-slot format of the goods base between 10 and
// 100 accounts per card: the goods and stock files and the opening-stock
// pair are rebuilt and the new format is recorded in dat\bform.dat.
#include <QList>

namespace lmw {

// The menu command: asks, rebuilds both pairs under the write lock, and
// records the new format (100 becomes 10, anything else 100).
void ReFormatBaza();

// Accounts above 10 on which some card of the goods or opening-stock base
// holds stock (quantity, reserve or containers): what a change to 10 would
// drop.
QList<int> accountsAboveTenInUse();

}  // namespace lmw
