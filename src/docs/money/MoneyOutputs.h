#pragma once
// Outputs of the money journal: the balance statement of accounts and
// clients, and the accounting export of marked payments.
#include <QByteArray>
#include <QString>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/docs/AccElem.h"

namespace lmw::money {

class TMoneyJournal;

// "Оборотно-сальдовая ведомость (деньги)" of [datB, datE) into fileName of
// the temporary folder. File mode: the journal's loaded list; SQL mode: the
// operations up to datE from storage with the journal's visibility.
void RunVedom(const TMoneyJournal& j, TDateTime datB, TDateTime datE, const QString& fileName);

// Sum of the sales invoice numbered nom as stored: the header's total in the
// database, the sum of its lines in the file store.
double InvoiceSum(int32_t nom);
// The lines of "1sb-money.txt" for the marked operations (Windows-1251,
// CR LF, every field ended by ";").
QByteArray Exp1CText(const std::vector<TAccountRec>& marked, TDateTime today);

}  // namespace lmw::money
