/*
 * Gathers one invoice with its client's texts, so that a window can show the row without further
 * lookups. Cell and manager codes count from 1 and index the named lists only after recNCarInList
 * accepts them.
 */
#include "model/docs/RecNCar.h"

#include "store/NamedLists.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "model/journals/OperList.h"

namespace lmw {

namespace {
constexpr int kText = 100;
// Keeps code - 1 within 0 to 199; 0 or any other code outside the range just leaves that part of
// the text out.
bool recNCarInList(int32_t code) { return code >= 1 && code <= 200; }
}  // namespace

TRecNCar TRecNCar::CreateNew(const Naklad_1& NewRec, int32_t NewPos, double NewSum, double NewSumMip2, double NewSumVol,
                             double NewSumZ, const Pk& Kl, const QString& NewStTovGrup, const QString& NewStNab) {
  TRecNCar r;
  r.Rec = NewRec;
  r.Pos = NewPos;
  r.CarCode = NewRec.car_code();
  r.Sum = StoreReal48(NewSum);
  r.SumMip2 = StoreReal48(NewSumMip2);
  r.SumVol = StoreReal48(NewSumVol);
  r.SumZ = StoreReal48(NewSumZ);
  const int32_t cell = Kl.CellCode();
  r.StPl = (recNCarInList(cell) ? QStringLiteral("(") + TrimCtl(namedLists().CellNames[static_cast<size_t>(cell - 1)].Name()) +
                               QStringLiteral(") ") + Kl.name()
                         : Kl.name())
               .left(kText);
  r.gN = Kl.gN();
  r.gE = Kl.gE();
  const int32_t mgr = Kl.MCode();
  // The text is cut again after the manager is added, so a client part already 100 characters long
  // leaves the manager's name out.
  if (recNCarInList(mgr))
    r.StPl = (r.StPl + QStringLiteral(" / ") + namedLists().ManagerNames[static_cast<size_t>(mgr - 1)].Name()).left(kText);
  r.StOper = operList().StOperName(NewRec.oper()).left(kText);
  r.StTovGrup = NewStTovGrup.left(kText);
  r.StNab = NewStNab.left(kText);
  // Trimmed before the test, so an address of blanks alone also falls back to adress.
  const QString dop = TrimCtl(Kl.DopAdres());
  r.Adres = (dop.isEmpty() ? TrimCtl(Kl.adress()) : dop).left(kText);
  return r;
}

}  // namespace lmw
