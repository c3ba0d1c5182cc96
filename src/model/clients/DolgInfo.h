#pragma once
// The debt row of one client or client group, as the debt computation makes
// it and the debt summary tables store it: one layout for every library.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

// The debt state of one client or client group.
struct TDolgInfo {
  QString Name;  // up to 10
  int32_t Kod = 0;
  double Sum = 0, SumRD = 0, SumTov = 0;
  int32_t DayOnCred = 0;
  QString DopInfo;  // 100
  double LimitProc = 0, LimitFull = 0;
  QString StInfo;  // 255
  bool FlagB = false;
  TDateTime LastDat = 0, LastDatMoney = 0, OldDat = 0;
  int32_t RootGrKod = 0;
  double OldDolgAvg = 0, FullDolg = 0;
  QString Tag1, Tag2;  // 30
};

}  // namespace lmw
