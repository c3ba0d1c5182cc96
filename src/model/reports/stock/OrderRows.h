#pragma once
// Rows of the unfulfilled-order reports: the stored shortage records (the
// file store's protocol files) and the report rows made from them. A row
// always starts with quantity 0; the report adds the quantities into it.
#include <QString>
#include <cstdint>

#include "store/records/RecordFields.h"

namespace lmw {

// The head every shortage record starts with: the day, the goods code, its
// name and the quantity not delivered.
template <int Size>
struct ProtDifHead : StoreRecord<Size> {
  LMW_F64(D, setD, 0)
  LMW_R48(NN, setNN, 8)
  LMW_STR(Name, setName, 14, 156)
  LMW_R48(Kol, setKol, 171)
};

// fprotdif.dat: one shortage of a goods item.
struct TProtDif : ProtDifHead<177> {};
static_assert(sizeof(TProtDif) == 177);

// fprdifc.dat: with the purchase and selling price.
struct TProtDifCen : ProtDifHead<189> {
  LMW_R48(ZCen, setZCen, 177)
  LMW_R48(RCen, setRCen, 183)
};
static_assert(sizeof(TProtDifCen) == 189);

// fprdifcp.dat: with the prices, the client and the account.
struct TProtDifCenPlus : ProtDifHead<197> {
  LMW_R48(ZCen, setZCen, 177)
  LMW_R48(RCen, setRCen, 183)
  LMW_I32(CodeKl, setCodeKl, 189)
  LMW_I32(CodeSh, setCodeSh, 193)
};
static_assert(sizeof(TProtDifCenPlus) == 197);

// fprdifps.dat: with the supplier.
struct TProtDifPst : ProtDifHead<181> {
  LMW_I32(CodePst, setCodePst, 177)
};
static_assert(sizeof(TProtDifPst) == 181);

class TReportDif {
 public:
  TProtDif Rec;
  QString name5, name51, name8, name_fs;
  int32_t CodeGr = 0;
  static TReportDif CreateNul(const TProtDif& NewRec);
};

class TReportDifCen {
 public:
  TProtDifCen Rec;
  static TReportDifCen CreateNul(const TProtDifCen& NewRec);
};

class TReportDifCenPlus {
 public:
  TProtDifCenPlus Rec;
  QString name5, name51, name8, name_fs;
  int32_t CodeGr = 0;
  static TReportDifCenPlus CreateNul(const TProtDifCenPlus& NewRec);
  // From a database row (TProtDifCenPlus2 of the data module): the 32-bit
  // goods code becomes the stored real; its group is not taken.
  template <class Wide>
  static TReportDifCenPlus CreateNul(const Wide& NewRec) {
    TReportDifCenPlus r;
    r.Rec.setD(NewRec.D);
    r.Rec.setNN(NewRec.NN);
    r.Rec.setName(NewRec.Name.left(156));
    r.Rec.setZCen(NewRec.ZCen);
    r.Rec.setRCen(NewRec.RCen);
    r.Rec.setCodeKl(NewRec.CodeKl);
    r.Rec.setCodeSh(NewRec.CodeSh);
    r.Rec.setKol(0);
    return r;
  }
};

class TReportDifPst {
 public:
  TProtDifPst Rec;
  static TReportDifPst CreateNul(const TProtDifPst& NewRec);
};

}  // namespace lmw
