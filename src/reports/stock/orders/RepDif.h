#pragma once
// Unfulfilled orders from the shortage protocols of the data folder: the
// shortages of a period (both ends included) summed per goods item, in (3)
// per goods item, buyer and account, in (2) and (3) with prices and the
// lost profit, in (4) with the supplier of the first shortage. QtCore.
#include <QString>
#include <memory>
#include <set>
#include <variant>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/CodeSets.h"
#include "model/reports/stock/OrderRows.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

// The cells both protocol sources print alike.
namespace difText {
QString kf(double v);           // quantity or price, decimals only when needed
QString code7(double nn);       // the goods code in 7
QString pad(const QString& s, int n);  // padded or cut to n
}  // namespace difText

class TRepDif {
 public:
  explicit TRepDif(int kind);  // 1..4; 5 the database's protocol

  const int Kind;
  QString ComponentName;
  bool CBoxDopCode = false;  // (1), (3): additional goods codes
  bool CBoxNotSh = false;    // (3): all accounts but the chosen
  int32_t sh = -1;           // (3): chosen account, -1 all
  Set100 h_set{};            // (3): chosen accounts; empty uses sh
  bool CBoxItogT = false;    // (5): one row per goods item
  bool CBoxNotCode = false;  // (5): keep rows without a goods code
  std::set<int> SetGr;       // (5): ticked goods groups; empty all
  TDateTime datb = 0, date = 0;
  // One list per kind; only that of Kind is filled.
  std::vector<TReportDif> Rows1;
  std::vector<TReportDifCen> Rows2;
  std::vector<TReportDifCenPlus> Rows3;
  std::vector<TReportDifPst> Rows4;
  QString PrintFN;
  RepGrid StGrid;

  void Work();
  size_t RowCount() const;
  // The database's protocol of kind 5 into Rows1.
  void readSql();
  // The rows the last Work's records were added to that had been made
  // before them: a record looks at its own row only, not at the list.
  int64_t RowsLookedAt() const { return rowsLooked_; }

 private:
  int64_t rowsLooked_ = 0;
  template <class Rec, class Row>
  void read(const QString& path, std::vector<Row>& rows);
  void fillExtras();
  void Print5();
  void VideoGrid5();
  void Print();
  void VideoGrid();
};

}  // namespace lmw::reports
