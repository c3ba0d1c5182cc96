#pragma once
// The outlets report ("rtt2005-"): an outlet is the accounts of one positive
// account group, named after its lowest account; per outlet the money its
// accounts paid out in the period (with the parts paid to two chosen client
// groups), its sales at purchase and sale prices and its stock at the
// period's end at purchase and accounting prices. Reads the store's files
// only. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/RecSelectSale.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TRepTT2005 {
 public:
  QString ComponentName = QStringLiteral("FormRepTT2005");
  std::function<void(int, int)> progress;
  QString PrintFN;
  QStringList Text;
  RepGrid Grid;

  int32_t Gr01 = 0, Gr02 = 0;  // the client groups of overheads and of salary
  TDateTime datb = 0, date = 0;
  // By name; equal names kept in the order the outlets were made.
  std::vector<TRecGrupSale> StGRep;

  void Work();
  TRecGrupSale* Find(int32_t CodeGr);
  void Print();
  void VideoGrid();

 private:
  std::vector<int32_t> rowOfGroup_;  // by account group, -1 none
  TRecGrupSale* outletOfAccount(int32_t account);
};

}  // namespace lmw::reports
