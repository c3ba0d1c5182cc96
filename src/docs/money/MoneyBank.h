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

// Text of a statement: Windows-1251 unless a byte-order mark names another
// encoding.
QString DecodeStatement(const QByteArray& data);
// The payment orders of a statement ("СекцияДокумент=Платежное поручение" to
// "КонецДокумента"): the payer's side for receipts, the payee's for payments;
// orders with the own INN are dropped; unmatched ones keep LocalCodeKl -1.
// A "Дата=" that is no date ends the reading with error set; the orders read
// before stay.
std::vector<TRecBank> ReadBankStatement(const QString& text, bool payments, const QString& ownInn,
                                        QString* error = nullptr);
// Stores one operation per matched row (client above 1000); returns the count.
// orgCode: the organisation as the operations hold it (negative stores 0).
int SaveBankRows(TMoneyJournal& j, const std::vector<TRecBank>& rows, int32_t bankSh, int32_t orgCode,
                 bool payments);
// A grid cell of the statement window.
QString BankCell(const TRecBank& r, int col);

}  // namespace lmw::money
