#pragma once
// "Список счетов на оплату": the sales invoice headers of the file-mode
// store marked as invoices for payment (f2 and f3), within a period, with
// their sums and containers; the automatic list of the start-up. QtCore.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/reports/RecReport.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

// The one day the automatic list shows: today - N - 1, two days further
// back when one of the days today - 1 .. today - (N + 1) is a weekend day.
QDate ListShAutoDay(const QDate& today, int dayOfRez);

class TListSh {
 public:
  // Conditions.
  bool CBoxZC = true, CBoxUC = true, CBoxRC = true;
  int RGValRub = 0;  // 0 roubles, 1 currency
  QString ComponentName = QStringLiteral("FormListSh");
  // Results.
  std::vector<TRecReport> StGRep;
  double TotZ = 0, TotI = 0, TotP = 0;
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;

  // Sets the shared conditions to the automatic day (all clients and
  // accounts) and runs.
  void WorkAuto();
  // Reads the store under the read lock, writes the print and the grid.
  void Work();
  int Width() const;
  void VideoGrid();

 private:
  void print();
};

}  // namespace lmw::reports
