#pragma once
// Order fulfilment: per goods item what the chosen clients ordered in a
// period against what was sold to them, day by day, and what is still owed.
// A sale settles the orders placed on or before its day only. Reads the
// data folder. QtCore.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/reports/stock/StockNowRows.h"
#include "reports/framework/FlatIndex.h"

namespace lmw::reports {

class TRepZakazA {
 public:
  QString ComponentName = QStringLiteral("FormRepZakazA");
  std::vector<std::unique_ptr<TWorkElem>> StGRep;
  QString PrintFN;

  // Days from the base date with months of 31 days and years of 372; -1
  // before the base date.
  static int DataInd(int d0, int m0, int g0, int d, int m, int g);
  // False (after message 75) when the period is too long.
  bool Work();
  // The rows the last Work's lines were added to that had been made before
  // them: a line looks at its own row only, not at the list.
  int64_t RowsLookedAt() const { return rowsLooked_; }

 private:
  TWorkElem& rowOf(double nn, const QString& name);
  RealIndex<TWorkElem*> rowOfCode_;  // the rows of StGRep (in name order) by code
  int64_t rowsLooked_ = 0;
};

}  // namespace lmw::reports
