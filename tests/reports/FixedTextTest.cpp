// The fixed-width numbers of the report texts: every text the short path
// makes is the one printf's "%*.*f" (through to_chars) gives, over amounts,
// quantities, halves, ties of the binary value, signs, huge values and the
// values that are no finite number.
#include <gtest/gtest.h>

#include <QString>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "reports/framework/FixedText.h"

using namespace lmw::reports;

namespace {

// The texts as they were made before the short path: to_chars, or printf
// for what to_chars does not take.
QString referenceFixed(double v, int width, int decimals) {
  char buf[400];
  const auto r = std::isfinite(v) ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals)
                                  : std::to_chars_result{buf, std::errc::value_too_large};
  if (r.ec != std::errc()) return QString::asprintf("%*.*f", width, decimals, v);
  return QString::fromLatin1(buf, int(r.ptr - buf)).rightJustified(width);
}

std::vector<double> fixedValues() {
  std::vector<double> xs = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.125, -0.125, 0.375, 0.005, 0.015, 1.005, 2.675,
                            999.995, 1e-9, -1e-9, 1e-300, 5e-324, 4503599627370495.5, 4503599627370496.0, 1e16,
                            -3e17, 1e20, 1e300, std::numeric_limits<double>::max(), std::nan(""),
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (int i = -3000; i <= 3000; ++i) {
    for (const double scale : {1.0, 0.5, 0.25, 0.125, 0.1, 0.01, 0.001, 0.0625}) {
      const double x = i * scale;
      xs.push_back(x);
      xs.push_back(std::nextafter(x, 0.0));
      xs.push_back(std::nextafter(x, x < 0 ? -HUGE_VAL : HUGE_VAL));
    }
    xs.push_back(i / 100.0 + 0.005);
    xs.push_back(i * 1.1);
  }
  uint64_t seed = 88172645463325252ull;  // a fixed xorshift: the same values every run
  for (int i = 0; i < 40000; ++i) {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    const double mant = double(seed % 100000000) / 1000.0;
    const double scale = std::pow(10.0, int(seed >> 40) % 21 - 8);
    xs.push_back((seed & 1 ? -mant : mant) * scale);
    double any;  // any bit pattern at all: every exponent, NaNs
    std::memcpy(&any, &seed, 8);
    xs.push_back(any);
  }
  return xs;
}

}  // namespace

TEST(FixedText, TheShortPathGivesPrintfsTexts) {
  const std::vector<double> xs = fixedValues();
  for (const double x : xs)
    for (int d = 0; d <= 17; ++d) {
      const int w = d % 3 == 0 ? 12 : 0;
      ASSERT_EQ(fixedText(x, w, d), referenceFixed(x, w, d)) << x << " " << d;
      QString line = QStringLiteral("ab");
      appendFixed(line, x, w, d);
      ASSERT_EQ(line, QStringLiteral("ab") + referenceFixed(x, w, d)) << x << " " << d;
      // Written in place of units, after what is there and up to the end,
      // at widths about the digits' and the short path's edge (32 units).
      char16_t units[1024] = {u'a', u'b'};
      const char16_t* end = fixedUnits(units + 2, x, w, d);
      ASSERT_EQ(QString(reinterpret_cast<const QChar*>(units), end - units), line) << x << " " << d;
      static constexpr int kWidths[] = {1, 9, 11, 19, 20, 31, 32, 33};
      const int wu = kWidths[size_t(d) % std::size(kWidths)];
      end = fixedUnits(units + 2, x, wu, d);
      ASSERT_EQ(QString(reinterpret_cast<const QChar*>(units + 2), end - units - 2), referenceFixed(x, wu, d))
          << x << " " << d << " " << wu;
    }
  EXPECT_EQ(fixedText(-0.0, 6, 2), QStringLiteral(" -0.00"));
  EXPECT_EQ(fixedText(0.125, 0, 2), QStringLiteral("0.12"));  // the binary value's tie goes to even
  EXPECT_EQ(fixedText(2.675, 0, 2), QStringLiteral("2.67"));  // a hair below the half
}

// printf("%*d") in place of units: widths below, at and above the digits,
// signs, the ends of the range.
TEST(FixedText, IntegersInPlaceAreThoseOfPrintf) {
  for (const long long v : {0LL, 7LL, -7LL, 1234567890LL, -2147483648LL, 9223372036854775807LL,
                            -9223372036854775807LL - 1})
    for (const int w : {0, 1, 10, 25}) {
      char16_t units[64];
      const char16_t* end = intUnits(units, v, w);
      EXPECT_EQ(QString(reinterpret_cast<const QChar*>(units), end - units), QString::asprintf("%*lld", w, v))
          << v << " " << w;
    }
}
