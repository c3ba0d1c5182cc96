/*
 * Builds list entries from a short record, a long record or a bare name. Each overload fills only
 * the records it is given, so a reader must know which one holds the name. OrderKod is never set
 * here and stays 99 until the caller changes it.
 */
#include "model/journals/GrElem.h"

namespace lmw {

TGrElem TGrElem::CreateNew(const TGrupName& NewRec) { return CreateNew(NewRec, 0); }

TGrElem TGrElem::CreateNew(const TGrupName& NewRec, int32_t NewClusterCode) {
  TGrElem e;
  e.RecGr = NewRec;
  e.ClusterCode = NewClusterCode;
  return e;
}

TGrElem TGrElem::CreateNew(const TGrupNameLong& NewRecLong, int32_t NewClusterCode) {
  TGrElem e;
  e.RecGrLong = NewRecLong;
  e.ClusterCode = NewClusterCode;
  return e;
}

TGrElem TGrElem::CreateNew(const TGrupName& NewRec, const TRecINN& NewRecINN) {
  TGrElem e = CreateNew(NewRec, 0);
  e.RecINN = NewRecINN;
  return e;
}

TGrElem TGrElem::CreateNew(const QString& NewName) {
  TGrElem e;
  e.RecGr.setName(NewName);  // the field keeps the first 40 characters
  return e;
}

TNameRec TNameRec::Create01(const QString& NewName) {
  // Longer names are cut to their first 255 characters.
  TNameRec r;
  r.Name = NewName.left(255);
  return r;
}

}  // namespace lmw
