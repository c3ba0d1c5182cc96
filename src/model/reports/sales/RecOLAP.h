#pragma once
// The goods profitability analysis: the stored result of one goods item, the
// working row of the calculation with its daily values, and the row of the
// analysis window with its two ratios.
#include "model/RowHelpers.h"
#include "store/records/RecordFields.h"

namespace lmw {

// The stored result of one goods item.
struct TResultOLAP : StoreRecord<144> {
  LMW_R48(NN, setNN, 0)
  LMW_STR(Name, setName, 6, 80)
  LMW_I32(MD, setMD, 87)
  LMW_U8(Gr, setGr, 91)
  LMW_R48(Mip, setMip, 92)
  LMW_R48(SumOst, setSumOst, 98)     // average stock value
  LMW_R48(SumProd, setSumProd, 104)  // sales
  LMW_R48(SumNac, setSumNac, 110)    // markup earned
  LMW_R48(KolOst, setKolOst, 116)
  LMW_R48(KolProd, setKolProd, 122)
  LMW_R48(KOb, setKOb, 128)  // turnover ratio
  LMW_R48(ProcTrust, setProcTrust, 134)
  LMW_I32(Ind, setInd, 140)
};
static_assert(sizeof(TResultOLAP) == 144 && 140 + 4 == TResultOLAP::kSize);

class TRecOLAP {
 public:
  TResultOLAP Rec;
  NumArray<double, 1, 31> SumOst, SumProd, SumNac, KolOst, KolProd;  // by day of the month
  static TRecOLAP CreateNul(double NewNN);
};

class TRecResultOLAP {
 public:
  TResultOLAP Rec;
  static TRecResultOLAP CreateNew(const TResultOLAP& NewRec);
  double ProcNac() const;     // markup share of sales, percent
  double ProcProfit() const;  // return on stock, percent
};

}  // namespace lmw
