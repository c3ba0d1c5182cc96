#include <gtest/gtest.h>

#include "base/Rounding.h"
#include "base/money/Vat.h"

using namespace lmw;

TEST(Vat, TheTwoSplitsDifferInTheLastKopeck) {
  const struct {
    double sum, rate;
    double generalNet, generalVat;  // net first, VAT from the rounded net
    double edocVat, edocNet;        // VAT first, the net is the rest
  } cases[] = {
      {100, 18, 84.75, 15.26, 15.25, 84.75},
      {99.99, 20, 83.33, 16.67, 16.67, 83.32},
      {118, 18, 100, 18, 18, 100},
      {1000, 10, 909.09, 90.91, 90.91, 909.09},
      {100, 0, 100, 0, 0, 100},
      {-118, 18, -100, -18, -18, -100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SumWithoutNDS(true, c.sum, c.rate), StoreReal48(c.generalNet)) << c.sum << " " << c.rate;
    EXPECT_EQ(SumNDSInSum(true, c.sum, c.rate), StoreReal48(c.generalVat)) << c.sum << " " << c.rate;
    EXPECT_EQ(SumNDSRound2(c.sum, c.rate), StoreReal48(c.edocVat)) << c.sum << " " << c.rate;
    EXPECT_NEAR(SumWithoutNDSRound2(c.sum, c.rate), c.edocNet, 1e-9) << c.sum << " " << c.rate;
    EXPECT_NEAR(SumWithoutNDSRound2(c.sum, c.rate) + SumNDSRound2(c.sum, c.rate), c.sum, 1e-9);
  }
}

TEST(Vat, UnroundedSplit) {
  EXPECT_EQ(SumWithoutNDS(false, 100, 18), StoreReal48(100.0 * 100 / 118));
  EXPECT_NEAR(SumWithoutNDS(false, 100, 18), 84.7457627118644, 1e-10);
  EXPECT_NEAR(SumNDSInSum(false, 100, 18), 15.2542372881356, 1e-10);
  EXPECT_EQ(SumWithoutNDS(false, 100, 0), 100);
  // A rate that zeroes the divisor gives 0 rather than infinity.
  EXPECT_EQ(SumWithoutNDS(true, 100, -100), 0);
  EXPECT_EQ(SumNDSRound2(100, -100), 0);
}

TEST(Vat, SalesTaxOnTopOfVatAsTheReceiptExportComputesIt) {
  // The divisor is 10000 + NSP * (100 + NDS), without a term 100 * NDS.
  EXPECT_NEAR(SumWithoutNDSNSP(1000, 20, 5), 1000.0 * 10000 / (10000 + 5 * 120), 1e-9);
  EXPECT_NEAR(SumWithoutNDSNSP(1000, 20, 5), 943.396226415, 1e-8);
  EXPECT_NEAR(SumNDSInSumNSP(1000, 20, 5), 188.679245283, 1e-8);
  EXPECT_EQ(SumWithoutNDSNSP(1000, 20, 0), 1000);
  EXPECT_EQ(SumNDSInSumNSP(1000, 0, 5), 0);
  EXPECT_EQ(SumWithoutNDSNSP(1000, -200, 100), 0);  // divisor zero
}
