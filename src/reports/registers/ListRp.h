#pragma once
// The register of supplier revaluation acts: one row per posted act of the
// period for the chosen account and supplier, its revaluation at purchase
// and at accounting prices, the totals of all acts, of those that raise and
// of those that lower the value; the print and the grid. QtCore only.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/RecReport.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TListRp {
 public:
  int RGValRub = 0;  // 0 "суммы в рублях", 1 "суммы в валюте"
  QString ComponentName = QStringLiteral("FormListRp");
  TDateTime StartTime = 0;

  int32_t datb = 0, date = 0;  // packed period
  TDateTime db = 0, de = 0;
  double db_sum = 0, zb_sum = 0, db_sum1 = 0, zb_sum1 = 0, db_sum2 = 0, zb_sum2 = 0;

  std::vector<TRecReport> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> Progress;

  void Work();
  void ListRpFile();
  void ListRpSQL();
  void Print();
  void VideoGrid();

 private:
  void addRow(TRecReport r);
};

}  // namespace lmw::reports
