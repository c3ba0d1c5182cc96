#pragma once
// Rows of the planning and analytic reports: goods-group filters of the
// plans, plan-fact by day or cluster with percentages and forecast, unit-price
// inflation, purchase plan-fact, supplier debt against stock, ABC statistics
// and the monitoring of sale terms.
#include <QString>
#include <array>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

class TRecGrupFilter {
 public:
  int32_t Code = 0;
  QString Name;               // 50
  QString StGrup, StNotGrup;  // 255
  // Goods groups 0..200, bit k of byte k / 8 (the window fills them from the texts).
  std::array<uint8_t, 26> SetGrup{}, SetNotGrup{};
  static TRecGrupFilter CreateNew(int32_t NewCode, const QString& NewName, const QString& NewStGrup,
                                  const QString& NewStNotGrup);
};

class TRecPlanFakt {
 public:
  QString Name, DirTP;  // 255
  int32_t CodeCluster = 0;
  int32_t Day = 0;
  double PlanSum = 0, PlanSumZ = 0, PlanDelta = 0;
  double FaktSum = 0, FaktSumZ = 0, FaktDelta = 0;
  int32_t CountACB = 0;
  static TRecPlanFakt CreateNull(int32_t NewDay, double NewPlanSum);
  // A cluster outside 1..200 gets no name.
  static TRecPlanFakt CreateCluster(int32_t NewCodeCluster, double NewPlanSum);
  static TRecPlanFakt CreateCluster(int32_t NewCodeCluster, double NewPlanSum, const QString& NewDirTP);
  double Proc() const;
  double ProcDelta() const;
  // The fact against the share DaysProc of the plan that is due by now.
  double Prognoz(double DaysProc) const;
};

class TRecMeraInf {
 public:
  double Count1 = 0, Count2 = 0, Sum1 = 0, Sum2 = 0, KInf = 0, K = 0;
  static TRecMeraInf Create01(double NewCount, double NewSum);
  static TRecMeraInf Create02(double NewCount, double NewSum);
};

class TRecPrhPF {
 public:
  TDateTime D = 0;
  int32_t CodeKl = 0;
  double SumPlan = 0, SumFakt = 0;
  static TRecPrhPF CreateNew(TDateTime NewD, int32_t NewCodeKl, double NewSumPlan, double NewSumFakt) {
    return TRecPrhPF{NewD, NewCodeKl, NewSumPlan, NewSumFakt};
  }
};

class TRecOstPrh {
 public:
  int32_t Kod = 0;
  double SumDolg = 0, SumOst = 0;
  static TRecOstPrh CreateNewDolg(int32_t NewKod, double NewSumDolg) { return TRecOstPrh{NewKod, NewSumDolg, 0}; }
  static TRecOstPrh CreateNewOst(int32_t NewKod, double NewSumOst) { return TRecOstPrh{NewKod, 0, NewSumOst}; }
  // The total row (code 0).
  static TRecOstPrh CreateNewAll(double NewSumDolg, double NewSumOst) { return TRecOstPrh{0, NewSumDolg, NewSumOst}; }
  // The stock already paid for.
  double BayOst() const { return SumOst - SumDolg > 0 ? SumOst - SumDolg : 0.0; }
};

class TRecStatSale {
 public:
  int32_t NN = 0, CodeKl = 0;
  double SumNac = 0, AvgKol = 0;
  int32_t CodeABC = 0;
  double ISum = 0;
  static TRecStatSale CreateNew(int32_t NewNN, int32_t NewCodeKl, double NewSumNac, double NewAvgKol) {
    return TRecStatSale{NewNN, NewCodeKl, NewSumNac, NewAvgKol, 0, 0};
  }
};

class TRecDaysM {
 public:
  int32_t ID = 0, CodeT = 0;
  QString NameT;  // 255
  TDateTime DatReal = 0, DatIns = 0;
  double Kol = 0;
  QString Prim;  // 255
  double OstKol = 0, SaleKol = 0, CenZ = 0;
  int32_t CodeGr = 1;
  QString CName;  // 255
  static TRecDaysM Create01() { return {}; }
  // Days the quantity lasts at the rate of the last 30 days; 0 without sales.
  double SaleDay() const;
};

}  // namespace lmw
