#pragma once
// Planned against actual figures: a line of the sales-planning journal over
// its stored plan record, a line of the yearly plan-fact view, a line of the
// bonus-planning journal over its stored bonus plan, and the day and item
// rows of the payment calendar of planned money operations.
#include <QString>

#include "base/dates/DateTime.h"
#include "model/RowHelpers.h"
#include "store/records/RecordFields.h"

namespace lmw {

// The stored sales plan of a month, manager, goods group, client and chain.
struct TRecSPlan : StoreRecord<82> {
  LMW_F64(Dat, setDat, 0)
  LMW_I32(MgCode, setMgCode, 8)
  LMW_I32(GrCode, setGrCode, 12)
  LMW_I32(KlCode, setKlCode, 16)
  LMW_R48(ZPlan, setZPlan, 20)  // at purchase prices
  LMW_R48(RPlan, setRPlan, 26)  // at selling prices
  LMW_I32(NetCode, setNetCode, 32)
  LMW_I32(R2, setR2, 36)
  LMW_I32(R3, setR3, 40)
  LMW_I32(R4, setR4, 44)
  LMW_I32(R5, setR5, 48)
  LMW_R48(D1, setD1, 52)
  LMW_R48(D2, setD2, 58)
  LMW_R48(D3, setD3, 64)
  LMW_R48(D4, setD4, 70)
  LMW_R48(D5, setD5, 76)
};
static_assert(sizeof(TRecSPlan) == 82 && 76 + 6 == TRecSPlan::kSize);

// The stored bonus plan.
struct TRecRevPlan : StoreRecord<142> {
  LMW_F64(Dat, setDat, 0)
  LMW_I32(MgCode, setMgCode, 8)
  LMW_I32(GrCode, setGrCode, 12)
  LMW_I32(KlCode, setKlCode, 16)
  LMW_R48(ZPlan, setZPlan, 20)
  LMW_R48(RPlan, setRPlan, 26)
  LMW_R48(ProcPlan, setProcPlan, 32)  // bonus percent of the month's sales
  LMW_R48(VSumPlan, setVSumPlan, 38)
  LMW_R48(NSumPlan, setNSumPlan, 44)
  LMW_R48(RevSumPlan, setRevSumPlan, 50)
  LMW_R48(KSumPlan, setKSumPlan, 56)
  LMW_R48(ProcFakt, setProcFakt, 62)
  LMW_R48(VSumFakt, setVSumFakt, 68)
  LMW_R48(NSumFakt, setNSumFakt, 74)
  LMW_R48(RevSumFakt, setRevSumFakt, 80)
  LMW_R48(KSumFakt, setKSumFakt, 86)
  LMW_I32(NetCode, setNetCode, 92)
  LMW_I32(R2, setR2, 96)
  LMW_I32(R3, setR3, 100)
  LMW_I32(R4, setR4, 104)
  LMW_I32(R5, setR5, 108)
  LMW_R48(ProcPlanKv, setProcPlanKv, 112)  // bonus percent of the quarter's sales
  LMW_R48(ProcFaktKv, setProcFaktKv, 118)
  LMW_R48(D3, setD3, 124)
  LMW_R48(D4, setD4, 130)
  LMW_R48(D5, setD5, 136)
};
static_assert(sizeof(TRecRevPlan) == 142 && 136 + 6 == TRecRevPlan::kSize);

// A plan line over its stored record with the actual sums at purchase and
// selling prices, and the plan-fact ratios (6-byte reals, 0 on a zero
// divisor).
template <class R>
class TPlanLine {
 public:
  R Rec;
  QString KlName;
  double ZFakt = 0, RFakt = 0;
  double NacPlan() const { return PercentR48(static_cast<long double>(Rec.RPlan()) - Rec.ZPlan(), Rec.ZPlan()); }
  double NacFakt() const { return PercentR48(static_cast<long double>(RFakt) - ZFakt, ZFakt); }
  double SumNacPlan() const { return R48(static_cast<long double>(Rec.RPlan()) - Rec.ZPlan()); }
  double SumNacFakt() const { return R48(static_cast<long double>(RFakt) - ZFakt); }
  double ZProcProgres() const { return PercentR48(ZFakt, Rec.ZPlan()); }
  double RProcProgres() const { return PercentR48(RFakt, Rec.RPlan()); }
};

class TElemSPlan : public TPlanLine<TRecSPlan> {
 public:
  static TElemSPlan Create01(const TRecSPlan& NewRec, double NewZFakt, double NewRFakt);
};

class TRepSPlan {
 public:
  int32_t MgCode = 0, GrCode = 0, NetCode = 0, KlCode = 0;
  QString KlName;
  NumArray<double, 0, 11> Plan, Fakt;  // by month
  static TRepSPlan Create01(int32_t NewMgCode, int32_t NewGrCode, int32_t NewNetCode, int32_t NewKlCode);
};

class TElemRevPlan : public TPlanLine<TRecRevPlan> {
 public:
  double RFaktKv = 0;  // actual sales of the quarter
  static TElemRevPlan Create01(const TRecRevPlan& NewRec, double NewZFakt, double NewRFakt, double NewRFaktKv);
  // The closing total line: codes 1000, 1000, -1000 sort it apart.
  static TElemRevPlan CreateIt();
  double GetProcFakt() const;    // monthly bonus earned
  double GetProcFaktKv() const;  // quarterly bonus earned
  double ItPlan() const;
  double ItFakt() const;  // at the planned percents
};

class TRepFut {
 public:
  TDateTime D = 0;
  double PPlan = 0, RPlan = 0, PFakt = 0, RFakt = 0;  // incoming and outgoing
  static TRepFut Create01(TDateTime NewD);
  double PDPlan() const;
  double PDFakt() const;
};

class TRepFutItems {
 public:
  TDateTime D = 0;
  int32_t C = 0;
  int32_t KlCode = 0;
  QString KlName;
  int32_t OrgCode = 0;
  QString OrgName;
  double Sum = 0;
  QString Prim;
  bool FlagAvans = false, FlagOk = false;
  int32_t Ind = 0;
  int32_t DocNom = 0;
  QString StSort;
  static TRepFutItems Create01(TDateTime NewD, int32_t NewC, int32_t NewKlCode, const QString& NewKlName, double NewSum,
                               const QString& NewPrim, int32_t NewOrgCode, const QString& NewOrgName, bool NewFlagAvans,
                               bool NewFlagOk, int32_t NewInd, int32_t NewDocNom);
  bool IsItog() const;  // a total row of the calendar
};

}  // namespace lmw
