/*
 * Builds plan-fact lines and payment calendar rows, and computes bonus and balance figures from
 * them. Actual sums are rounded to 6-byte reals when a plan line is made; the computed figures are
 * carried in long double and rounded once on return. Plan lines look up the client's name by code,
 * while calendar items take their names from the caller.
 */
#include "model/reports/sales/ElemSPlan.h"

#include <cstdlib>

#include "model/clients/KlientLookup.h"

namespace lmw {

namespace {
constexpr int kElemSPlanText = 255;
// Turns a percent into a factor, 1.5 into 0.015, in long double so that the products below lose
// nothing before R48.
long double pctOf(double x) { return static_cast<long double>(x) / 100.0L; }
}  // namespace

TElemSPlan TElemSPlan::Create01(const TRecSPlan& NewRec, double NewZFakt, double NewRFakt) {
  TElemSPlan e;
  e.Rec = NewRec;
  e.KlName = NameKl(NewRec.KlCode(), false);
  e.ZFakt = R48(NewZFakt);
  e.RFakt = R48(NewRFakt);
  return e;
}

TRepSPlan TRepSPlan::Create01(int32_t NewMgCode, int32_t NewGrCode, int32_t NewNetCode, int32_t NewKlCode) {
  TRepSPlan r;
  r.MgCode = NewMgCode;
  r.GrCode = NewGrCode;
  r.NetCode = NewNetCode;
  r.KlCode = NewKlCode;
  r.KlName = NameKl(NewKlCode, false);
  return r;
}

TElemRevPlan TElemRevPlan::Create01(const TRecRevPlan& NewRec, double NewZFakt, double NewRFakt, double NewRFaktKv) {
  TElemRevPlan e;
  e.Rec = NewRec;
  e.KlName = NameKl(NewRec.KlCode(), false);
  e.ZFakt = R48(NewZFakt);
  e.RFakt = R48(NewRFakt);
  e.RFaktKv = R48(NewRFaktKv);
  return e;
}

TElemRevPlan TElemRevPlan::CreateIt() {
  TElemRevPlan e;
  e.Rec.setMgCode(1000);
  e.Rec.setGrCode(1000);
  e.Rec.setKlCode(-1000);
  e.KlName = QStringLiteral("Итого : ");
  return e;
}

// Actual sales at the planned percent: 20000 at 1.5 gives 300. The stored ProcFakt is not used.
double TElemRevPlan::GetProcFakt() const { return R48(RFakt * pctOf(Rec.ProcPlan())); }
double TElemRevPlan::GetProcFaktKv() const { return R48(RFaktKv * pctOf(Rec.ProcPlanKv())); }

// With RPlan 1000, 2 percent for the month and 1 for the quarter, the sales part is 20 + 30 = 50;
// the four planned sums are added to it.
double TElemRevPlan::ItPlan() const {
  // The quarter's planned sales are three months of the month's plan.
  return R48(Rec.RPlan() * pctOf(Rec.ProcPlan()) + (Rec.RPlan() * 3.0L) * pctOf(Rec.ProcPlanKv()) + Rec.VSumPlan() +
             Rec.NSumPlan() + Rec.RevSumPlan() + Rec.KSumPlan());
}

// Unlike ItPlan, the quarter has its own actual sales and is not three times the month: 900 at 2
// percent and 2800 at 1 percent give 18 + 28 = 46 before the four actual sums.
double TElemRevPlan::ItFakt() const {
  return R48(RFakt * pctOf(Rec.ProcPlan()) + RFaktKv * pctOf(Rec.ProcPlanKv()) + Rec.VSumFakt() + Rec.NSumFakt() +
             Rec.RevSumFakt() + Rec.KSumFakt());
}

TRepFut TRepFut::Create01(TDateTime NewD) {
  TRepFut r;
  r.D = NewD;
  return r;
}

// Positive when more is planned to come in than to go out.
double TRepFut::PDPlan() const { return R48(static_cast<long double>(PPlan) - RPlan); }
double TRepFut::PDFakt() const { return R48(static_cast<long double>(PFakt) - RFakt); }

TRepFutItems TRepFutItems::Create01(TDateTime NewD, int32_t NewC, int32_t NewKlCode, const QString& NewKlName,
                                    double NewSum, const QString& NewPrim, int32_t NewOrgCode,
                                    const QString& NewOrgName, bool NewFlagAvans, bool NewFlagOk, int32_t NewInd,
                                    int32_t NewDocNom) {
  TRepFutItems r;
  r.D = NewD;
  r.C = NewC;
  r.KlCode = NewKlCode;
  r.KlName = NewKlName.left(kElemSPlanText);
  r.Sum = R48(NewSum);
  r.Prim = NewPrim.left(kElemSPlanText);
  r.OrgCode = NewOrgCode;
  r.OrgName = NewOrgName.left(kElemSPlanText);
  r.FlagAvans = NewFlagAvans;
  r.FlagOk = NewFlagOk;
  r.Ind = NewInd;
  r.DocNom = NewDocNom;
  // At least three digits after the sign, as "%3.3d" writes them.
  const QString digits =
      QString::number(std::abs(static_cast<int64_t>(NewOrgCode))).rightJustified(3, QLatin1Char('0'));
  // Code 7 gives "007=1", -12 gives "-012=1" and 1234 stays whole. The code is widened before abs
  // because the smallest 32-bit value has no positive counterpart in 32 bits.
  r.StSort = (NewOrgCode < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral("=1");
  return r;
}

// Create01 never writes this mark, so a row becomes a total only when StSort is set afterwards.
bool TRepFutItems::IsItog() const { return StSort.contains(QLatin1String("*Itog*")); }

}  // namespace lmw
