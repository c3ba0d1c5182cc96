#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "base/records/Real48.h"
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

// The rounding as it was computed before its double-precision path: every
// value in extended precision, the storing through the record bytes.
double referenceRaw(int32_t n, double x) {
  if (n < -37 || n > 37) throw std::out_of_range("RoundDigits: number of decimals out of range");
  if (std::isnan(x)) throw std::range_error("RoundDigits: not a number");
  if (x == 0) return x;
  static const std::array<double, 75> steps = [] {
    std::array<double, 75> a{};
    for (int k = -37; k <= 37; ++k) a[size_t(k + 37)] = std::strtod(("1e" + std::to_string(-k)).c_str(), nullptr);
    return a;
  }();
  const double step = steps[size_t(n + 37)];
  const long double q = static_cast<long double>(std::fabs(x)) / step + 0.50000001L;
  if (!(q < 9223372036854775807.0L)) throw std::range_error("RoundDigits: value too large");
  const double mag = static_cast<double>(static_cast<int64_t>(q)) * step;
  return x < 0 ? -mag : mag;
}

double referenceStored(double x) {
  unsigned char b[6];
  doubleToReal48(x, b);
  return real48ToDouble(b);
}

uint64_t bitsOf(double x) {
  uint64_t b;
  std::memcpy(&b, &x, 8);
  return b;
}

// The outcome of one call: the result's bits, or the exception's kind and text.
struct Outcome {
  uint64_t bits = 0;
  std::string error;
  bool operator==(const Outcome& o) const { return bits == o.bits && error == o.error; }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) { return os << o.bits << " " << o.error; }

template <class F>
Outcome outcome(F f) {
  try {
    return {bitsOf(f()), {}};
  } catch (const std::out_of_range& e) {
    return {0, std::string("out_of_range: ") + e.what()};
  } catch (const std::range_error& e) {
    return {0, std::string("range_error: ") + e.what()};
  }
}

// Amounts as reports meet them, and the values where a rounding can go wrong.
std::vector<double> roundingValues() {
  std::vector<double> xs = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.005, 0.015, 0.025, 1.005, -1.005, 2.675, 1.125,
                            0.125, -0.125, 0.0049999, 0.0050001, 999.995, -999.995, 1e14, -1e14, 123456789012.345,
                            8.99e15, 4503599627370495.5, 4503599627370496.0, 9007199254740993.0, 1e18, 9.3e18, 1e19,
                            1e30, -1e30, 1e300, 1e-10, -1e-10, 1e-300, 5e-324, -5e-324, 2.2250738585072014e-308,
                            1e38, 1.7e38, -1.7e38, 2.9e-39, 1.5e-39, 0.1 + 0.2, 1.0 / 3, -2.0 / 3,
                            std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::nan(""), -std::nan("")};
  for (int i = -1500; i <= 1500; ++i) {
    for (const double scale : {1.0, 0.1, 0.01, 0.001, 1e-4, 1e-5, 1e-6})
      for (const double x : {(i + 0.5) * scale, i * scale}) {
        xs.push_back(x);
        xs.push_back(std::nextafter(x, 0.0));
        xs.push_back(std::nextafter(x, x < 0 ? -HUGE_VAL : HUGE_VAL));
      }
    xs.push_back(i * 1.1);
    xs.push_back(referenceStored(i * 0.37 + 0.005));
    xs.push_back(i / 100.0 + 0.004999999);
  }
  uint64_t seed = 88172645463325252ull;  // a fixed xorshift: the same values every run
  for (int i = 0; i < 40000; ++i) {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    const double mant = double(seed % 100000000) / 1000.0;
    const double scale = std::pow(10.0, int(seed >> 40) % 25 - 8);
    const double x = (seed & 1 ? -mant : mant) * scale;
    xs.push_back(x);
    xs.push_back(referenceStored(x / 1e6));
    double any;  // any bit pattern at all: every exponent, ties of the 6-byte rounding, NaNs
    std::memcpy(&any, &seed, 8);
    xs.push_back(any);
    const uint64_t tie = (seed & ~uint64_t(0x1FFF)) | 0x1000;  // exactly halfway between two 6-byte values
    std::memcpy(&any, &tie, 8);
    xs.push_back(any);
  }
  return xs;
}

}  // namespace

TEST(Rounding, TheDoublePrecisionPathKeepsEveryResult) {
  const std::vector<double> xs = roundingValues();
  for (size_t i = 0; i < xs.size(); ++i) {
    const double x = xs[i];
    ASSERT_EQ(outcome([&] { return StoreReal48(x); }), outcome([&] { return referenceStored(x); })) << x;
    // A count out of range throws alike for every value: a sample is enough.
    // Beyond the first count whose step count is too large, each larger
    // count is too.
    int tooLarge = 0;
    for (int n = -38; n <= 38 && tooLarge < 1; ++n) {
      if ((n == -38 || n == 38) && i % 64 != 0) continue;
      const Outcome want = outcome([&] { return referenceRaw(n, x); });
      ASSERT_EQ(outcome([&] { return RoundDigitsDbl(n, x); }), want) << n << " " << x;
      if (n >= -2 && n <= 6) {
        ASSERT_EQ(outcome([&] { return RoundDigits(n, x); }),
                  outcome([&] { return referenceStored(referenceRaw(n, x)); }))
            << n << " " << x;
      }
      if (want.error == "range_error: RoundDigits: value too large") ++tooLarge;
    }
  }
}

// The exports write a rounded amount as the digits of its whole number of
// steps, sign first, wherever that number is below 2^32: the same text as
// the rounded value written with as many decimals.
TEST(Rounding, TheStepsAreTheDigitsOfTheRoundedValue) {
  const std::vector<double> xs = roundingValues();
  size_t decided = 0;
  for (const double x : xs) {
    for (int n = 0; n <= 15; ++n) {
      int64_t steps = -1;
      if (!RoundDigitsSteps(n, x, steps)) continue;
      ASSERT_GE(steps, 0) << n << " " << x;
      const double r = RoundDigits(n, x) + 0.0;
      ASSERT_EQ(std::fabs(r), std::fabs(referenceStored(double(steps) * std::pow(10.0, -n)))) << n << " " << x;
      if (steps >= (int64_t(1) << 32)) continue;
      ++decided;
      char want[400];
      const auto w = std::to_chars(want, want + sizeof want, r, std::chars_format::fixed, n);
      ASSERT_EQ(w.ec, std::errc());
      std::string digits = std::to_string(steps);
      if (n > 0) {
        if (int(digits.size()) <= n) digits.insert(0, size_t(n + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - size_t(n), 1, '.');
      }
      if (x < 0 && steps > 0) digits.insert(0, 1, '-');
      ASSERT_EQ(std::string(want, w.ptr), digits) << n << " " << x;
    }
  }
  EXPECT_GT(decided, xs.size());
}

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
