#pragma once
// "Взаиморасчеты с покупателями": one line per client of the opening debt,
// the shipments, payments and returns of the period and the closing debt,
// with subtotals by manager or by cell, from the store's files. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/RecObSum.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TRepKlVed {
 public:
  // Conditions as the window hands them.
  int32_t MgObj = 1000;
  QString MgText = QStringLiteral("(все)");
  bool CBoxVNil = false, CBoxCell = false;
  QString ComponentName = QStringLiteral("FormRepKlVed");

  // The run.
  TDateTime datb = 0, date = 0, datt = 0;
  int32_t SelMCode = 1000;
  std::vector<TRecObSum> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  // False when the storage refused (the database keeps no such files).
  bool Work();
  void WorkFile();
  void Clear();
  void Print();
  void VideoGrid();
  bool StGRepCompXE(const TRecObSum& a, const TRecObSum& b) const;

 private:
  TRecObSum& row(int32_t code);
  std::unordered_map<int32_t, size_t> index_;
};

}  // namespace lmw::reports
