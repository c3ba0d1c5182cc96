#pragma once
// The money journal dat\balans.dat and the planned payments dat\balansft.dat:
// an operation's n is its own position while live and minus its position
// once deleted. Position 0 of a new file holds a hidden placeholder (n = -1),
// so that every operation has a position above 0 and a deletion mark that
// differs from its live value.
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw {

// The hidden record at position 0 of a money file.
TAccountRec MoneyHeadRecord();
// The one way a new operation enters a money file: the head record first
// when the file is empty, then the operation; n := its position. With stamp
// (the money journal) the operator and the moment of saving are set too.
qint64 AppendAccountRec(TypedFile<TAccountRec>& f, TAccountRec& r, bool stamp);
// The same for a writer that has not opened the file: under the write lock
// (the caller's when it holds one) the file is opened, or created when
// missing, the operation appended and the file closed.
qint64 AppendMoneyOperation(const StoreFile& file, TAccountRec& r, bool stamp = false);
// Writes a changed operation back at its position n; a position outside the
// file appends.
qint64 WriteAccountRec(TypedFile<TAccountRec>& f, TAccountRec& r, bool stamp);
// Marks the operation at pos deleted; it keeps its place.
void DeleteAccountRec(TypedFile<TAccountRec>& f, qint64 pos);
// The latest live payment of a sales invoice: its number and date, the
// client paying, the money account receiving, the sum within 0.001. -1 when
// there is none.
qint64 FindInvoicePayment(TypedFile<TAccountRec>& f, int32_t invoice, uint8_t d, uint8_t m, uint8_t g, int32_t client,
                          int32_t account, double sum);

}  // namespace lmw
