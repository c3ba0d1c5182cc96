/*
 * Builds report rows from values the caller passes and from the counterparty lookups. Sums are
 * rounded through R48 as they are stored, and fields without a parameter keep their zero defaults.
 */
#include "model/reports/BuyerRows.h"

#include "base/Dates.h"
#include "model/RowHelpers.h"
#include "model/clients/KlientLookup.h"

namespace lmw {

TPurchRep TPurchRep::CreateNew(int32_t NewCodeKl, int32_t NewDNom, TDateTime NewDat, int32_t NewDT, double NewSum,
                               double NewSumZ, double NewSumNac) {
  TPurchRep r;
  r.CodeKl = NewCodeKl;
  r.DNom = NewDNom;
  r.Dat = NewDat;
  r.DT = NewDT;
  r.Sum = R48(NewSum);
  r.SumZ = R48(NewSumZ);
  r.SumNac = R48(NewSumNac);
  return r;
}

TRecRealiz TRecRealiz::CreateNul(int32_t NewDocNom, int32_t NewCodeKl, TDateTime NewDatSale, TDateTime NewDatM,
                                 double NewSumSale, double NewSumNac) {
  TRecRealiz r;
  r.DocNom = NewDocNom;
  r.CodeKl = NewCodeKl;
  r.DatSale = NewDatSale;
  r.DatM = NewDatM;
  // No payment is known yet, so the last payment date is empty and SumM stays 0.
  r.DatMR = EmptyDate;
  r.SumSale = R48(NewSumSale);
  r.SumNac = R48(NewSumNac);
  return r;
}

// A fraction, not a percentage: 50 paid of 200 gives 0.25. A zero sale gives 0 instead of a
// division by zero.
double TRecRealiz::ProcMoney() const { return SumSale == 0 ? 0.0 : R48(SumM / SumSale); }

TDinamObElem TDinamObElem::CreateNew(int32_t NewCode) {
  TDinamObElem r;
  r.Kod = NewCode;
  const KlientSource* s = klientSource();
  // Without a client source the row still forms, with group -1 and an empty name.
  r.Gr = s ? s->GrupKl(NewCode) : -1;
  r.Name = (s ? s->NameKS(NewCode) : QString()).left(50);
  return r;
}

TDinamObElem TDinamObElem::CreateNewGr(int32_t NewGrCode) {
  TDinamObElem r;
  r.Kod = r.Gr = NewGrCode;
  // Padded or cut to exactly 50 characters, while a client's name is only cut.
  r.Name = NameKl(NewGrCode, false).leftJustified(50, QLatin1Char(' '), true);
  return r;
}

void TDinamObElem::Plus(const TDinamObElem& Elem) {
  for (size_t k = 1; k <= 12; ++k) {
    Sum[k] = R48(Sum[k] + Elem.Sum[k]);
    SumM[k] = R48(SumM[k] + Elem.SumM[k]);
  }
}

}  // namespace lmw
