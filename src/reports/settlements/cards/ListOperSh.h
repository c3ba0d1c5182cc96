#pragma once
// "Список операций по учетному счету": the documents and money operations
// of the period that moved value into or out of one accounting account, in
// the order they were read, narrowed to a counterparty (or group) and to
// another account; the turnovers without balances. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/MovA.h"
#include "reports/framework/RepGrid.h"
#include "reports/settlements/cards/CardPrint.h"

namespace lmw {
class KlCondOnce;
}

namespace lmw::reports {

struct AccountDoc;

class TRepListOperSh {
 public:
  int32_t FKl = -1;  // client filter: a client, a group, or -1
  int32_t FSh = -1;  // the other account, or -1
  QString ComponentName = QStringLiteral("FormRepListOperSh");
  TDateTime StartTime = 0;

  TDateTime B = 0, E = 0;
  int32_t A = 0;
  std::vector<TMovA> StGRep;  // in reading order
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  void Work();
  void Print();
  void VideoGrid();
  static CardCells Cells(const TMovA& r);

 private:
  void take(const AccountDoc& d, const KlCondOnce& klPasses);
};

}  // namespace lmw::reports
