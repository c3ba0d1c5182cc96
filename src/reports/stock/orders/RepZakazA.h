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

 private:
  TWorkElem& rowOf(double nn, const QString& name);
};

}  // namespace lmw::reports
