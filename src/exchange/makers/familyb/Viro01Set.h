#pragma once
// The brewery's sales report by the buyer's group, buyer and goods item
// (packages, decalitres, purchase and sale sums, markup) from the
// database's grouped query; the print holds the headings only. In file
// mode nothing is read and the grid keeps its header row.
#include <vector>

#include "model/reports/sales/RecUnSale.h"

namespace lmw::maker {

struct MakerRun;

std::vector<TRecViroSale> ReadViro01Rows(MakerRun& run);
void WriteViro01Set(MakerRun& run);

}  // namespace lmw::maker
