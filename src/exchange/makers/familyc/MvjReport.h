#pragma once
// The income and expense report of the firm Мирвалы: the money operations
// of a period summed over the counterparties of its fixed groups (income,
// expenses, goods and money, suppliers) and three fixed accounts, as the
// lines of a two-column table, the sections for the print form and a
// control sum. Read from the database only.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/RecUnSale.h"

namespace lmw::report {
class Report;
}

namespace lmw::maker {

// The fixed codes of that firm's chart of counterparties.
inline constexpr int32_t kMvjIncome = 81897, kMvjExpense = 81912, kMvjGoods = 81959, kMvjSuppliers = 81918,
                         kMvjOutside = 82015, kMvjCapital1 = 82061, kMvjCapital2 = 82709;

struct MvjLine {
  QString text, amount;
  int32_t kod = 0;  // the counterparty of the line, 0 none
};

struct MvjReport {
  TDateTime DatBegin = 0, DatEnd = 0;
  std::vector<MvjLine> lines;
  std::vector<TRecMVJ> ListPlus, ListMinus, ListOst, ListDolg;
  double SumPlus = 0, SumMinus = 0, SumOst = 0, SumDolg = 0, SumOborotSK = 0, SumOborotPost = 0, SumOutBegin = 0,
         SumOutEnd = 0, SumCapitalBegin1 = 0, SumCapitalEnd1 = 0, SumCapitalBegin2 = 0, SumCapitalEnd2 = 0;
  double ControlSum() const {
    return SumPlus - SumMinus + SumOutEnd - SumOutBegin - SumOborotSK + SumOborotPost;
  }
};

// The report of [begin, end) (whole days); progress(percent) between steps.
// Throws std::runtime_error with message 300's text in file mode.
MvjReport BuildMvjReport(TDateTime begin, TDateTime end, const std::function<void(int)>& progress = {});
// The print form (the A4 template of the resources) over the report's five
// data sets, ready to prepare.
std::unique_ptr<report::Report> MakeMvjPrint(const MvjReport& r);
// An amount of the table: thousands separated, no decimals, width 10.
QString MvjAmount(double x);

}  // namespace lmw::maker
