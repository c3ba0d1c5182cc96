/*
 * Defines plain value records with public fields, which carry data between their users without
 * checking it. Member defaults give a new record its starting state, and the factories that return
 * {} add nothing to it. Other factories take values from the caller or, for CRM requests and
 * orders, from the program's current state. Codes and the names beside them are separate fields
 * that nothing here keeps in step.
 */
#pragma once
// Records of the web-facing features: employees and their payments, CRM
// requests, deals and expenses of the CRM-platform exchange, the lists,
// goods, buyers and orders of the direct-orders server, marketplace order
// lines and retail-chain orders received by electronic data interchange. The
// windows and queries fill them field by field.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

class TRecWorker {
 public:
  int32_t ID = 0;
  QString FirstName, LastName, MiddleName, Post, Code;  // 255
  int32_t FlagDel = 0;
  TDateTime StartWork = 0, EndWork = 0;
  double SumM = 0;
  // GetStatusName turns these codes into text, so a new code needs a case there too.
  int32_t Status = 0;  // 1 sick leave, 2 leave without pay, 3 leave, 4 day off
  static TRecWorker CreateNew() { return {}; }
  QString FullName() const;
  QString GetStatusName() const;
};

// The names are stored next to IdWorker and CodeKl, not looked up; whoever changes a code must
// also set its name.
class TRecWorkerMoney {
 public:
  TDateTime Dat = 0;
  int32_t IdPrStep = 0, IdWorker = 0, CodeKl = 0;
  QString NameKl, NameWorker;
  double SumM = 0;
  static TRecWorkerMoney Create01() { return {}; }
};

// A record declared directly has an empty Shop and zero dates; Create01 is what fills them.
class TRecCRM {
 public:
  int32_t ID = 0;
  QString Shop;
  TDateTime Dat = 0;
  QString TovName, Work, Prim, FIO, Tel;
  double DepoSum = 0;
  TDateTime DepoDat = 0;
  // A fitting request of this shop, dated today.
  static TRecCRM Create01();
};

class TRecDeal {
 public:
  int32_t ID = 0;
  QString Info;
  int32_t GroupID = 0;
  TDateTime Dat = 0;
  double Sum = 0;
  QString StType;
  bool FlagMoney = false;
  static TRecDeal Create01() { return {}; }
};

// Two clients take part: IDKlientI goes with NameKlientI, and IDKlientP with NameKlientP.
class TRecCosts {
 public:
  int32_t ID = 0;
  TDateTime DocDate = 0;
  int32_t IDKlientI = 0, IDKlientP = 0;
  QString Prim;
  double SumM = 0;
  QString NameKlientI, NameKlientP;
  static TRecCosts Create01() { return {}; }
};

class TRecList {
 public:
  int32_t Code = 0;
  QString Name;
  bool FlagDel = false;
  static TRecList Create01(int32_t NewCode, const QString& NewName, bool NewFlagDel) {
    // Filled by position, so reordering the fields or inserting one changes what each argument
    // sets.
    return TRecList{NewCode, NewName, NewFlagDel};
  }
};

class TRecGood {
 public:
  int32_t Code = 0;
  QString Name, LocalName;
  int32_t GrCode = 0, VirtGrCode = 0, TmCode = 0;
  QString GrName, VirtGrName, TmName;
  bool FlagUse = false;
  double OstKol = 0;
  QString LongInfo;
  static TRecGood Create01(int32_t NewCode, const QString& NewName, const QString& NewLocalName, int32_t NewGrCode,
                           int32_t NewVirtGrCode, int32_t NewTmCode, bool NewFlagUse);
};

class TRecKlient {
 public:
  int32_t Code = 0, ParentCode = 0;
  QString LocalName, Token;
  int32_t PriceCode = 0;
  QString PriceName;
  int32_t ShCode = 0;
  QString ShName;
  bool FlagBlock = false, FlagDel = false;
  // Sets the code alone; names, price and flags keep their defaults, so the client starts neither
  // blocked nor deleted.
  static TRecKlient Create01(int32_t NewCode) {
    TRecKlient r;
    r.Code = NewCode;
    return r;
  }
};

class TRecInvZag {
 public:
  int32_t ID = 0, IDServer = 0, CodeKl = 0;
  TDateTime DocDate = 0;
  int32_t ShCode = 0, PriceCode = 0;
  TDateTime DelivDate = 0;
  // Starts at 1, as Sek does, while the other numbers start at 0; code that clears a header by
  // hand must restore both.
  int32_t Status = 1;
  QString Prim1, Prim2, Prim3;
  int32_t Sek = 1;
  int32_t DocN = 0;
  QString KlientName;
  double InvSum = 0, DocSum = 0;
  int32_t PayCode = 0;
  TDateTime PayDate = 0;
  int32_t FlagWork = 0;
  static TRecInvZag Create01() { return {}; }
};

class TRecInvTl {
 public:
  int32_t ID = 0, ID_Z = 0, Code = 0;
  double Kol = 0, Cen = 0, PCen = 0, ProcSale = 0, FactKol = 0;
  static TRecInvTl Create01() { return {}; }
};

// ZSum is a stored value of its own; changing Kol or Cen does not recompute it.
class TRecOzon {
 public:
  int32_t ID = 0, ShopCode = 0, ShopID = 0;
  TDateTime Dat = 0;
  QString ZNum, PackNum, TovName, Art;
  double Kol = 0, Cen = 0, ZSum = 0;
  QString Info;
  int32_t DocN = 0;
  static TRecOzon Create01() { return {}; }
};

// Despite its name, CreateNull does not return an all-zero record: REG_TIME holds the moment of
// the call. A directly declared order has 0 there.
class TRecOrder {
 public:
  int32_t ID = 0;
  QString ORDER_NUMBER;  // 50
  TDateTime ORDER_DATE = 0;
  QString SELLER_GLN;  // 50
  QString SELLER_INFO;
  QString BUYER_GLN;  // 50
  QString BUYER_INFO;
  QString SHIP_TO;  // 50
  QString SHIP_TO_INFO;
  int32_t ORDER_STATUS = 0;
  TDateTime REG_TIME = 0;
  int32_t DOC_NOM = 0, DOC_STATUS = 0, DOC_COUNT = 0, RSP_DOC_COUNT = 0;
  // Registered now.
  static TRecOrder CreateNull();
};

class TRecOrderItem {
 public:
  int32_t ORDER_ID = 0;
  QString GTIN;  // 50
  QString DESCRIPT, BUYER_CODE, SELLER_CODE;
  // Prices, amounts and VAT are independent fields; no function here derives one from another, so
  // the code filling a line must keep them consistent.
  double ORDER_COUNT = 0, CONFIRM_COUNT = 0, NETPRICE = 0, NETAMOUNT = 0, NETPRICEWITHVAT = 0, AMOUNT = 0, VATRATE = 0,
         VATAMOUNT = 0;
  static TRecOrderItem CreateNull() { return {}; }
};

}  // namespace lmw
