/*
 * Turns exchange and discount-card records into what the lists show: state texts, the other party,
 * signs, percentages. Transfers and server documents share one state routine through their
 * THubSide base and differ only in how they show a document not yet taken. Values that depend on
 * the local shop read DiscountShopCode from the globals at each call.
 */
#include "model/exchange/RecDocHub.h"

#include <cmath>

#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "model/ShortText.h"

namespace lmw {

namespace {

// The sums differ by more than 1 (in kopecks, so that a difference of exactly
// 1 is not taken for more by the binary fractions).
bool differ(double a, double b) { return RoundDigitsDbl(2, std::fabs(std::fabs(a) - std::fabs(b))) > 1; }

// DocN_tt alone decides whether there is a state to show; the _i and _p numbers are not consulted,
// not even for type 4.
QString statusText(const THubSide& s, int32_t DocType, double Sum, bool onServer) {
  if (s.DocN_tt == 0) return onServer ? QStringLiteral("На сервере") : QString();
  if (s.DocN_tt < 0) return QString();
  QString t;
  if (DocType == 4) {
    t = (s.DocStatus_tt_i <= 0 ? QStringLiteral("Р- ") : QStringLiteral("Р+ ")) +
        (s.DocStatus_tt_p <= 0 ? QStringLiteral("П- ") : QStringLiteral("П+ "));
    // Each mismatch is put in front, so the receiving side's mark comes first. With Sum 500, sides
    // of 500 and 480 and only the sender posted, the text is "П ? / Р+ П- ".
    if (differ(Sum, s.DocSum_tt_i)) t = QStringLiteral("Р ? / ") + t;
    if (differ(Sum, s.DocSum_tt_p)) t = QStringLiteral("П ? / ") + t;
  } else {
    t = s.DocStatus_tt <= 0 ? QStringLiteral("Не проведен") : QStringLiteral("Проведен");
    // Signs are ignored: -500 matches 500. A gap of exactly 1.00 still counts as equal, 1.01 does
    // not.
    if (differ(Sum, s.DocSum_tt)) t = QStringLiteral("Не совпадает/") + t;
  }
  return t;
}

}  // namespace

TRecDocVnk TRecDocVnk::CreateNew(const Vdok_1& NewRec, double NewItKol, double NewSum, const QString& NewIName,
                                 const QString& NewPName, const QString& NewICode, const QString& NewPCode,
                                 int32_t NewDocType) {
  TRecDocVnk r;
  r.Rec = NewRec;
  r.ItKol = NewItKol;
  r.Sum = NewSum;
  r.IName = ShortText(NewIName);
  r.PName = ShortText(NewPName);
  r.ICode = ShortText(NewICode);
  r.PCode = ShortText(NewPCode);
  r.DocType = NewDocType;
  return r;
}

QString TRecDocVnk::StatusInfo() const { return statusText(*this, DocType, Sum, true); }
QString TRecDocHub::StatusInfo() const { return statusText(*this, DocType, Sum, false); }

QString TRecDocHub::DopInfo() const {
  const QString& local = globals().DiscountShopCode;
  QString s;
  if (ICode == local) s = PName;
  // Tested last, so it wins when both codes are the local shop's; when neither is, the result
  // stays empty.
  if (PCode == local) s = IName;
  return s;
}

// A factor to multiply sums by: type 4 documents sent by other shops keep 1.
double TRecDocHub::IsType4() const { return DocType == 4 && ICode == globals().DiscountShopCode ? -1.0 : 1.0; }

TNklLogElem TNklLogElem::Create01(const TNklLog& NewRec) {
  TNklLogElem e;
  e.Rec = NewRec;
  return e;
}

TNklLogElem TNklLogElem::Create02() {
  TNklLogElem e;
  e.Rec.setWorkCode(1);
  e.Rec.setKlCode(1001);
  return e;
}

// Judged by ItSum, which Create01 leaves at 0: an element reads as cancelled until its total has
// been filled in.
bool TNklLogElem::IsDel() const { return std::fabs(ItSum) <= 0.01; }

QString TNklLogElem::GetStatus() const {
  // Tested first, so a cancelled document never shows as a price change.
  if (IsDel()) return QStringLiteral("отмена док-та");
  return FlagCen ? QStringLiteral("изменение цен в документе") : QStringLiteral("изменение док-та");
}

// A UCen of 200 and an RCen of 150 give 25; an RCen above UCen gives a negative discount.
double TNklLogElem::ProcSale() const { return Ratio12((Rec.UCen() - Rec.RCen()) * 100, Rec.UCen()); }
QString TNklLogElem::GetSN() const { return CommaTextValue(Rec.Prim(), QStringLiteral("SN")); }
QString TNklLogElem::GetUIN() const { return CommaTextValue(Rec.Prim(), QStringLiteral("UIN")); }

TDisSaleElem TDisSaleElem::Create01(const TDisSale& NewRec) {
  TDisSaleElem e;
  e.Rec = NewRec;
  // A sum of 200 with 5 percent gives 190. UCen and RCen stay 0 here.
  e.SumSale = (100 - NewRec.proc()) * NewRec.sum() / 100;
  return e;
}

TRecListRep TRecListRep::CreateNew(int32_t NewID, const QString& NewName, const QString& NewFName) {
  return TRecListRep{NewID, ShortText(NewName), ShortText(NewFName)};
}

}  // namespace lmw
