#pragma once
// The arrival schedule of handheld orders for one day: per sales
// representative (the buyer's group) the orders that reached the server in
// each hour, and the orders of one row by handheld time. An order belongs
// to the day of its server time in both storage modes. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/journals/LogRec.h"

namespace lmw::reports {

class TRecTimeTab {
 public:
  int32_t GrCode = 0;
  QString GrName, StTeam;  // up to 50
  std::array<int32_t, 24> Count{};
  static TRecTimeTab CreateNew(int32_t GrCode);
};

class TTimeTab {
 public:
  static const QString AllTeams;  // "(все)"
  std::vector<TRecTimeTab> StGRep;
  std::vector<TLogPPCRec> ListItems;
  std::vector<const TLogPPCRec*> StGItems;  // point into ListItems

  // "(все)" and the teams of groups 101..450, sorted.
  static QStringList TeamList();
  void RefreshTab(TDateTime day, const QString& team);
  void ShowOrders(int row);
  void ClearOrders();

 private:
  void count(const TLogPPC& r);
};

// The hour of a moment, 0..23.
int HourOf(TDateTime t);

}  // namespace lmw::reports
