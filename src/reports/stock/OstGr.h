#pragma once
// The stock structure by goods groups: the stock of one account (or all) at
// the moment of the run, valued at purchase and accounting prices, in
// additional units and weight per goods group, with a total row. Both
// storage modes. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/reports/stock/StockNowRows.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TRepOstGr {
 public:
  // The model's row, named whole: the sales structure declares a class of
  // the same name in this namespace, which a file including both headers
  // would take here instead, and so lay out this class otherwise.
  using TRepOstSt = lmw::TRepOstSt;
  QString ComponentName = QStringLiteral("FormRepOstGr");
  int32_t SelSh = -1;
  std::vector<TRepOstSt> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(bool)> video;

  // sql: read the database instead of the data folder.
  void Work(bool sql);
  void WorkFile();
  void WorkSQL();
  void Print();
  void InGrid();
  static bool StGRepCompXE(const TRepOstSt& a, const TRepOstSt& b);

 private:
  void add(int32_t group, double q, double z_c, double p_c, double mip, double mip2);
};

}  // namespace lmw::reports
