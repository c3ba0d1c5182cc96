#pragma once
// The register of acceptance acts: one row per posted act of the period
// from the chosen giving account to the chosen receiving account, optionally
// of one finished product, with its cost (the components at purchase prices
// and the valued containers), the product quantity and the unit cost; the
// print and the grid. Always read from the record files. QtCore only.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/RecReport.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TListWork {
 public:
  int RGValRub = 0;  // 0 "суммы в рублях", 1 "суммы в валюте"
  bool CBoxTK = false;
  bool CBoxTypeOnly = false;
  int32_t TypeOnlyCode = -1;  // the chosen type's code; -1 none chosen
  double Model = -1;          // the finished product's goods code, -1 all
  QString ModelName = QStringLiteral("Все");
  QString ComponentName = QStringLiteral("FormListWork");

  int32_t KodProv = 0;
  double tzsum = 0, tkol = 0;
  std::vector<TRecReport> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> Progress;

  void Work();
  void WorkFile();
  void Print();
  void VideoGrid();
};

}  // namespace lmw::reports
