#pragma once
// The sales-agent monitor: one agent's row with the day's and the period's
// counters, sums and ratios (and, in the week report, GPS points and visits
// by day of the month), and one visit of an agent to a client.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "model/RowHelpers.h"

namespace lmw {

class TElemMonTP {
 public:
  QString NameTP;  // "group group person person": words split by single blanks
  QString DirTP;   // the agent's exchange folder
  QString InfoGPS;
  int32_t PathCount = 0, KlCount = 0, ZCount = 0, MCount = 0, VCount = 0;
  double PlanSum = 0, FactSum = 0, PlanDelta = 0, FactDelta = 0, DayFactSum = 0;
  double KWork = 0;  // the forecast factor of the plan
  int32_t DayWorkCount = 0;
  double OldDolg = 0, OldDolg1 = 0, ItGrav = 0, DayItGrav = 0;
  int32_t CountAKB = 0, DayCountAKB = 0;
  // Week report: GPS points and visit records by day of the month.
  NumArray<int32_t, 1, 31> GpsByDay, VisitsByDay;

  static TElemMonTP CreateNew(const QString& NewNameTP, const QString& NewDirTP);

  double WorkProc() const;    // orders per route, percent
  double WorkProcKl() const;  // orders per client, percent
  double PlanProc() const;
  double PlanProcDelta() const;
  double PredProc() const;  // forecast completion
  double PredProcDelta() const;
  double DolgProc() const;
  double DolgProc1() const;
  double DayPlan() const;
  double DayPlanProc() const;
  double OldDolgProc() const;
  double GetBalans() const;
  double GetDayBalans() const;
  QString GetTeam() const;  // the sales group: the first two words
  QString GetName() const;  // the person: the third and fourth words
};

// "Нет" for a day with visits but no GPS point, else empty.
QString NoGPSDaySt(const TElemMonTP& Item, int32_t Day);
int32_t NoGPSDayCount(const TElemMonTP& Item);

struct TRecWorkTP {
  int32_t CodeKl = 0;
  TDateTime Dat = 0;
  int32_t Status = 0;
  QString DirName;  // the agent's exchange folder
};

class TElemWorkTP {
 public:
  TRecWorkTP Rec;
  QString NameKl, AdresKl, Info;
  TDateTime DatGPS = 0;
  double SumSale1 = 0, SumSale2 = 0, SumSale3 = 0, SumSale4 = 0, SumSaleItog = 0;
  int32_t GrKl = 0;

  static TElemWorkTP Create(const TRecWorkTP& NewRec);
  static TElemWorkTP Create(int32_t NewCodeKl, TDateTime NewDat, int32_t NewStatus);
  // With the client's name, address and group from the directory.
  static TElemWorkTP CreateWithName(int32_t NewCodeKl, TDateTime NewDat, int32_t NewStatus, const QString& NewDirName,
                                    TDateTime NewDatGPS, const QString& NewInfo);
  static TElemWorkTP CreateWithNameAndSum(int32_t NewCodeKl, TDateTime NewDat, int32_t NewStatus,
                                          const QString& NewDirName, TDateTime NewDatGPS, const QString& NewInfo,
                                          double NewSumSale1, double NewSumSale2, double NewSumSale3,
                                          double NewSumSale4, double NewSumSaleItog);
};

}  // namespace lmw
