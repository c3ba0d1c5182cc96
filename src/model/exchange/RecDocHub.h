#pragma once
// Records of the exchange between the shops through the exchange server and
// of the discount-card server: transfers sent through the server with their
// state on the receiving side, server document headers and lines, the retail
// sales log, discount-card sales, promotions and the server's report list.
// The local shop is the shop code of this installation (DiscountShopCode).
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "model/journals/RecordsJournal.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

// The document's number, state and sum on the receiving side; type 4 has a
// sending (_i) and a receiving (_p) side. A state above 0 means posted.
struct THubSide {
  int32_t DocN_tt = 0, DocN_tt_i = 0, DocN_tt_p = 0;
  int32_t DocStatus_tt = 0, DocStatus_tt_i = 0, DocStatus_tt_p = 0;
  double DocSum_tt = 0, DocSum_tt_i = 0, DocSum_tt_p = 0;
};

class TRecDocVnk : public THubSide {
 public:
  Vdok_1 Rec;
  double ItKol = 0, Sum = 0;
  QString IName, PName, ICode, PCode;  // 255
  int32_t DocType = 0;
  static TRecDocVnk CreateNew(const Vdok_1& NewRec, double NewItKol, double NewSum, const QString& NewIName,
                              const QString& NewPName, const QString& NewICode, const QString& NewPCode,
                              int32_t NewDocType);
  // "На сервере" while the receiving side has not taken it.
  QString StatusInfo() const;
};

class TRecDocHub : public THubSide {
 public:
  int32_t ID = 0, DocN = 0;
  TDateTime DocDat = 0;
  int32_t DocType = 0;
  QString IName, PName, ICode, PCode;
  int32_t hi = 0, hp = 0;
  QString Prim;
  double ItKol = 0, Sum = 0;
  static TRecDocHub CreateNew() { return {}; }
  QString StatusInfo() const;
  // The other party's name as seen from the local shop.
  QString DopInfo() const;
  // -1 for a type-4 document sent by the local shop: shown negative.
  double IsType4() const;
};

class TRecDocItemsHub {
 public:
  int32_t ID = 0, ID_DOC = 0, nn = 0;
  QString name;
  double kol = 0, czg = 0;
  QString name3;
  double proc = 0, sale_cen = 0;
  static TRecDocItemsHub CreateNew() { return {}; }
};

class TRecDocInfo {
 public:
  TDateTime DocTime = 0;
  double ItKol = 0;
  int32_t DocN_tt = 0, DocStatus_tt = 0;
  double DocSum_tt = 0;
  static TRecDocInfo CreateNew() { return {}; }
};

class TNklLogElem {
 public:
  TNklLog Rec;
  double ItSum = 0, ItAbsSum = 0;
  bool FlagCen = false;
  static TNklLogElem Create01(const TNklLog& NewRec);
  // An empty log line of the default client.
  static TNklLogElem Create02();
  // The document was cancelled.
  bool IsDel() const;
  QString GetStatus() const;
  // The discount in percent.
  double ProcSale() const;
  // Values of the "SN" and "UIN" items of the note (key=value, comma-separated).
  QString GetSN() const;
  QString GetUIN() const;
};

class TDisSaleElem {
 public:
  TDisSale Rec;
  double SumSale = 0, UCen = 0, RCen = 0;
  // SumSale: the sum after the card discount.
  static TDisSaleElem Create01(const TDisSale& NewRec);
  static TDisSaleElem CreateNull() { return {}; }
};

class TRecSA {
 public:
  int32_t ID = 0;
  TDateTime DatBegin = 0, DatEnd = 0;
  int32_t FlagStart = 0, FlagStop = 0, FlagNotSale = 0;
  QString Name;
  double Proc = 0;
  int32_t OperCode = 0;
  static TRecSA CreateNew() { return {}; }
};

class TRecListRep {
 public:
  int32_t ID = 0;
  QString Name, FName;
  static TRecListRep CreateNew(int32_t NewID, const QString& NewName, const QString& NewFName);
};

}  // namespace lmw
