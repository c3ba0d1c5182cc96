#pragma once
// The buyer information memo: the name, the debt at the end of today, the
// first and last purchase, the totals and the three months from the
// start-up month back.
#include <QDate>
#include <QStringList>
#include <cstdint>

namespace lmw {

// The computer's date at start-up (taken the first time it is asked; the
// program asks at start).
QDate StartUpDate();

// The memo lines of client C, with M0 the month of StartMonth. File mode
// reads the invoice files under the read lock, SQL mode the invoice table.
QStringList InfoKlMemo(int32_t C, const QDate& StartMonth);

}  // namespace lmw
