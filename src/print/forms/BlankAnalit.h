#pragma once
// What the analysis reports hand to print forms: keyed lists of computed
// turnovers and stock (by the decimal text of a code), and the markups of
// goods groups for price lists.
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "model/reports/sales/HitSaleKl.h"

namespace lmw {

// The lists the turnover analysis gives BlankBeginAnalitOborot (BlankOb,
// BlankOb2, BlankOst0, BlankOst1) and the stock analysis gives
// BlankBeginAnalitOst (BlankOstItems, scanned in order).
using TObAnalitList = std::map<QString, TObAnalit>;
using TOstAnalitList = std::map<QString, TOstAnalit>;
using TOstAnalitItems = std::vector<TOstAnalit>;

// Markup level k (1..4) of goods group g for price lists; the goods
// catalogue installs it. Unset: 0.
void setGroupMarkupLookup(std::function<double(int g, int k)> f);

}  // namespace lmw
