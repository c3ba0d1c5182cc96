#pragma once
// The register of customer orders of a period: one row per saved invoice
// flagged "Заказ принят", of one account and client or of all (-1), as a
// brief or detailed text and a table. Reads the data folder. QtCore.
#include <QString>
#include <vector>

#include "model/reports/RecReport.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TRepListZakaz {
 public:
  QString ComponentName = QStringLiteral("FormListZakaz");
  bool CBoxDetal = false;
  bool Roubles = true;  // "суммы в рублях": sums times the header's rate
  std::vector<TRecReport> StGRep;
  QString PrintFN;
  RepGrid StGrid;

  void Work();
  void VideoGrid();

 private:
  void collect(bool detailed);
  void printBrief();
  void printDetailed();
};

}  // namespace lmw::reports
