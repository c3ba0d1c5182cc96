/*
 * Builds blank and wrapped profitability rows, and computes their two percentages in long double,
 * so that only the finished quotient passes through R48.
 */
#include "model/reports/sales/RecOLAP.h"

namespace lmw {

TRecOLAP TRecOLAP::CreateNul(double NewNN) {
  TRecOLAP r;
  r.Rec.setNN(NewNN);
  r.Rec.setGr(1);
  r.Rec.setMip(1);
  return r;
}

TRecResultOLAP TRecResultOLAP::CreateNew(const TResultOLAP& NewRec) { return TRecResultOLAP{NewRec}; }

// Zero sales give 0; markup 20 on sales of 80 gives 25.
double TRecResultOLAP::ProcNac() const { return Rec.SumProd() == 0 ? 0.0 : R48(Rec.SumNac() * 100.0L / Rec.SumProd()); }

double TRecResultOLAP::ProcProfit() const {
  return Rec.SumOst() == 0 ? 0.0 : R48(Rec.SumNac() * 100.0L / Rec.SumOst());
}

}  // namespace lmw
