#pragma once
// The stock list run without its window: the component name each open list
// takes, and the conditions the regular stock report builds with, set up as
// a newly opened list window has them, so that an unattended run makes no
// widgets only to read its settings back from them.
#include <QString>
#include <cstdint>
#include <vector>

namespace lmw::goods {

class TPriceBuild;

// The component name of an open stock list: the first "FormPrice", the
// others "FormPrice_1" and on, so that each has its own work file, report
// file and settings section. Held while the list is open, by its window or
// by a run without one.
class PriceListNumber {
 public:
  PriceListNumber();
  ~PriceListNumber();
  PriceListNumber(const PriceListNumber&) = delete;
  PriceListNumber& operator=(const PriceListNumber&) = delete;
  QString name() const;

 private:
  int number_ = 0;
};

// What the regular stock report asks of the list: one account (-1 every
// account) and the goods groups it names (those of the list's own group
// names; none named, none ticked).
struct StockReportAsk {
  int32_t account = -1;
  std::vector<int> groups;
};

// The build's conditions as a new list window of the build's Name sets them
// (its defaults, the rates and account names read, the operator's saved
// texts of its settings section), then every switch off but the quantity,
// the purchase and sale prices, the sum, both minimum lots and the chosen
// groups.
void SetUpStockReport(TPriceBuild& b, const StockReportAsk& ask);

}  // namespace lmw::goods
