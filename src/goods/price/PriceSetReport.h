#pragma once
// The report print of a price list: a title with the firm's name, telephone
// and e-mail, a page header and one band line per row (name, units in one
// place, price, and with quantities the stock), group headings before the
// rows of each group when asked.
#include <memory>
#include <vector>

#include "model/goods/BzListRec.h"

namespace lmw::report {
class Report;
}

namespace lmw::goods {

// The report prepared for the rows; its rows stay with the report.
std::unique_ptr<report::Report> MakePriceSetReport(const std::vector<TPriceRec>& rows, bool all, bool headings,
                                                   bool withKol);

}  // namespace lmw::goods
