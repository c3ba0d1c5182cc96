#pragma once
// Items of the small list editors: each wraps one record of a list file (or
// the matching table row), copied whole, and some carry the deletion mark an
// editor sets before it saves.
#include <QString>
#include <cstdint>

#include "store/records/RecordsLists.h"
#include "store/records/RecordsLogs.h"
#include "store/records/RecordsOper.h"
#include "store/records/RecordsPrices.h"
#include "store/records/RecordsTop.h"

namespace lmw {

class TVKursElem {
 public:
  TVKurs KursRec;
  bool FDel = false;
  static TVKursElem CreateNew(const TVKurs& Rec);
};

class TOperElem {
 public:
  TProt Oper;
  static TOperElem CreateNew(const TProt& Elem);
  // An access template: a code other than 0 whose group is the code itself.
  bool OperIsGrup() const;
};

class TTopElem {
 public:
  TTopRec RecT;
  static TTopElem CreateNew(const TTopRec& NewRec);
  // An empty typical operation: account 100, client 1001, group 101 on both sides.
  static TTopElem CreateNul();
};

// Per-client values: discounts, black and white lists, markups, deferrals.
class TSaleElem {
 public:
  TSale Rec;
  bool FDel = false;
  static TSaleElem CreateNew(const TSale& NewRec);
};

class TSysSaleElem {
 public:
  TSysSale Rec;
  bool FDel = false;
  static TSysSaleElem CreateNew(const TSysSale& NewRec);
};

class TSysSaleBankElem {
 public:
  TSysSaleBank Rec;
  bool FDel = false;
  static TSysSaleBankElem CreateNew(const TSysSaleBank& NewRec);
};

class TTovSaleElem {
 public:
  TTovSale Rec;
  bool FDel = false;
  static TTovSaleElem CreateNew(const TTovSale& NewRec);
};

class TFoodListElem {
 public:
  TFoodList Rec;
  bool FDel = false;
  static TFoodListElem Create01(const TFoodList& NewRec);
};

class TDecodeNNRec {
 public:
  TDecodeNN Rec;
  static TDecodeNNRec CreateNew(const TDecodeNN& NewRec);
};

class TDecodeKlElem {
 public:
  bool KeyDel = false;
  int32_t Ind = 0;  // the record's position in its file, from 0
  TDecodeKl Rec;
  QString NameNew;  // the local client's name (up to 50)
  static TDecodeKlElem Create01(const TDecodeKl& NewRec, int32_t NewInd);
};

class TInspRec {
 public:
  TReason Rec;
  static TInspRec Create01(const TReason& NewRec);
};

// A sheet of the glass calculator; sizes in metres.
class TGlassElem {
 public:
  int32_t Nom = 0, T = 0, N = 0;
  double X = 0, Y = 0;
  static TGlassElem Create01(int32_t NewNom);
  // Sizes given in millimetres.
  static TGlassElem Create02(int32_t NewNom, int32_t NewN, int32_t NewX, int32_t NewY);
};

class TGlassSumElem {
 public:
  int32_t T = 0;
  double Itog = 0;
  static TGlassSumElem Create01(int32_t NewT, double NewItog);
};

}  // namespace lmw
