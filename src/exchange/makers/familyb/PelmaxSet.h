#pragma once
// The Пелмакс export: the period's sales-invoice lines as one dBase III
// table "<ISO week>.Воронеж.<distributor>.dbf" (17 fields, text in code
// page 866 under the ANSI language byte the maker's reader expects).
#include <QDate>
#include <QString>
#include <vector>

#include "model/reports/sales/RecUnSale.h"

namespace lmw::maker {

struct MakerRun;

// "%2.2d" of the ISO week of the day, ".Воронеж.", the name, ".dbf".
QString PelmaxFileName(const QDate& first, const QString& distributor);
// The rows in reading order: the store's files number a line by its place
// in the invoice, the database's rows count the kept lines of an invoice.
std::vector<TRecPelmaxSale> ReadPelmaxRows(MakerRun& run);
void WritePelmaxSet(MakerRun& run);

}  // namespace lmw::maker
