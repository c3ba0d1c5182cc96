#pragma once
// The universal sales report ("saleUn-"): the sales and returns of a period
// by manager, client and goods item with weights, quantities and sums at
// purchase and sale prices, subtotals per client and manager and in all;
// optionally the goods of a client's chain assortment list it did not buy,
// with zero figures. Reads the store's files only. QtCore.
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <set>

#include "base/dates/DateTime.h"
#include "model/reports/sales/RecUnSale.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TRepSaleUn {
 public:
  QString ComponentName = QStringLiteral("FormRepSaleUn");
  std::function<void(int, int)> progress;
  QString PrintFN;
  QStringList Text;
  RepGrid Grid;

  // The conditions.
  std::set<int> Groups;       // empty: all
  int32_t MgCode = 1000;      // 1000 every manager, 0 clients without one
  QString MgName = QStringLiteral("(все)");
  QString NameText;           // empty: every name
  bool CBoxZeroPos = false;
  QString DopInfKlFile;       // the assortment list's file; empty: the program's

  TDateTime datb = 0, date = 0, Start = 0;
  // Keyed "manager=client=goods=", in the key's text order.
  QMap<QString, TRecUnSale> Rows;

  void Work();
  void GatherSales();
  void AddZeroPositions(int32_t kl, int32_t mg);
  void WriteReport();

  static QString KeyOf(int32_t mg, int32_t kl, int32_t goods);
};

}  // namespace lmw::reports
