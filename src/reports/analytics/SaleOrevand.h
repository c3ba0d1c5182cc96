#pragma once
// "Отчет о продажах (Ореванд)": the sales and returns of the posted sales
// invoices of a period, by the client's manager, the client and the goods
// item, with totals per client, per manager and in all. QtCore.
#include <QString>
#include <QStringList>
#include <bitset>
#include <functional>

#include "base/dates/DateTime.h"
#include "common/text/TextKeyMap.h"
#include "model/reports/sales/RecUnSale.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TRepSaleOrevand {
 public:
  TRepSaleOrevand();
  // Conditions.
  std::bitset<208> GrSet;  // empty: every group
  QString SelName;         // empty: any name
  int32_t SelMCode = 1000;  // 1000 all, 0 clients without a manager
  int32_t SelPst = -1;      // -1: any supplier
  QString ManagerText = QStringLiteral("(все)");
  QString PstText;
  bool NameOnly = false;
  QString ComponentName = QStringLiteral("FormRepSaleOrevand");
  // The client's first manager (the directory by default).
  std::function<int32_t(int32_t kod)> managerOf;
  // Whether the client has the manager (0: none of its four).
  std::function<bool(int32_t kod, int32_t code)> hasManager;

  // The run.
  TDateTime datb = 0, date = 0, Start = 0;
  TextKeyMap<TRecUnSale> ListRep{KeyCase::Insensitive};
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int pos, int max)> progress;

  void Work();
  void CollectSales();
  void PrintReport();
};

}  // namespace lmw::reports
