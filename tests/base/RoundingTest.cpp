#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "base/Globals.h"
#include "base/Real48.h"
#include "base/Rounding.h"

using namespace lmw;

namespace {

struct RoundingCase {
  int n;
  double x;
  double want;
};

// A result must be exactly what the 6-byte format holds for the wanted value.
void expectStored(double got, double want, const char* what, int n, double x) {
  EXPECT_EQ(got, StoreReal48(want)) << what << "(" << n << ", " << x << ")";
}

}  // namespace

TEST(Rounding, RoundDigitsHalvesAwayFromZero) {
  const RoundingCase cases[] = {
      {2, 2.345, 2.35},   {2, -2.345, -2.35},     {2, 1.005, 1.01},
      {2, -1.005, -1.01}, {2, 1.00499, 1.00},     {0, 0.5, 1},
      {0, -0.5, -1},      {0, 0.49, 0},           {-1, 125, 130},
      {-1, -125, -130},   {-2, 149, 100},         {2, 0, 0},
      {4, 12.99995, 13},  {3, 10.0 / 3, 3.333},   {2, 0.125, 0.13},
      {2, 84.745, 84.75}, {2, 1234.565, 1234.57}, {5, 0.000015, 0.00002},
  };
  for (const auto& c : cases) expectStored(RoundDigits(c.n, c.x), c.want, "RoundDigits", c.n, c.x);
  EXPECT_EQ(Round2(2.345), StoreReal48(2.35));
  EXPECT_EQ(RoundDig(1, 0.05), StoreReal48(0.1));
}

TEST(Rounding, ResultsAreSixByteValues) {
  // 1/3 to 12 places is not representable in 40 bits: the result is the
  // nearest 6-byte value, as a record would store it.
  const double r = RoundDigits(12, 1.0 / 3);
  unsigned char b[6];
  doubleToReal48(r, b);
  EXPECT_EQ(real48ToDouble(b), r);
  EXPECT_NEAR(r, 0.333333333333, 1e-12);
}

TEST(Rounding, RoundDigitsRejectsWhatItCannotDo) {
  EXPECT_THROW(RoundDigits(38, 1.0), std::out_of_range);
  EXPECT_THROW(RoundDigits(-38, 1.0), std::out_of_range);
  EXPECT_THROW(RoundDigits(2, 1e30), std::range_error);  // scaled beyond 64 bits
  EXPECT_THROW(RoundDigits(2, NAN), std::range_error);
  EXPECT_NO_THROW(RoundDigits(37, 1e-30));
  EXPECT_EQ(RoundDigitsDbl(2, 1e15 + 0.125), 1e15 + 0.13);  // kept in double precision
}

TEST(Rounding, UpwardRoundings) {
  const struct {
    double (*fn)(int32_t, double);
    const char* name;
    int n;
    double x;
    double want;
  } cases[] = {
      {RoundUp03, "RoundUp03", 2, 1.2329, 1.23},
      {RoundUp03, "RoundUp03", 2, 1.2331, 1.24},
      {RoundUp03, "RoundUp03", 2, -1.239, -1.23},
      {RoundUp03, "RoundUp03", 0, 7.3, 8},
      {RoundUp001, "RoundUp001", 2, 1.23009, 1.23},
      {RoundUp001, "RoundUp001", 2, 1.2302, 1.24},
      {RoundUpDig, "RoundUpDig", 0, 2.0000001, 3},
      {RoundUpDig, "RoundUpDig", 0, 2, 2},
      {RoundUpDig, "RoundUpDig", 0, -1.7, -1},
      {RoundUpDig, "RoundUpDig", -1, 121, 130},
      {RoundUpHalf, "RoundUpHalf", 0, 2.2, 2.5},
      {RoundUpHalf, "RoundUpHalf", 0, 2.5, 3},
      {RoundUpHalf, "RoundUpHalf", 0, 2.7, 3},
      {RoundUpHalf, "RoundUpHalf", 0, 2, 2},
      {RoundUpHalf, "RoundUpHalf", 1, 1.21, 1.25},
      {RoundUpDig, "RoundUpDig", 9, 1.0000001, 1.000001},
      {RoundUpDig, "RoundUpDig", 6, 1.0000001, 1.000001},
      {RoundUpDig, "RoundUpDig", -9, 1234567, 2000000},
      {RoundUpDig, "RoundUpDig", -6, 1234567, 2000000},
  };
  for (const auto& c : cases) expectStored(c.fn(c.n, c.x), c.want, c.name, c.n, c.x);
}

TEST(Rounding, UpwardRoundingIgnoresTheNoiseOfStoredValues) {
  // Prices as a record holds them: 1.10 must stay 1.10, not become 1.11.
  for (double price : {1.1, 2.3, 4.35, 0.7, 19.99, 12345.67}) {
    const double stored = StoreReal48(price);
    EXPECT_EQ(RoundUpDig(2, stored), StoreReal48(price)) << price;
    EXPECT_EQ(RoundUpHalf(2, stored), StoreReal48(price)) << price;
    EXPECT_EQ(RoundUp001(2, stored), StoreReal48(price)) << price;
  }
  EXPECT_EQ(RoundUp03(1, StoreReal48(1.23)), StoreReal48(1.3));  // a remainder of exactly 0.3 counts
}

TEST(Rounding, RoundCenFollowsConfigurationAndEconomyOptions) {
  ScopedGlobals g;
  EXPECT_EQ(RoundCen(3, 12.3456), StoreReal48(12.35));  // never more than two decimals
  EXPECT_EQ(RoundCen(0, 0.45), 0.0);
  EXPECT_EQ(RoundCen(0, 12.45), 12.0);
  globals().ConfigCode = QStringLiteral("Tarin");
  EXPECT_EQ(RoundCen(0, 0.45), StoreReal48(0.45));  // cheap goods keep kopecks
  EXPECT_EQ(RoundCen(0, 12.45), 12.0);
  globals().ConfigCode = QStringLiteral("tarin");  // compared exactly
  EXPECT_EQ(RoundCen(0, 0.45), 0.0);
  globals().ConfigCode.clear();

  globals().FlagEconom = true;
  EXPECT_EQ(RoundCen(2, 1.2331), StoreReal48(1.24));
  EXPECT_EQ(RoundCen(2, 1.2302), StoreReal48(1.23));
  globals().FlagSuperEconom = true;  // wins over the workstation option
  EXPECT_EQ(RoundCen(2, 1.2302), StoreReal48(1.24));
  EXPECT_EQ(RoundCen(2, 1.23009), StoreReal48(1.23));
}
