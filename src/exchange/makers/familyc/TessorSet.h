#pragma once
// The Tessor sales report: a row per accepted sales-invoice line with the
// sales agent of the buyer's group, the buyer and the goods (the newest
// catalogue card), shown as a text "saleTsr-…" and a 21-column table.
#include <QString>
#include <vector>

#include "model/reports/sales/RecKvirtSale.h"

namespace lmw::maker {

struct MakerRun;

// The branch buyers of the ";"-separated list are left out.
bool IsBranchKl(const QString& codeF, int32_t kod);
std::vector<TRecTessorSale> ReadTessorRows(MakerRun& run);
void WriteTessorSet(MakerRun& run);

}  // namespace lmw::maker
