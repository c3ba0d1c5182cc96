#pragma once
// The sales efficiency of a client group (or of all clients) over the three
// months ending with a chosen one: sales, markup, the typed pay and
// manufacturer's compensation (kept in the database), the client base, the
// average order, invoices and goods sold. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw::reports {

class TRepSalePerf {
 public:
  static constexpr int kRows = 14, kCols = 4;
  // The compensation of a group is kept under the group's code + this.
  static constexpr int32_t kReparShift = 1000000;

  int32_t SelKl = -1;
  TDateTime dat0 = 0, dat1 = 0, dat2 = 0, dat3 = 0;
  std::array<double, 4> SumZ{}, SumR{}, SumPay{}, SumRepar{};  // 1..3
  std::array<int32_t, 4> DocCount{}, SKUCount{}, Active{};
  int32_t Okb = 0;
  bool HasRun = false;  // a run has set the group and the months
  std::function<void(int stage, int percent)> progress;

  // " (все)" (-1), then "(" note ")  " name " [" code "]" of every group.
  static std::vector<std::pair<QString, int32_t>> GroupItems();
  // The first column's texts.
  static QStringList RowTitles();

  // The months ending with the month of `month`, for the group.
  void RunRep(TDateTime month, int32_t group);
  int32_t CountOKB(int32_t group) const;
  double ProcNac(int i) const;
  double ProcZP(int i) const;
  double ProcZPRepar(int i) const;
  double AvgOrder(int i) const;
  // The cell text of a row (1..13) and month column (1..3); row 0 the
  // month's name.
  QString Cell(int row, int i) const;
  // A typed pay (row 5) or compensation (row 7) of month column i: kept
  // at once in the database. Non-numbers keep the previous value. False
  // (and the previous value back) when the store failed; the error is
  // in `error`.
  bool SetTyped(int row, int i, const QString& text, QString& error);
  static bool Editable(int row, int col) { return (row == 5 || row == 7) && col >= 1 && col <= 3; }

 private:
  TDateTime monthStart(int i) const { return i == 1 ? dat0 : i == 2 ? dat1 : dat2; }
};

}  // namespace lmw::reports
