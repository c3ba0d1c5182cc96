#pragma once
// One entry of a small named list as combo boxes, check lists and grid
// editors carry it, and a plain name item.
#include <QString>
#include <cstdint>

#include "store/records/RecordsGoods.h"
#include "store/records/RecordsLists.h"

namespace lmw {

class TGrElem {
 public:
  TGrupName RecGr;
  TGrupNameLong RecGrLong;
  double Proc = 0, Proc2 = 0, Proc3 = 0, Proc4 = 0;
  int32_t ClusterCode = 0;
  TRecINN RecINN;
  QString DopName;
  double Bonus = 0;
  int32_t OrderKod = 99;  // sort position

  static TGrElem CreateNew(const TGrupName& NewRec);
  static TGrElem CreateNew(const TGrupName& NewRec, int32_t NewClusterCode);
  // Long names: RecGr stays empty.
  static TGrElem CreateNew(const TGrupNameLong& NewRecLong, int32_t NewClusterCode);
  static TGrElem CreateNew(const TGrupName& NewRec, const TRecINN& NewRecINN);
  // An entry without a list record, such as "(нет)": code and number 0.
  static TGrElem CreateNew(const QString& NewName);
};

class TNameRec {
 public:
  QString Name;
  static TNameRec Create01(const QString& NewName);
};

}  // namespace lmw
