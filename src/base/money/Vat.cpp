#include "base/money/Vat.h"

#include "base/Rounding.h"

namespace lmw {

namespace {

using Ext = long double;

Ext ratio(Ext num, Ext den) { return den == 0 ? 0 : num / den; }

}  // namespace

double SumWithoutNDS(bool Round, double Sum, double ProcNDS) {
  const Ext k = ratio(100.0L, 100.0L + ProcNDS);
  const double v = static_cast<double>(Sum * k);
  return Round ? RoundDig(2, v) : StoreReal48(v);
}

double NDSOfSumWithout(bool Round, double Without, double ProcNDS) {
  const double v = static_cast<double>(Without * (static_cast<Ext>(ProcNDS) / 100.0L));
  return Round ? RoundDig(2, v) : StoreReal48(v);
}

double SumNDSInSum(bool Round, double Sum, double ProcNDS) {
  return NDSOfSumWithout(Round, SumWithoutNDS(Round, Sum, ProcNDS), ProcNDS);
}

double SumNDSRound2(double Sum, double ProcNDS) {
  const Ext k = ratio(ProcNDS, static_cast<Ext>(ProcNDS) + 100.0L);
  return RoundDig(2, static_cast<double>(Sum * k));
}

double SumWithoutNDSRound2(double Sum, double ProcNDS) {
  return StoreReal48(static_cast<double>(static_cast<Ext>(Sum) - SumNDSRound2(Sum, ProcNDS)));
}

double SumWithoutNDSNSP(double Sum, double ProcNDS, double ProcNSP) {
  // The divisor has no term 100 * ProcNDS: the export it serves has always
  // computed it so.
  return StoreReal48(static_cast<double>(
      ratio(static_cast<Ext>(Sum) * 10000.0L, 10000.0L + static_cast<Ext>(ProcNSP) * (100.0L + ProcNDS))));
}

double SumNDSInSumNSP(double Sum, double ProcNDS, double ProcNSP) {
  return StoreReal48(
      static_cast<double>(SumWithoutNDSNSP(Sum, ProcNDS, ProcNSP) * (static_cast<Ext>(ProcNDS) / 100.0L)));
}

}  // namespace lmw
