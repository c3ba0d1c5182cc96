/*
 * Fills planning rows, cutting their texts to the field widths, and computes their percentages and
 * days of cover. The factories set only what is known at the start, and the report adds the facts
 * later. Zero divisors are caught before dividing, so an empty plan or a month without sales shows
 * 0.
 */
#include "model/reports/sales/RecPlanFakt.h"

#include <cmath>

#include "model/ShortText.h"
#include "store/NamedLists.h"

namespace lmw {

TRecGrupFilter TRecGrupFilter::CreateNew(int32_t NewCode, const QString& NewName, const QString& NewStGrup,
                                         const QString& NewStNotGrup) {
  TRecGrupFilter r;
  r.Code = NewCode;
  r.Name = ShortText(NewName, 50);
  r.StGrup = ShortText(NewStGrup);
  r.StNotGrup = ShortText(NewStNotGrup);
  return r;
}

TRecPlanFakt TRecPlanFakt::CreateNull(int32_t NewDay, double NewPlanSum) {
  TRecPlanFakt r;
  r.Day = NewDay;
  r.PlanSum = NewPlanSum;
  return r;
}

TRecPlanFakt TRecPlanFakt::CreateCluster(int32_t NewCodeCluster, double NewPlanSum) {
  TRecPlanFakt r;
  r.CodeCluster = NewCodeCluster;
  r.Name = ShortText(ListEntryName(namedLists().ClusterNames, NewCodeCluster));
  r.PlanSum = NewPlanSum;
  return r;
}

TRecPlanFakt TRecPlanFakt::CreateCluster(int32_t NewCodeCluster, double NewPlanSum, const QString& NewDirTP) {
  TRecPlanFakt r = CreateCluster(NewCodeCluster, NewPlanSum);
  r.DirTP = ShortText(NewDirTP);
  return r;
}

double TRecPlanFakt::Proc() const { return Ratio12(FaktSum, PlanSum) * 100; }
double TRecPlanFakt::ProcDelta() const { return Ratio12(FaktDelta, PlanDelta) * 100; }

// DaysProc is a fraction, not a percentage: with a plan of 1000, a fact of 600 and DaysProc 0.5,
// 500 is due and the result is 120.
double TRecPlanFakt::Prognoz(double DaysProc) const {
  const long double due = static_cast<long double>(DaysProc) * PlanSum;
  if (std::fabs(due) <= 1e-16L) return 0.0;
  return static_cast<double>(FaktSum / due * 100);
}

TRecMeraInf TRecMeraInf::Create01(double NewCount, double NewSum) {
  TRecMeraInf r;
  r.Count1 = NewCount;
  r.Sum1 = NewSum;
  return r;
}

TRecMeraInf TRecMeraInf::Create02(double NewCount, double NewSum) {
  TRecMeraInf r;
  r.Count2 = NewCount;
  r.Sum2 = NewSum;
  return r;
}

// Kol is divided by the daily rate, and OstKol takes no part: Kol 40 with SaleKol 60 is 2 a day,
// so 20 days.
double TRecDaysM::SaleDay() const { return IsZero12(SaleKol) ? 0.0 : Kol / (SaleKol / 30); }

}  // namespace lmw
