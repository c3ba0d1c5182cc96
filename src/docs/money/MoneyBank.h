#pragma once
// Bank statements in the 1C client-bank text exchange format: the payment
// orders of a statement, matched to directory clients by INN, and their
// storing as money operations.
#include <QByteArray>
#include <QString>
#include <vector>

#include "model/goods/RecGlass.h"

namespace lmw::money {

class TMoneyJournal;

// Text of a statement: a byte-order mark names its encoding; otherwise the
// header's "Кодировка" does: Windows-1251, or 866 for "DOS".
QString DecodeStatement(const QByteArray& data);
// The payment orders of a statement ("СекцияДокумент=Платежное поручение" to
// "КонецДокумента"): the payer's side for receipts, the payee's for payments;
// orders with the own INN are dropped; unmatched ones keep LocalCodeKl -1.
// A line is a key, "=" and a value; keys are compared whole and only the
// order's own keys ("Номер", "Дата", "Сумма", the side's name and INN,
// "НазначениеПлатежа") set its fields. An order with a value that cannot be
// read (or without a date), or that the file cuts short, is skipped: error
// gets a line naming where, one per skipped order. orders: the payment orders the file holds.
std::vector<TRecBank> ReadBankStatement(const QString& text, bool payments, const QString& ownInn,
                                        QString* error = nullptr, int* orders = nullptr);
// Marks the matched rows whose payment the money journal holds already (the
// same number, day, sum, client and bank account); returns how many.
int MarkLoadedBankRows(TMoneyJournal& j, std::vector<TRecBank>& rows, int32_t bankSh, bool payments);
// Stores one operation per matched row (client above 1000) whose payment the
// journal does not hold yet; returns the count, and in already how many were
// held. The operation keeps the order's number in its second comment.
// orgCode: the organisation as the operations hold it (negative stores 0).
int SaveBankRows(TMoneyJournal& j, const std::vector<TRecBank>& rows, int32_t bankSh, int32_t orgCode,
                 bool payments, int* already = nullptr);
// A grid cell of the statement window.
QString BankCell(const TRecBank& r, int col);

}  // namespace lmw::money
