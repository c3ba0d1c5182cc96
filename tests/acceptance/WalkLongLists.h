#pragma once
// Lists longer than a window's first screens, the widest figure in their
// last row: goods cards, buyers and their invoices. A hundred rows typed in
// through the windows would take minutes, so they go through what the
// windows' own buttons call (the goods list's "Добавить", the client card's
// save, the receipt and invoice editors' core), in either storage mode.
#include <QString>
#include <cstdint>

namespace lmw::test {

struct LongLists {
  int count = 0;  // goods, buyers and invoices each
};

// `count` goods cards "Ящик 001".. in stock from one receipt of `supplier`,
// priced 11.00 and up, the last 1 500 000.00 with the largest stock
// (15 000); `count` buyers "Покупатель 001".. in the group `buyerGroup`,
// each sold one of the card of its number, so the last invoice sums to
// 1 500 000.00 and its buyer owes the most. All of today.
LongLists EnterLongLists(int32_t supplier, int32_t buyerGroup, int count);

}  // namespace lmw::test
