// The fast fixed notation against the library's exact one over values that
// hit its edges: halves at every scale, values a hair off a half, negatives
// rounding to zero, signed zeros, large and tiny values and random ones.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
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

TEST(FixedChars, EveryDigitAndDecimalsCount) {
  // Values of every digit count (1 to 16) with every decimals count the
  // fast path takes (0 to 15) and past it, at and between halves.
  std::mt19937_64 gen(7177);
  int checked = 0;
  for (int nd = 1; nd <= 16; ++nd)
    for (int d = 0; d <= 17; ++d)
      for (int i = 0; i < 400; ++i) {
        const double lo = std::pow(10.0, nd - 1), hi = std::pow(10.0, nd);
        const double k = std::floor(std::uniform_real_distribution<double>(lo, hi)(gen));
        const double unit = std::pow(10.0, d);
        for (const double x : {k / unit, (k + 0.5) / unit, -(k + 0.25) / unit, -k / unit}) {
          ASSERT_EQ(fast(x, d), exact(x, d)) << "value " << exact(x, 20) << " decimals " << d;
          ++checked;
        }
      }
  EXPECT_EQ(checked, 16 * 18 * 400 * 4);
}

TEST(FixedChars, StepsTextOfEveryLength) {
  // The text of a count of steps against one made digit by digit: every
  // length of the count up to 2^64 - 1, 0 to 40 decimals, either sign.
  const auto plain = [](unsigned long long steps, int d, bool neg) {
    std::string s = std::to_string(steps);
    if (int(s.size()) <= d) s.insert(0, size_t(d + 1) - s.size(), '0');
    if (d > 0) s.insert(s.size() - size_t(d), 1, '.');
    return neg ? "-" + s : s;
  };
  std::mt19937_64 gen(40);
  for (int bits = 0; bits <= 64; ++bits)
    for (int d = 0; d <= 40; ++d)
      for (const bool neg : {false, true}) {
        const unsigned long long top = bits == 64 ? ~0ull : (1ull << bits) - 1;
        for (const unsigned long long steps : {top, bits == 0 ? 0ull : gen() & top, bits == 0 ? 0ull : top >> 1}) {
          char b[80];
          std::memset(b, '#', sizeof b);
          char* end = lmw::FixedStepsChars(b, steps, d, neg);
          const std::string want = plain(steps, d, neg);
          ASSERT_EQ(std::string(b, size_t(end - b)), want) << steps << " " << d;
          EXPECT_EQ(*end, '#');  // nothing written past the text
        }
      }
}
