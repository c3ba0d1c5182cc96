#pragma once
// Zero and single stock of one account that moved on the sale date, and the
// list of goods cards with a negative stock record on any account. Both read
// the data folder only. QtCore.
#include "reports/stock/OstBatch.h"

namespace lmw::reports {

class TRepOstNil : public TRepOstSpec {
 public:
  TRepOstNil();
  // 0 "Нулевые остатки", 1 "Единичные остатки", 2 "Единичные остатки по
  // минимальному остатку".
  int Vid = 0;

  void Work() override;
  QString InfoLog() override;
  void Filter() override;
  void Print() override;
  // Rows by section and name only.
  bool SortByDate() const override { return false; }

  // The minimum a row's stock is held against: min_kl, 1 when it is 0.
  static double MinKol(const Baz& b);
};

class TRepNegativ {
 public:
  QString ComponentName = QStringLiteral("FormRepNegativ");
  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(int stage, int percent)> progress;
  std::function<void(bool)> video;
  void Work();
};

}  // namespace lmw::reports
