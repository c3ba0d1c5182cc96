// The fast fixed notation against the library's exact one over values that
// hit its edges: halves at every scale, values a hair off a half, negatives
// rounding to zero, signed zeros, large and tiny values and random ones.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/text/FixedChars.h"

namespace {

std::string exact(double v, int d) {
  char b[400];
  const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, d);
  return std::string(b, r.ptr);
}

std::string fast(double v, int d) {
  char b[400];
  const auto r = lmw::FixedChars(b, b + sizeof b, v, d);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(b, r.ptr);
}

}  // namespace

TEST(FixedChars, SameBytesAsTheLibrary) {
  std::vector<double> values = {0.0,     -0.0,   0.5,     -0.5,    1.5,      2.5,       0.005,   0.015,  0.025,
                                0.125,   -0.125, 1.005,   2.675,   -2.675,   0.0049999, -0.0049, 1e-9,   -1e-9,
                                999999.995, 1e9,  1e9 - 0.5, 123456789.125, 4.35, 0.1 + 0.2, 1.0 / 3, -1.0 / 3,
                                1e15,    1e300,  -1e300,  5e-324,  std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::nan("")};
  for (int i = -2000; i <= 2000; ++i) {
    values.push_back(i / 8.0);
    values.push_back(i / 200.0);
    values.push_back(i * 0.01);
    values.push_back(std::nextafter(i / 200.0, 1e9));
    values.push_back(std::nextafter(i / 200.0, -1e9));
  }
  std::mt19937_64 gen(20261219);
  std::uniform_real_distribution<double> wide(-1e7, 1e7), narrow(-10, 10);
  std::uniform_int_distribution<int> cents(-100000000, 100000000);
  for (int i = 0; i < 100000; ++i) {
    values.push_back(wide(gen));
    values.push_back(narrow(gen));
    values.push_back(cents(gen) / 100.0);
    values.push_back(cents(gen) / 1000.0 + 0.0005);
  }
  int checked = 0;
  for (double v : values)
    for (int d : {0, 1, 2, 3, 4, 5, 8, 9, 12}) {
      ASSERT_EQ(fast(v, d), exact(v, d)) << "value " << exact(v, 20) << " decimals " << d;
      ++checked;
    }
  EXPECT_GT(checked, 3000000);
}

TEST(FixedChars, TooSmallABufferIsTold) {
  char b[3];
  EXPECT_EQ(lmw::FixedChars(b, b + sizeof b, 12.5, 2).ec, std::errc::value_too_large);
  EXPECT_EQ(lmw::FixedChars(b, b + sizeof b, 1.5, 0).ec, std::errc());
}

// Steps of 10^-d written as the decimal text of the whole number with the
// point d places from its end (zeros before it where it is shorter), for
// every count of decimals the writer takes and every length of number.
TEST(FixedChars, StepsGiveTheirDigitsAroundThePoint) {
  auto reference = [](unsigned long long steps, int d, bool neg) {
    std::string digits = std::to_string(steps);
    if (int(digits.size()) <= d) digits.insert(0, size_t(d + 1) - digits.size(), '0');
    if (d > 0) digits.insert(digits.size() - size_t(d), 1, '.');
    return (neg ? "-" : "") + digits;
  };
  std::vector<unsigned long long> steps = {0, 1, 9, 10, 99, 100, 101, 12345, 99999999, 4294967295ULL,
                                           18446744073709551615ULL};
  for (unsigned long long p = 1; p < 10000000000000000000ULL; p *= 10) steps.push_back(p), steps.push_back(p - 1);
  for (const unsigned long long s : steps)
    for (int d = 0; d <= 40; ++d)
      for (const bool neg : {false, true}) {
        char b[80];
        const char* end = lmw::FixedStepsChars(b, s, d, neg);
        ASSERT_EQ(std::string(b, size_t(end - b)), reference(s, d, neg)) << s << " with " << d << " decimals";
      }
}
