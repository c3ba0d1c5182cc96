#pragma once
// The Filvan and Norvel sales reports, read from the store's record files
// in every storage mode: Filvan a row per sales-invoice line with the
// buyer's delivery point ("saleFvn-…", 8 columns), Norvel the sales totalled
// by manager, client and goods ("saleNV-…", 5 columns).
#include <vector>

#include "model/reports/sales/RecMarvik.h"
#include "model/reports/sales/RecUnSale.h"

namespace lmw::maker {

struct MakerRun;

std::vector<TRecSaleR> ReadFilvanRows(MakerRun& run);
void WriteFilvanSet(MakerRun& run);

// Settings "KodPst" (the supplier, -1 none) and "CBoxSelKl" (its line in
// the text) besides the goods groups.
std::vector<TRecNorvelSale> ReadNorvelRows(MakerRun& run);
void WriteNorvelSet(MakerRun& run);

}  // namespace lmw::maker
