#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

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

TEST(Vat, ARatesFactorsDividedOnceGiveTheSplitsBitForBit) {
  // Lines as an invoice holds them: rates that repeat, change back and
  // forth, a zero of either sign, a rate that zeroes a divisor.
  const struct {
    double sum, rate;
  } lines[] = {{99.99, 20},  {10.5, 20},    {0.01, 20},   {118, 18},     {118, 18},  {1000, 10},    {-118, 18},
               {10.5, 20},   {100, 0},      {100, -0.0},  {100, -100},   {7.77, -100}, {3.3, 12.5}, {12345.67, 10},
               {0.005, 20},  {1.005, 20},   {55.55, 20}};
  VatRate vat(20);
  const auto bits = [](double x) { return std::bit_cast<uint64_t>(x); };
  for (const auto& l : lines) {
    vat.use(l.rate);
    EXPECT_EQ(bits(vat.sumWithout(l.sum)), bits(SumWithoutNDS(false, l.sum, l.rate))) << l.sum << " " << l.rate;
    EXPECT_EQ(bits(vat.ndsOfWithout(l.sum)), bits(NDSOfSumWithout(false, l.sum, l.rate))) << l.sum << " " << l.rate;
    EXPECT_EQ(bits(vat.ndsInSum(l.sum)), bits(SumNDSInSum(false, l.sum, l.rate))) << l.sum << " " << l.rate;
    EXPECT_EQ(bits(vat.ndsRound2(l.sum)), bits(SumNDSRound2(l.sum, l.rate))) << l.sum << " " << l.rate;
    EXPECT_EQ(bits(vat.withoutRound2(l.sum)), bits(SumWithoutNDSRound2(l.sum, l.rate))) << l.sum << " " << l.rate;
  }
  // Independent of the functions: 20 % of 120 is 20, the rest 100.
  vat.use(20);
  EXPECT_EQ(vat.ndsRound2(120), 20);
  EXPECT_EQ(vat.withoutRound2(120), 100);
  EXPECT_NEAR(vat.sumWithout(120), 100, 1e-9);
}
