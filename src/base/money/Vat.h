#pragma once
// VAT (НДС) contained in a sum, and the old sales tax (НСП) charged on top of
// it. Rates are percentages (18 means 18 %); results are 6-byte reals.
//
// Two splits that differ in the last kopeck: the general one takes the sum
// without VAT first and derives the VAT from it (the parts need not add up to
// the sum), the e-document one takes the VAT first and subtracts it (the
// parts always add up). A rate that makes a divisor zero gives 0.
#include <bit>
#include <cstdint>

#include "base/Rounding.h"

namespace lmw {

// Sum * (100 / (100 + ProcNDS)); with Round, to kopecks.
double SumWithoutNDS(bool Round, double Sum, double ProcNDS);
// SumWithoutNDS * (ProcNDS / 100); with Round both steps to kopecks.
double SumNDSInSum(bool Round, double Sum, double ProcNDS);
// The same from the sum without VAT SumWithoutNDS gave, where the caller
// needs both.
double NDSOfSumWithout(bool Round, double Without, double ProcNDS);
// Sum * (ProcNDS / (ProcNDS + 100)) to kopecks, and the rest of the sum.
double SumNDSRound2(double Sum, double ProcNDS);
double SumWithoutNDSRound2(double Sum, double ProcNDS);
// Sum * 10000 / (10000 + ProcNSP * (100 + ProcNDS)) and its VAT, unrounded.
double SumWithoutNDSNSP(double Sum, double ProcNDS, double ProcNSP);
double SumNDSInSumNSP(double Sum, double ProcNDS, double ProcNSP);

namespace vatsplit {
// The factors the splits multiply a sum by, each an extended division, and
// the splits from them.
inline long double ratio(long double num, long double den) { return den == 0 ? 0 : num / den; }
inline long double withoutFactor(double procNds) { return ratio(100.0L, 100.0L + procNds); }
inline long double ofWithoutFactor(double procNds) { return static_cast<long double>(procNds) / 100.0L; }
inline long double inSumFactor(double procNds) {
  return ratio(procNds, static_cast<long double>(procNds) + 100.0L);
}
inline double by(double sum, long double factor) { return static_cast<double>(sum * factor); }
inline double ndsRound2(double sum, long double inSum) { return RoundDig(2, by(sum, inSum)); }
inline double withoutRound2(double sum, long double inSum) {
  return StoreReal48(static_cast<double>(static_cast<long double>(sum) - ndsRound2(sum, inSum)));
}
}  // namespace vatsplit

// The unrounded splits and the e-document split of one rate, its factors
// divided once: a document's lines mostly share their rate, and each of
// those divisions is one of the slowest operations a line makes. The values
// are those of the functions above, which divide at each call, bit for bit.
class VatRate {
 public:
  explicit VatRate(double procNds)
      : bits_(std::bit_cast<uint64_t>(procNds)),
        without_(vatsplit::withoutFactor(procNds)),
        ofWithout_(vatsplit::ofWithoutFactor(procNds)),
        inSum_(vatsplit::inSumFactor(procNds)) {}
  // This rate's factors, divided again only where it is not the one held.
  void use(double procNds) {
    if (std::bit_cast<uint64_t>(procNds) != bits_) *this = VatRate(procNds);
  }
  // SumWithoutNDS(false, sum, rate).
  double sumWithout(double sum) const { return StoreReal48(vatsplit::by(sum, without_)); }
  // NDSOfSumWithout(false, without, rate).
  double ndsOfWithout(double without) const { return StoreReal48(vatsplit::by(without, ofWithout_)); }
  // SumNDSInSum(false, sum, rate).
  double ndsInSum(double sum) const { return ndsOfWithout(sumWithout(sum)); }
  // SumNDSRound2(sum, rate).
  double ndsRound2(double sum) const { return vatsplit::ndsRound2(sum, inSum_); }
  // SumWithoutNDSRound2(sum, rate).
  double withoutRound2(double sum) const { return vatsplit::withoutRound2(sum, inSum_); }

 private:
  uint64_t bits_;
  long double without_, ofWithout_, inSum_;
};

}  // namespace lmw
