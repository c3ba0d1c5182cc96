#pragma once
// The Меркурий and Halbrin sales reports: a row per accepted sales-invoice
// line in reading order, completed from the goods catalogue, shown as a
// text of 219-character lines and a 9-column grid; Меркурий also writes
// its lines as a DBF table "<INN>ddmmyyhhnnss.dbf" when a folder is set.
#include <QString>
#include <vector>

#include "base/dates/DateTime.h"

#include "model/reports/sales/RecKvirtSale.h"

namespace lmw::maker {

struct MakerRun;

// The rows of the run (Halbrin's manager column when halbrin).
std::vector<TRecKvirtSale> ReadKvirtRows(MakerRun& run, bool halbrin);
void WriteKvirtSaleSet(MakerRun& run);
// The shared report file opened as the run's print file with its head: the
// stamp line for start (0: none), an empty line, title + " с " + the period
// in the short date + ".", the account and client headings.
void BeginSalesPrint(MakerRun& run, const QString& title, TDateTime start);

}  // namespace lmw::maker
