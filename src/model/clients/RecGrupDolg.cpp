/*
 * Builds the debt, payment, contract, trade point and bonus rows and works out the overdue
 * percentages of a debt row. Where a row can come from a query, that form reads the columns by
 * name and hands them to the form taking plain values, so texts are cut in one place. The
 * percentages are computed from Rec at each call and nothing is cached, so a changed Rec shows at
 * once.
 */
#include "model/clients/RecGrupDolg.h"

#include "base/Rounding.h"
#include "model/QueryRow.h"
#include "model/ShortText.h"

namespace lmw {

TRecGrupDolg TRecGrupDolg::Create01(const TDolgInfo& NewRec) {
  TRecGrupDolg r;
  r.Rec = NewRec;
  return r;
}

// The sums start at 0, so the percentages of a fresh total row are 0 as well. Code -1 and FlagItog
// set it apart from a client's row.
TRecGrupDolg TRecGrupDolg::CreateItog() {
  TRecGrupDolg r;
  r.Rec.Name = QStringLiteral("Итого");
  r.Rec.Kod = -1;
  r.Rec.RootGrKod = -1;
  r.FlagItog = true;
  return r;
}

double TRecGrupDolg::OldSum(bool FlagAll) const {
  // Sum 100 with SumRD 130 gives -30: returned as it is with FlagAll, as 0 without.
  const double d = Rec.Sum - Rec.SumRD;
  return d < 0 && !FlagAll ? 0.0 : d;
}

// Sum 500, SumRD 300 and SumTov 800 give 200 / 800 * 100 = 25. OldSum(false) keeps a negative
// difference out of the share, and a SumTov within 1E-12 of zero gives 0.
double TRecGrupDolg::Proc() const { return Ratio12(OldSum(false), Rec.SumTov) * 100; }
double TRecGrupDolg::ProcFull() const { return Ratio12(OldSum(false), Rec.FullDolg) * 100; }
// OldDolgAvg is used as stored, without the cut at 0 that the other two percentages get from
// OldSum.
double TRecGrupDolg::ProcAvg() const { return Ratio12(Rec.OldDolgAvg, Rec.SumTov) * 100; }

TRecPrimPay TRecPrimPay::Create01(const QString& NewPrimPay) { return TRecPrimPay{ShortText(NewPrimPay, 100)}; }

// Rounded on the way in, so the row holds a value that a 6-byte real can hold.
TRecBufDolg TRecBufDolg::CreateNew(double NewDolg) { return TRecBufDolg{StoreReal48(NewDolg)}; }

TRecPakt TRecPakt::CreateNew(int32_t NewID, int32_t NewClientID, int32_t NewAgentID, int32_t NewOrgID,
                             const QString& NewClientName, const QString& NewAgentName, const QString& NewPaktNum,
                             TDateTime NewPaktDat, int32_t NewFlag1, int32_t NewFlag2, int32_t NewFlag3,
                             int32_t NewFlag4) {
  // The values go in by position and have to follow the field order of the class. Two neighbouring
  // codes or flags exchanged would still compile and fill the wrong fields.
  return TRecPakt{NewID,
                  NewClientID,
                  NewAgentID,
                  NewOrgID,
                  ShortText(NewClientName),
                  ShortText(NewAgentName),
                  ShortText(NewPaktNum),
                  NewPaktDat,
                  NewFlag1,
                  NewFlag2,
                  NewFlag3,
                  NewFlag4};
}

TRecPakt TRecPakt::CreateNew(const QueryRow& Q) {
  // The query has to name its columns exactly so; the arguments follow the order of the other
  // CreateNew.
  return CreateNew(Q.intOr0(QStringLiteral("ID")), Q.intOr0(QStringLiteral("CLIENT_ID")),
                   Q.intOr0(QStringLiteral("AGENT_ID")), Q.intOr0(QStringLiteral("ORG_ID")),
                   Q.textOrEmpty(QStringLiteral("CLIENT_NAME")), Q.textOrEmpty(QStringLiteral("AGENT_NAME")),
                   Q.textOrEmpty(QStringLiteral("PAKT_NUM")), Q.dateOrEmpty(QStringLiteral("PAKT_DAT")),
                   Q.intOr0(QStringLiteral("FLAG_1")), Q.intOr0(QStringLiteral("FLAG_2")),
                   Q.intOr0(QStringLiteral("FLAG_3")), Q.intOr0(QStringLiteral("FLAG_4")));
}

TRecInfoTT TRecInfoTT::CreateNew(int32_t NewCodeKl, int32_t NewCodeTT, const QString& NewInfoAdres,
                                 const QString& NewInfoKPP, const QString& NewInfo01, const QString& NewInfo02) {
  return TRecInfoTT{
      NewCodeKl, NewCodeTT, ShortText(NewInfoAdres), ShortText(NewInfoKPP), ShortText(NewInfo01), ShortText(NewInfo02)};
}

TRecPostBonus TRecPostBonus::CreateNew(int32_t NewID, TDateTime NewDat, int32_t NewCodeKl, const QString& NewInfo,
                                       double NewSumPlanPlus, double NewSumPlanMinus, double NewSumFactPlus,
                                       double NewSumFactMinus) {
  // Only the text is cut; the four sums stay doubles as given, without the rounding TRecBufDolg
  // applies.
  return TRecPostBonus{NewID,          NewDat,          NewCodeKl,      ShortText(NewInfo),
                       NewSumPlanPlus, NewSumPlanMinus, NewSumFactPlus, NewSumFactMinus};
}

TRecPostBonus TRecPostBonus::CreateNew(const QueryRow& Q) {
  return CreateNew(Q.intOr0(QStringLiteral("ID")), Q.dateOrEmpty(QStringLiteral("DAT")),
                   Q.intOr0(QStringLiteral("CODE_KL")), Q.textOrEmpty(QStringLiteral("INFO")),
                   Q.doubleOr0(QStringLiteral("SUM_PLAN_PLUS")), Q.doubleOr0(QStringLiteral("SUM_PLAN_MINUS")),
                   Q.doubleOr0(QStringLiteral("SUM_FACT_PLUS")), Q.doubleOr0(QStringLiteral("SUM_FACT_MINUS")));
}

}  // namespace lmw
