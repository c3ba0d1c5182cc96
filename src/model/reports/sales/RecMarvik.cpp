/*
 * Builds stock, sale and client rows from values the caller supplies, and works back from closing
 * balances to opening ones. Stock rows keep their numbers as given, while sale rows pass theirs
 * through R48. TRecSaleR is made in two stages, the client first and the goods line after it, and
 * Create runs both.
 */
#include "model/reports/sales/RecMarvik.h"

#include <cmath>

#include "model/RowHelpers.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

TRecMarvik TRecMarvik::CreateNew(int32_t NewCode, TDateTime NewDat, double NewKol, double NewSum,
                                 const QString& NewName, const QString& NewBarCode, double NewMip2, double NewProcNDS) {
  TRecMarvik r;
  r.Code = NewCode;
  r.Dat = NewDat;
  r.Kol = NewKol;
  r.Sum = NewSum;
  r.ProcNDS = NewProcNDS;
  r.Mip2 = NewMip2;
  r.BarCode = NewBarCode.left(20);
  r.Name = NewName.left(120);
  return r;
}

// Undoes the period's movement: a closing quantity of 10 with 4 received and 6 issued means 12 at
// the start. KolPlus and KolMinus must therefore be complete before this is read.
double TRecMarvik::KolBegin() const { return Kol - KolPlus + KolMinus; }

// When the opening quantity is practically zero the opening sum is reported as 0 too, so no
// leftover of rounding appears as a value without goods.
double TRecMarvik::SumBegin() const { return std::fabs(KolBegin()) <= kRowZero ? 0.0 : Sum - SumPlus + SumMinus; }

// Forwards to the full form with an empty text client code. The overloads are told apart by the
// fifth argument, a number here and a string there.
TRecMarvikSale TRecMarvikSale::CreateNew(int32_t NewCode, TDateTime NewDat, int32_t NewDocNom, int32_t NewCodeKl,
                                         double NewKol, double NewSum1, double NewSum2, double NewRKol, double NewRSum1,
                                         double NewRSum2, int32_t NewOperType, double NewSumNDS, double NewRSumNDS,
                                         double NewMip2, const QString& NewPrim, int32_t NewCodeTT) {
  return CreateNew(NewCode, NewDat, NewDocNom, NewCodeKl, QString(), NewKol, NewSum1, NewSum2, NewRKol, NewRSum1,
                   NewRSum2, NewOperType, NewSumNDS, NewRSumNDS, NewMip2, NewPrim, NewCodeTT);
}

TRecMarvikSale TRecMarvikSale::CreateNew(int32_t NewCode, TDateTime NewDat, int32_t NewDocNom, int32_t NewCodeKl,
                                         const QString& NewCodeKlSt, double NewKol, double NewSum1, double NewSum2,
                                         double NewRKol, double NewRSum1, double NewRSum2, int32_t NewOperType,
                                         double NewSumNDS, double NewRSumNDS, double NewMip2, const QString& NewPrim,
                                         int32_t NewCodeTT) {
  TRecMarvikSale r;
  r.Code = NewCode;
  r.Dat = NewDat;
  r.DocNom = NewDocNom;
  r.CodeKl = NewCodeKl;
  r.CodeKlSt = NewCodeKlSt.left(20);
  r.Kol = R48(NewKol);
  r.Sum1 = R48(NewSum1);
  r.Sum2 = R48(NewSum2);
  r.RKol = R48(NewRKol);
  r.RSum1 = R48(NewRSum1);
  r.RSum2 = R48(NewRSum2);
  r.OperType = NewOperType;
  r.SumNDS = R48(NewSumNDS);
  r.RSumNDS = R48(NewRSumNDS);
  r.Mip2 = R48(NewMip2);
  // The note is kept for operation type 2 alone; for other types it is dropped even if the caller
  // passed one.
  r.Prim = NewOperType == 2 ? NewPrim.left(30) : QString();
  r.CodeTT = NewCodeTT;
  return r;
}

// A row whose quantity is practically zero has no unit price and gives 0, which keeps the division
// from blowing up.
double TRecMarvikSale::ZCen() const { return std::fabs(Kol) <= kRowZero ? 0.0 : RSum2 / Kol; }

// Leaves the goods fields at their defaults, so one client row can be made once and then copied or
// refilled for each line.
TRecSaleR TRecSaleR::OfClient(const Pk& RecKl) {
  TRecSaleR r;
  r.Name = RecKl.name();
  r.Adres = RecKl.adress();
  const int32_t cell = RecKl.CellCode();
  // Cell numbers count from 1 and the list from 0, so cell 1 reads entry 0; a number outside
  // 1..200 leaves the name empty.
  if (cell >= 1 && cell <= 200) r.Cell = namedLists().CellNames[static_cast<size_t>(cell - 1)].Name();
  r.Vid = RecKl.Prim3();
  return r;
}

// Overwrites the goods name, quantity and sum and nothing else, so calling it again on the same
// row replaces the previous line and does not add to it.
void TRecSaleR::SetLine(const Prihod_2& tl) {
  NameT = tl.name();
  Kol = tl.kol();
  // The product is taken in long double and rounded once by R48, so the multiplication itself adds
  // no earlier rounding to double.
  Sum = R48(static_cast<long double>(tl.kol()) * tl.czg());
}

TRecSaleR TRecSaleR::Create(const Pk& RecKl, const Prihod_2& tl) {
  TRecSaleR r = OfClient(RecKl);
  r.SetLine(tl);
  return r;
}

}  // namespace lmw
