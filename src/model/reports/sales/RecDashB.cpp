/*
 * Computes the percentages, price suggestions and stock days of the dashboard rows from sums the
 * report has put in. Nothing is cached, so a result follows later changes of the fields. The
 * period comparisons share one helper, whose second argument is the base.
 */
#include "model/reports/sales/RecDashB.h"

#include "model/ShortText.h"

namespace lmw {

namespace {
// (A - B) * 100 / B, the change of B to A in percent.
double change(double a, double b) { return Ratio12((a - b) * 100, b); }
}  // namespace

TRecDashB TRecDashB::Create01(int32_t NewKod, int32_t NewCodeT, const QString& NewName) {
  TRecDashB r;
  r.Kod = NewKod;
  r.CodeT = NewCodeT;
  r.Name = ShortText(NewName);
  return r;
}

double TRecDashB::Proc1() const { return Ratio12(SumNac1 * 100, SumSale1); }
double TRecDashB::Proc2() const { return Ratio12(SumNac2 * 100, SumSale2); }
double TRecDashB::Proc3() const { return Ratio12(SumNac3 * 100, SumSale3); }
double TRecDashB::Proc4() const { return Ratio12(SumNac4 * 100, SumSale4); }
double TRecDashB::Proc5() const { return Ratio12(SumNac5 * 100, SumSale5); }
double TRecDashB::DeltaProcSale() const { return change(SumSale2, SumSale1); }
double TRecDashB::DeltaProcNac() const { return change(SumNac2, SumNac1); }
// Sales of 90 in period 2 against 120 in period 3 give -30 * 100 / 120, a change of -25 percent.
double TRecDashB::ProcMDS() const { return change(SumSale2, SumSale3); }
double TRecDashB::ProcMDN() const { return change(SumNac2, SumNac3); }
double TRecDashB::ProcYDS() const { return change(SumSale4, SumSale5); }
double TRecDashB::ProcYDN() const { return change(SumNac4, SumNac5); }

TRecScript TRecScript::Create01(int32_t NewKod, int32_t NewCodeT, const QString& NewName, double Cen) {
  TRecScript r;
  r.Kod = NewKod;
  r.CodeT = NewCodeT;
  r.Name = ShortText(NewName);
  // Both bounds start at the first price, so later prices can only widen the range; starting at 0
  // would leave the minimum stuck there.
  r.MinCen = Cen;
  r.MaxCen = Cen;
  return r;
}

// Quantities of 100 and then 110 give 10, which ScriptCen turns into a factor of 10 / 500 + 1 =
// 1.02. With Kol1 zero the change is 0 and the average price is suggested as it is.
double TRecScript::DeltaProc() const { return change(Kol2, Kol1); }
double TRecScript::AvgCen() const { return IsZero12(Kol2) ? OstCen : Sum2 / Kol2; }

double TRecVitrRep1::NacProc() const { return Ratio12(NacSum * 100, ZSum); }
double TRecVitrRep1::OstOfDay() const { return Ratio12(OstSumZ, RAvg); }

TRecVitrPst TRecVitrPst::Create01(int32_t NewCode, const QString& NewNamePst, int32_t NewDayOst, int32_t NewDayZ) {
  // The values go in by position, so they must follow the member order; swapping the two day
  // counts would still compile.
  return TRecVitrPst{NewCode, ShortText(NewNamePst), NewDayOst, NewDayZ, false};
}

}  // namespace lmw
