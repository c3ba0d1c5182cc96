/*
 * Wraps stored records and calculated values in items for lists. Most factories copy a record into
 * a default item through withRec or in the same way by hand, and the marks and extra fields keep
 * their initial values. TDecodeKlElem also looks up a client's name, and the glass items are built
 * from plain numbers without a record.
 */
#include "model/journals/ListElems.h"

#include <cstdlib>

#include "model/clients/KlientLookup.h"

namespace lmw {

namespace {
// A record item whose only fields are the record and a cleared mark.
template <class Item, class Rec>
Item withRec(const Rec& r) {
  Item e;
  e.Rec = r;
  return e;
}
}  // namespace

TVKursElem TVKursElem::CreateNew(const TVKurs& Rec) {
  TVKursElem e;
  e.KursRec = Rec;
  return e;
}

TOperElem TOperElem::CreateNew(const TProt& Elem) {
  TOperElem e;
  e.Oper = Elem;
  return e;
}

// An operation is a group when its own code and its group code match apart from sign: code 12 with
// group -12 or 12 is one, code 12 with group 5 is not. Code 0 is ruled out first, since an empty
// record with 0 in both would match. The 64-bit values keep the absolute value of the lowest
// 32-bit number from overflowing.
bool TOperElem::OperIsGrup() const {
  const int64_t kod = Oper.Kod(), gr = Oper.Gr();
  return kod != 0 && std::llabs(gr) == std::llabs(kod);
}

TTopElem TTopElem::CreateNew(const TTopRec& NewRec) {
  TTopElem e;
  e.RecT = NewRec;
  return e;
}

// Both sides of the record, Sdal and Pol, get the same starting codes; the other fields of RecT
// stay as a default record has them.
TTopElem TTopElem::CreateNul() {
  TTopElem e;
  e.RecT.setKodShSdal(100);
  e.RecT.setKodShPol(100);
  e.RecT.setKodKlSdal(1001);
  e.RecT.setKodKlPol(1001);
  e.RecT.setKodGrSdal(101);
  e.RecT.setKodGrPol(101);
  return e;
}

TSaleElem TSaleElem::CreateNew(const TSale& NewRec) { return withRec<TSaleElem>(NewRec); }
TSysSaleElem TSysSaleElem::CreateNew(const TSysSale& NewRec) { return withRec<TSysSaleElem>(NewRec); }
TSysSaleBankElem TSysSaleBankElem::CreateNew(const TSysSaleBank& NewRec) { return withRec<TSysSaleBankElem>(NewRec); }
TTovSaleElem TTovSaleElem::CreateNew(const TTovSale& NewRec) { return withRec<TTovSaleElem>(NewRec); }
TFoodListElem TFoodListElem::Create01(const TFoodList& NewRec) { return withRec<TFoodListElem>(NewRec); }
TDecodeNNRec TDecodeNNRec::CreateNew(const TDecodeNN& NewRec) { return withRec<TDecodeNNRec>(NewRec); }
TInspRec TInspRec::Create01(const TReason& NewRec) { return withRec<TInspRec>(NewRec); }

TDecodeKlElem TDecodeKlElem::Create01(const TDecodeKl& NewRec, int32_t NewInd) {
  TDecodeKlElem e = withRec<TDecodeKlElem>(NewRec);
  e.Ind = NewInd;
  // The name is looked up once, when the item is made, and cut to 50 characters; a later change of
  // LCode in the record does not refresh it.
  e.NameNew = NameKl(NewRec.LCode(), false).left(50);
  return e;
}

TGlassElem TGlassElem::Create01(int32_t NewNom) {
  TGlassElem e;
  e.Nom = NewNom;
  return e;
}

TGlassElem TGlassElem::Create02(int32_t NewNom, int32_t NewN, int32_t NewX, int32_t NewY) {
  // Whole millimetres are metres with exactly three decimals.
  auto metres = [](int32_t mm) { return mm / 1000.0; };
  TGlassElem e;
  e.Nom = NewNom;
  e.N = NewN;
  // Sizes arrive in whole millimetres and are held in metres: 1250 becomes 1.25. The divisor is a
  // floating-point number, as integer division would leave 1.
  e.X = metres(NewX);
  e.Y = metres(NewY);
  return e;
}

TGlassSumElem TGlassSumElem::Create01(int32_t NewT, double NewItog) {
  TGlassSumElem e;
  e.T = NewT;
  e.Itog = NewItog;
  return e;
}

}  // namespace lmw
