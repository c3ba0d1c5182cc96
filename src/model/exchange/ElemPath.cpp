/*
 * Fills the delivery and picking records from loose values, a stored route sheet or a text line.
 * Most texts pass through ShortText on the way in, so the fields stay within their bound whichever
 * factory made them. The only calculations are the cost share of a route sheet and the parsing of
 * a directions line.
 */
#include "model/exchange/ElemPath.h"

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "model/clients/KlientLookup.h"
#include "model/ShortText.h"

namespace lmw {

TElemPath TElemPath::CreateNull() {
  TElemPath e;
  e.Rec.setInd(-1);
  e.Rec.setFlagDel(false);
  e.Rec.setDat(TodayDate());
  e.Rec.setCodeGZ(1);
  e.Rec.setCodeCar(1);
  return e;
}

double TElemPath::Proc() const {
  // Costs of 300 and 200 against a purchase sum of 10000 give 5. A sum that counts as zero gives 0
  // instead of a division.
  return IsZero12(Rec.SumZ()) ? 0.0 : StoreReal48((Rec.Cost() + Rec.Cost2()) * 100 / Rec.SumZ());
}

TRecTrend TRecTrend::Create01(const QString& NewSt) {
  TRecTrend r;
  const QChar sep = QLatin1Char(';');
  // "at" is the ";" before the next rate, or -1 when the line has none: then the whole line is the
  // name and the rates stay 0. "North;5;x;7;" gives 5, 0 and 7.
  qsizetype at = NewSt.indexOf(sep);
  r.Name = ShortText(at < 0 ? NewSt : NewSt.left(at));
  const TFormatSettings fs = DefaultFormatSettings();
  for (double* rate : {&r.SCost1, &r.SCost2, &r.SCost3}) {
    if (at < 0) break;
    const qsizetype next = NewSt.indexOf(sep, at + 1);
    if (next < 0) break;  // a rate without its ";" reads as empty
    double v = 0;
    // Parsed into v first, so a failed read cannot disturb the rate's 0.
    if (TryStrToFloat(NewSt.mid(at + 1, next - at - 1), fs, v)) *rate = v;
    at = next;
  }
  return r;
}

TRecTrend TRecTrend::Create02(const QString& NewName, double NewSCost1, double NewSCost2, double NewSCost3) {
  // Values go in by position: reordering the fields of the class would swap the rates without a
  // compile error.
  return TRecTrend{ShortText(NewName), NewSCost1, NewSCost2, NewSCost3};
}

TRecInfoCar TRecInfoCar::CreateNew(int32_t NewCodeCar, int32_t NewFlagDel, const QString& NewNameCar,
                                   const QString& NewNameDrive, const QString& NewCarTag, const QString& NewCarNum,
                                   const QString& NewTel) {
  TRecInfoCar r;
  r.CodeCar = NewCodeCar;
  r.FlagDel = NewFlagDel;
  r.NameCar = ShortText(NewNameCar);
  r.NameDrive = ShortText(NewNameDrive);
  r.CarTag = ShortText(NewCarTag);
  r.CarNum = ShortText(NewCarNum);
  r.Tel = ShortText(NewTel);
  return r;
}

TRecNab TRecNab::Create01(int32_t NewKod, const QString& NewName, const QString& NewStGr) {
  return TRecNab{NewKod, ShortText(NewName), NewStGr};
}

TRecDocNkl TRecDocNkl::Create01(int32_t NewDocNom, int32_t NewCodeKl, int32_t NewNabCode, TDateTime NewDocDat,
                                TDateTime NewDocDatR, int32_t NewBoxCount, TDateTime NewBeginTime, TDateTime NewEndTime,
                                bool NewFlagPrint, TDateTime NewPrintTime) {
  // The name is looked up from the client code. The lmw:: is required, since a bare NameKl would
  // here mean the member of that name.
  return TRecDocNkl{
      NewDocNom,   NewCodeKl,    NewNabCode, NewDocDat,    NewDocDatR,  ShortText(lmw::NameKl(NewCodeKl, false)),
      NewBoxCount, NewBeginTime, NewEndTime, NewFlagPrint, NewPrintTime};
}

}  // namespace lmw
