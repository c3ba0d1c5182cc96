#pragma once
// VAT (НДС) contained in a sum, and the old sales tax (НСП) charged on top of
// it. Rates are percentages (18 means 18 %); results are 6-byte reals.
//
// Two splits that differ in the last kopeck: the general one takes the sum
// without VAT first and derives the VAT from it (the parts need not add up to
// the sum), the e-document one takes the VAT first and subtracts it (the
// parts always add up). A rate that makes a divisor zero gives 0.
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

}  // namespace lmw
