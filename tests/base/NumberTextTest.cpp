#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "base/text/SmallPoint.h"
#include "platform/sys/Clock.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
const QString kNbsp = QString(QChar(0x00A0));
}  // namespace

TEST(NumberText, QuantityFormats) {
  ScopedGlobals g;
  const struct {
    QString got, want;
  } cases[] = {
      {FmtKolZero(10, 3, QStringLiteral("-"), 0), blanks(9) + QStringLiteral("-")},
      {FmtKolZero(10, 3, QStringLiteral("-"), 5), blanks(9) + QStringLiteral("5")},
      {FmtKolZero(10, 3, QStringLiteral("-"), 5.25), blanks(5) + QStringLiteral("5.250")},
      {FmtKolZero(10, 3, QStringLiteral("-"), 5.00000001), blanks(9) + QStringLiteral("5")},
      {FmtKolZero(10, 3, QStringLiteral("-"), -5.0000002), blanks(4) + QStringLiteral("-5.000")},
      {FmtKolZero(2, 3, QStringLiteral("-"), 1234.5), QStringLiteral("1234.500")},  // never cut
      {FmtKolType(8, 2, QStringLiteral("f"), 1234.5), QStringLiteral(" 1234.50")},
      {FmtKolType(8, 2, QStringLiteral("n"), 1234.5), QStringLiteral("1") + kNbsp + QStringLiteral("234.50")},
      {FmtKolType(8, 2, QStringLiteral("n"), 1234), blanks(3) + QStringLiteral("1") + kNbsp + QStringLiteral("234")},
      {FmtKolType(8, 2, QStringLiteral("x"), 1234), QString()},  // an unknown letter: the empty text
      {FmtKolNZero(8, 3, QStringLiteral("-"), true, 0), blanks(3) + QStringLiteral("0.000")},
      {FmtKolNZero(8, 3, QStringLiteral("-"), true, 2), blanks(3) + QStringLiteral("2.000")},
      {FmtKolNZero(8, 3, QStringLiteral("-"), false, 0), blanks(7) + QStringLiteral("-")},
      {FmtKolNZero(10, 3, QStringLiteral("-"), false, 1234567.5),
       QStringLiteral("1") + kNbsp + QStringLiteral("234") + kNbsp + QStringLiteral("567.500")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(NumberText, NumberFormats) {
  ScopedGlobals g;
  const struct {
    QString got, want;
  } cases[] = {
      {FmtNumDash(8, 2, 0), blanks(6) + QStringLiteral("- ")},
      {FmtNumDash(8, 2, 0.004), blanks(4) + QStringLiteral("0.00")},   // only an exact zero is a dash
      {FmtNumDash(8, 2, -0.004), blanks(4) + QStringLiteral("0.00")},  // no "-0.00"
      {FmtNumDash(8, 2, 2.345), blanks(4) + QStringLiteral("2.35")},   // halves away from zero, as RoundDig
      {FmtNumDash(8, 2, -2.345), blanks(3) + QStringLiteral("-2.35")},
      {FmtNumDash(8, 2, 1.005), blanks(4) + QStringLiteral("1.01")},
      {FmtNumDash(8, 2, StoreReal48(2.345)), blanks(4) + QStringLiteral("2.35")},  // as a record holds it
      {FmtNumFZero(6, 1, QStringLiteral("нет"), 0), blanks(3) + QStringLiteral("нет")},
      {FmtNumFZero(6, 1, QStringLiteral("нет"), 7), blanks(3) + QStringLiteral("7.0")},
      {FmtNumNZero(6, 0, QStringLiteral(""), 0), blanks(6)},
      {FmtNumNZero(6, 0, QStringLiteral(""), -1234), QStringLiteral("-1") + kNbsp + QStringLiteral("234")},
      {FmtNumN(4, 0, 0), blanks(3) + QStringLiteral("0")},
      {FmtNumN(12, 2, 999999.999),
       QStringLiteral("1") + kNbsp + QStringLiteral("000") + kNbsp + QStringLiteral("000.00")},
      {FmtNumPoint(7, 3, 1.5), QStringLiteral("  1.500")},
      {FmtNumPoint(0, 4, 0.0012), QStringLiteral("0.0012")},  // the decimals' leading zeros
      {FmtNumPoint(0, 3, -0.0005), QStringLiteral("-0.001")},
      {FmtNumPoint(0, 3, -0.0004), QStringLiteral("0.000")},
      {RealToStr15d5(1.5), blanks(8) + QStringLiteral("1.50000")},
      {DblToStr15d5(-0.000005), blanks(7) + QStringLiteral("-0.00001")},
      {DblToStr1d5(12.3), QStringLiteral("12.30000")},
      {FmtNumSettings(0, 5, 1e20, FmtSetPoint()), QStringLiteral("100000000000000000000.00000")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

  TFormatSettings comma;
  comma.DecimalSeparator = QLatin1Char(',');
  EXPECT_EQ(FmtNumSettings(6, 2, 1.5, comma), QStringLiteral("  1,50"));
  globals().DecimalSeparator = QLatin1Char(',');
  EXPECT_EQ(FmtNumDash(6, 2, 1.5), QStringLiteral("  1,50"));
  EXPECT_EQ(FmtNumPoint(6, 2, 1.5), QStringLiteral("  1.50"));  // files keep the point
}

namespace {
// The formatter as it stood before its powers of ten came from a table and
// its texts could be added to a line: the reference the fast path must keep
// to the byte.
QString referenceFixed(int W, int D, double X, QChar decSep, QChar thouSep, bool grouped) {
  bool negative = std::signbit(X);
  const double r = RoundDigitsDbl(D, std::fabs(X));
  const auto k = static_cast<int64_t>(std::llround(r * std::pow(10.0, D)));
  if (k == 0) negative = false;
  QString t = QString::number(k);
  if (D > 0 && t.size() <= D) t = QString(D + 1 - t.size(), QLatin1Char('0')) + t;
  const int point = D > 0 ? int(t.size()) - D : int(t.size());
  QString out;
  if (negative) out += QLatin1Char('-');
  for (int j = 0; j < point; ++j) {
    if (grouped && !thouSep.isNull() && j > 0 && (point - j) % 3 == 0) out += thouSep;
    out += t[j];
  }
  if (D > 0) out += decSep + t.mid(point);
  return out.rightJustified(W);
}
}  // namespace

TEST(NumberText, TheFastFormatterKeepsEveryByte) {
  ScopedGlobals g;
  std::vector<double> xs = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.005, 0.015, 0.025, 1.005, -1.005, 2.675,
                            1.125, 0.125, -0.125, 0.0049999, 0.0050001, 999.995, -999.995, 1e14, -1e14,
                            123456789012.345, 8.99e15, 8.999999e14, 9e13 + 0.005, 4503599627370495.5,
                            1e-10, -1e-10, 1234567.891, 0.1 + 0.2, 1.0 / 3, -2.0 / 3};
  // Kopeck halves and the values a 6-byte field gives back.
  for (int i = -2000; i <= 2000; ++i) {
    xs.push_back(i / 100.0 + 0.005);
    xs.push_back(i * 1.1);
    xs.push_back(StoreReal48(i * 0.37 + 0.005));
  }
  uint64_t seed = 88172645463325252ull;  // a fixed xorshift: the same values every run
  for (int i = 0; i < 20000; ++i) {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    const double mant = double(seed % 100000000) / 1000.0;
    const double scale = std::pow(10.0, int(seed >> 40) % 13 - 4);
    xs.push_back((seed & 1 ? -mant : mant) * scale);
  }
  const TFormatSettings& point = FmtSetPoint();
  const QString prefix = QStringLiteral("ab|");
  for (const double x : xs)
    for (int d = 0; d <= 6; ++d)
      for (const int w : {0, 9, 12, 32, 33, 40}) {
        const bool exact = std::fabs(x) * std::pow(10.0, d) < 9e15;
        if (exact) {
          ASSERT_EQ(FmtNumPoint(w, d, x), referenceFixed(w, d, x, point.DecimalSeparator, point.ThousandSeparator, false))
              << x << " " << d << " " << w;
          ASSERT_EQ(FmtNumN(w, d, x), referenceFixed(w, d, x, globals().DecimalSeparator, globals().ThousandSeparator, true))
              << x << " " << d << " " << w;
          ASSERT_EQ(FmtNumDash(w, d, x), x == 0 ? QStringLiteral("- ").rightJustified(w)
                                                : referenceFixed(w, d, x, globals().DecimalSeparator,
                                                                 globals().ThousandSeparator, false))
              << x << " " << d << " " << w;
        }
        char16_t into[160];
        if (w == 0) {
          const int k = FixedDigitsInto(into, d, x, point.DecimalSeparator);
          if (exact) { ASSERT_EQ(QString(reinterpret_cast<const QChar*>(into), k), FmtNumPoint(0, d, x)) << x << " " << d; }
        }
        int n = KolZeroInto(into, w, d, u"- ", x);
        if (n >= 0) { ASSERT_EQ(QString(reinterpret_cast<const QChar*>(into), n), FmtKolZero(w, d, QStringLiteral("- "), x)); }
        if (exact || x == 0) { ASSERT_GE(n, 0) << x << " " << d << " " << w; }
        n = NumDashInto(into, w, d, x);
        if (n >= 0) { ASSERT_EQ(QString(reinterpret_cast<const QChar*>(into), n), FmtNumDash(w, d, x)); }
        if (exact || x == 0) { ASSERT_GE(n, 0) << x << " " << d << " " << w; }
        n = FixedInto(into, w, d, x);
        if (n >= 0) { ASSERT_EQ(QString(reinterpret_cast<const QChar*>(into), n), FormatFixed(w, d, x, DefaultFormatSettings())); }
        if (exact) { ASSERT_GE(n, 0) << x << " " << d << " " << w; }
        QString line = prefix;
        AppendNumDash(line, w, d, x);
        ASSERT_EQ(line, prefix + FmtNumDash(w, d, x)) << x << " " << d << " " << w;
        line = prefix;
        AppendNumPoint(line, w, d, x);
        ASSERT_EQ(line, prefix + FmtNumPoint(w, d, x)) << x << " " << d << " " << w;
        line = prefix;
        AppendKolFixed(line, w, d, x);
        ASSERT_EQ(line, prefix + FmtKolType(w, d, QStringLiteral("f"), x)) << x << " " << d << " " << w;
        line = prefix;
        AppendFixed(line, w, d, x);
        ASSERT_EQ(line, prefix + FormatFixed(w, d, x, DefaultFormatSettings())) << x << " " << d << " " << w;
      }
  // Wider than the line buffer, and beyond the exact range.
  for (const double x : {1.5, -2.25, 1e20, -3e17, std::nan(""), HUGE_VAL}) {
    QString line = prefix;
    AppendNumDash(line, 150, 2, x);
    EXPECT_EQ(line, prefix + FmtNumDash(150, 2, x));
    line = prefix;
    AppendNumPoint(line, 150, 2, x);
    EXPECT_EQ(line, prefix + FmtNumPoint(150, 2, x));
    for (const int d : {-1, 2, 40}) {
      line = prefix;
      AppendKolFixed(line, 150, d, x);
      EXPECT_EQ(line, prefix + FmtKolType(150, d, QStringLiteral("f"), x)) << x << " " << d;
      line = prefix;
      AppendFixed(line, 150, d, x);
      EXPECT_EQ(line, prefix + FormatFixed(150, d, x, DefaultFormatSettings())) << x << " " << d;
    }
  }
  // A quantity's decimals in the separator of the settings.
  globals().DecimalSeparator = QLatin1Char(',');
  for (const double x : {2.5, -0.125, 3.0, 1e20}) {
    QString line = prefix;
    AppendKolFixed(line, 1, 3, x);
    EXPECT_EQ(line, prefix + FmtKolType(1, 3, QStringLiteral("f"), x)) << x;
    line = prefix;
    AppendFixed(line, 7, 2, x);
    EXPECT_EQ(line, prefix + FormatFixed(7, 2, x, DefaultFormatSettings())) << x;
    char16_t at[160];
    const int n = FixedInto(at, 7, 2, x);
    if (n >= 0) { EXPECT_EQ(QString(reinterpret_cast<const QChar*>(at), n), FormatFixed(7, 2, x, DefaultFormatSettings())) << x; }
  }
  QString comma = prefix;
  AppendKolFixed(comma, 1, 3, 2.5);
  EXPECT_EQ(comma, prefix + QStringLiteral("2,500"));
  EXPECT_EQ(FmtNumPoint(150, 2, -2.25), QStringLiteral("-2.25").rightJustified(150));
  // Where the buffered forms leave the value to the text forms.
  char16_t into[160];
  for (const double x : {1e20, -3e17, std::nan(""), HUGE_VAL, 1.5}) {
    EXPECT_EQ(KolZeroInto(into, 120, 2, u"- ", x), -1) << x;
    EXPECT_EQ(NumDashInto(into, 120, 2, x), -1) << x;
    EXPECT_EQ(FixedInto(into, 120, 2, x), -1) << x;
  }
  EXPECT_EQ(KolZeroInto(into, 9, 2, u"- ", 1e20), -1);
  EXPECT_EQ(NumDashInto(into, 12, 2, std::nan("")), -1);
}

TEST(NumberText, NumberTextsByHand) {
  // Halves, signed zeros, every decimals count's edge, groups of three and
  // the largest exact values, each text worked out by hand.
  ScopedGlobals g;
  const QString nb = kNbsp;
  const struct {
    QString got, want;
  } cases[] = {
      {FmtNumPoint(0, 2, 0.005), QStringLiteral("0.01")},
      {FmtNumPoint(0, 2, -0.005), QStringLiteral("-0.01")},
      {FmtNumPoint(0, 2, -0.004), QStringLiteral("0.00")},
      {FmtNumPoint(0, 0, -0.0), QStringLiteral("0")},
      {FmtNumPoint(0, 3, -0.0), QStringLiteral("0.000")},
      {FmtNumPoint(0, 0, 2.5), QStringLiteral("3")},
      {FmtNumPoint(0, 0, -2.5), QStringLiteral("-3")},
      {FmtNumPoint(0, 0, 0.4999999), QStringLiteral("0")},
      {FmtNumPoint(0, 0, 0.49999999), QStringLiteral("1")},  // a hair below a half is a half
      {FmtNumPoint(0, 1, 0.05), QStringLiteral("0.1")},
      {FmtNumPoint(0, 1, 0.95), QStringLiteral("1.0")},
      {FmtNumPoint(0, 2, 99.995), QStringLiteral("100.00")},
      {FmtNumPoint(0, 9, 1.5e-9), QStringLiteral("0.000000002")},
      {FmtNumPoint(0, 10, 0.00048828125), QStringLiteral("0.0004882813")},  // 2^-11: a tie in binary too
      {FmtNumPoint(0, 4, -0.00048828125), QStringLiteral("-0.0005")},
      {FmtNumPoint(0, 22, 1e-22), QStringLiteral("0.0000000000000000000001")},
      {FmtNumPoint(0, 30, 1.5e-30), QStringLiteral("0.000000000000000000000000000002")},
      {FmtNumPoint(0, 37, -2e-37), QStringLiteral("-0.0000000000000000000000000000000000002")},
      {FmtNumPoint(0, 2, 1234567.891), QStringLiteral("1234567.89")},
      {FmtNumPoint(0, 0, 999999999999999.0), QStringLiteral("999999999999999")},
      {FmtNumPoint(0, 0, -8999999999999998.0), QStringLiteral("-8999999999999998")},
      {FmtNumPoint(0, 1, 123456789012345.6), QStringLiteral("123456789012345.6")},  // past 2^50 tenths
      {FmtNumPoint(0, 2, 1125899906842.62), QStringLiteral("1125899906842.62")},    // about 2^50 kopecks
      {FmtNumPoint(12, 2, -1234.5), QStringLiteral("    -1234.50")},
      {FmtNumPoint(3, 2, -1234.5), QStringLiteral("-1234.50")},
      {FmtNumN(0, 0, 100), QStringLiteral("100")},
      {FmtNumN(0, 0, 1000), QStringLiteral("1") + nb + QStringLiteral("000")},
      {FmtNumN(0, 0, -1000), QStringLiteral("-1") + nb + QStringLiteral("000")},
      {FmtNumN(0, 0, 999999), QStringLiteral("999") + nb + QStringLiteral("999")},
      {FmtNumN(0, 2, -1000000.004), QStringLiteral("-1") + nb + QStringLiteral("000") + nb + QStringLiteral("000.00")},
      {FmtNumN(0, 0, 1234567890123456.0), QStringLiteral("1") + nb + QStringLiteral("234") + nb + QStringLiteral("567") +
                                              nb + QStringLiteral("890") + nb + QStringLiteral("123") + nb +
                                              QStringLiteral("456")},
      {FloatToStrGrouped(0, 2, 1234567.891), QStringLiteral("1'234'567.89")},
      {FloatToStrGrouped(8, 0, -12345), QStringLiteral(" -12'345")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(NumberText, EveryDigitAndDecimalsCountKeepsThePlainReference) {
  // Whole numbers of every digit count (1 to 16) as units of every decimals
  // count (0 to 37), exactly, at a half unit and between, of either sign;
  // each text form against the plain formatter above, separators and
  // grouping included.
  ScopedGlobals g;
  uint64_t seed = 0x2545F4914F6CDD1Dull;  // a fixed xorshift: the same values every run
  const auto next = [&seed] {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    return seed;
  };
  static constexpr uint64_t kTen[17] = {1ull,           10ull,           100ull,           1000ull,
                                        10000ull,       100000ull,       1000000ull,       10000000ull,
                                        100000000ull,   1000000000ull,   10000000000ull,   100000000000ull,
                                        1000000000000ull, 10000000000000ull, 100000000000000ull,
                                        1000000000000000ull, 10000000000000000ull};
  const TFormatSettings& point = FmtSetPoint();
  const QString prefix = QStringLiteral("ab|");
  // A line kept between figures, as the reports keep theirs: the figures
  // go into its room, and a copy of it taken meanwhile keeps its text.
  QString kept, want;
  kept.reserve(256);
  int checked = 0;
  for (int i = 0; i < 400000; ++i) {
    const uint64_t r = next();
    const int d = (r >> 4) % 8 == 0 ? int((r >> 8) % 38) : int((r >> 8) % 23);
    // Past 10^22 a power of ten is no double: 10^d as the library's table
    // and this file's compiler make it may differ by its last bit, which
    // moves the 16th digit, so those decimals counts take 15 digits at most.
    const int nd = 1 + int(r % (d > 22 ? 15 : 16));
    const uint64_t k = kTen[nd - 1] + next() % (kTen[nd] - kTen[nd - 1]);
    const double unit = std::pow(10.0, d);
    double x;
    switch ((r >> 16) % 4) {
      case 0: x = double(k) / unit; break;
      case 1: x = (double(k) + 0.5) / unit; break;
      case 2: x = (double(k) + double(next() % 1000) / 1000.0) / unit; break;
      default: x = StoreReal48(double(k) / unit); break;
    }
    if ((r >> 20) & 1) x = -x;
    if (!(std::fabs(x) * unit < 9e15)) continue;  // the general path's values
    ++checked;
    const int w = int((r >> 24) % 30);
    SCOPED_TRACE(testing::Message() << std::hexfloat << x << std::defaultfloat << " d " << d << " w " << w);
    ASSERT_EQ(FmtNumPoint(w, d, x), referenceFixed(w, d, x, point.DecimalSeparator, point.ThousandSeparator, false));
    ASSERT_EQ(FmtNumN(w, d, x), referenceFixed(w, d, x, globals().DecimalSeparator, globals().ThousandSeparator, true));
    QString line = prefix;
    AppendNumPoint(line, w, d, x);
    ASSERT_EQ(line, prefix + referenceFixed(w, d, x, point.DecimalSeparator, point.ThousandSeparator, false));
    if (std::fabs(x) <= 1e10) {
      ASSERT_EQ(FloatToStrGrouped(w, d, x), referenceFixed(w, d, x, point.DecimalSeparator, u'\'', true));
    }
    char16_t into[160];
    const int n = FixedDigitsInto(into, d, x, QLatin1Char(','));
    ASSERT_EQ(QString(reinterpret_cast<const QChar*>(into), n), referenceFixed(0, d, x, QLatin1Char(','), QChar(), false));
    if (kept.size() > 200) {
      kept.resize(0);
      want.clear();
    }
    QString before;
    if (i % 5 == 0) before = kept;
    AppendNumPoint(kept, w, d, x);
    want += referenceFixed(w, d, x, point.DecimalSeparator, point.ThousandSeparator, false);
    ASSERT_EQ(kept, want);
    ASSERT_EQ(kept.utf16()[kept.size()], 0);
    if (!before.isNull()) {
      // The copy grows apart from the line.
      const QString copy = before;
      AppendNumPoint(before, 9, 1, 7.25);
      ASSERT_EQ(before, copy + QStringLiteral("      7.3"));
      ASSERT_EQ(kept, want);
    }
    if (i % 3 == 0) kept.squeeze();  // the next figures meet a full block
  }
  EXPECT_GT(checked, 300000);
}

TEST(NumberText, QuantityCellsOfWholeFigures) {
  // Most stock is whole: its cell is the digits, a sign before them, no
  // grouping and no decimals, blanks before to the width; zero is the
  // caller's dash. Figures by hand.
  ScopedGlobals g;
  const struct {
    int w, d;
    double x;
    const char* text;  // nullptr: -1, the caller formats it itself
  } cases[] = {
      {0, 3, 0.0, "- "},
      {5, 3, 0.0, "   - "},
      {0, 3, -0.0, "- "},
      {0, 3, 12.0, "12"},
      {6, 3, -12.0, "   -12"},
      {0, 2, 1234567.0, "1234567"},
      {0, 3, 4294967296.0, "4294967296"},
      {0, 3, 999999999999999.0, "999999999999999"},
      {0, 3, 1e15, "1000000000000000"},
      {0, 3, -1e15, "-1000000000000000"},
      {0, 0, 8999999999999999.0, "8999999999999999"},
      {0, 3, 9007199254740992.0, nullptr},
      {0, 3, 1.00000009, "1"},
      {0, 3, 1.0000001, "1.000"},  // its double lies a hair past 1e-7
      {0, 3, -7.00000005, "-7"},
      {0, 3, 2.5, "2.500"},
      {0, 2, -0.125, "-0.13"},
      {96, 0, 7.0, "7"},
      {3, 1, 12345.0, "12345"},
      {97, 0, 7.0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " " << c.d << " " << c.x);
    char16_t out[170];
    std::fill(std::begin(out), std::end(out), u'#');
    const int n = KolZeroInto(out, c.w, c.d, u"- ", c.x);
    if (!c.text) {
      EXPECT_EQ(n, -1);
      EXPECT_EQ(out[0], u'#');
      continue;
    }
    const QString want = QString(std::max(0, c.w - int(std::strlen(c.text))), QLatin1Char(' ')) + QLatin1String(c.text);
    ASSERT_EQ(n, want.size());
    EXPECT_EQ(QString(reinterpret_cast<const QChar*>(out), n), want);
    EXPECT_EQ(out[n], u'#');
  }
}

TEST(NumberText, NumPointBytesAreTheTextsBytes) {
  // The exchange files' bytes of FmtNumPoint: halves, the edges of the exact
  // range and the longest texts it gives (many decimals, a sign), each kept
  // within the room the callers give; outside the range nothing is written.
  ScopedGlobals g;
  globals().DecimalSeparator = QLatin1Char(',');  // the files keep the point
  const double xs[] = {0.0,
                       -0.0,
                       5.0,
                       -7.0,
                       123456.0,
                       -1e14,
                       8999999999999.0,
                       0.005,
                       -0.005,
                       2.675,
                       1.005,
                       -1.005,
                       0.125,
                       999.995,
                       123456789012.345,
                       -8.99e15,
                       8.999999e14,
                       4503599627370495.5,
                       -1e-30,
                       3e-37,
                       -1.0 / 3,
                       1e20,
                       -3e17,
                       std::nan(""),
                       HUGE_VAL,
                       -HUGE_VAL};
  for (const double x : xs)
    for (const int d : {-1, 0, 2, 3, 8, 20, 37}) {
      char b[64];
      std::memset(b, '#', sizeof b);
      const int n = NumPointInto(b, d, x);
      const bool exact = std::fabs(x) * std::pow(10.0, std::max(d, 0)) < 9e15;
      ASSERT_EQ(n >= 0, exact) << x << " " << d;
      if (n < 0) {
        EXPECT_EQ(b[0], '#');
        continue;
      }
      EXPECT_LE(n, 40) << x << " " << d;
      EXPECT_EQ(QByteArray(b, n), FmtNumPoint(0, d, x).toLatin1()) << x << " " << d;
      EXPECT_EQ(b[n], '#');
    }
}

TEST(NumberText, PointBytesAreThePointTextOverManyValues) {
  // The byte forms work out their digits apart from the text forms: both
  // must give the same characters for every value an exchange file meets
  // (kopeck and thousandth halves, a 6-byte field's values, whole numbers,
  // signed zeros, the edges of the exact range, tiny and odd bit patterns).
  ScopedGlobals g;
  std::vector<double> xs = {0.0, -0.0, std::nan(""), HUGE_VAL, -HUGE_VAL, 5e-324, -5e-324, 2.2250738585072014e-308,
                            0.49999999, 0.50000001, 9e15, -9e15, 8999999999999999.0, 4503599627370496.0};
  for (int d = 0; d <= 37; ++d) {
    const double edge = 9e15 / std::pow(10.0, d);
    for (const double f : {0.999999999999, 0.9999999, 1.0, 1.0000001})
      for (const double s : {1.0, -1.0}) xs.push_back(s * edge * f);
  }
  for (int i = -20000; i <= 20000; ++i) {
    xs.push_back(i / 100.0 + 0.005);
    xs.push_back(i / 1000.0 + 0.0005);
    xs.push_back(i / 1000.0);
    xs.push_back(StoreReal48(i * 0.37 + 0.005));
    xs.push_back(StoreReal48(i * 1.1));
    xs.push_back(-(i / 100.0 + 0.005));
  }
  uint64_t seed = 0x9E3779B97F4A7C15ull;  // a fixed xorshift: the same values every run
  const auto next = [&seed] {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    return seed;
  };
  for (int i = 0; i < 300000; ++i) {
    const uint64_t r = next();
    const double cents = double(int64_t(r % 2000000001) - 1000000000) / 100.0;
    xs.push_back(cents);
    xs.push_back(std::nextafter(cents, 1e300));
    xs.push_back(std::nextafter(cents, -1e300));
    xs.push_back(double(r >> 11) / std::pow(10.0, int(r % 23)));
    double bits;
    const uint64_t b = next();
    std::memcpy(&bits, &b, 8);
    xs.push_back(bits);
  }
  const std::vector<int> ds = {-1, 0, 1, 2, 3, 4, 5, 6, 8, 10, 15, 16, 20, 22, 23, 30, 37};
  const std::vector<int> ws = {0, 4, 5, 12, 112, 113};
  for (size_t i = 0; i < xs.size(); ++i) {
    const double x = xs[i];
    const int d = ds[i % ds.size()];
    const int w = ws[(i / ds.size()) % ws.size()];
    const QByteArray want = FmtNumPoint(0, d, x).toLatin1();
    char b[64];
    std::memset(b, '#', sizeof b);
    const int n = NumPointInto(b, d, x);
    const bool exact = std::fabs(x) * std::pow(10.0, std::max(d, 0)) < 9e15;
    ASSERT_EQ(n >= 0, exact) << x << " " << d;
    if (n >= 0) {
      ASSERT_EQ(QByteArray(b, n), want) << x << " " << d;
      ASSERT_EQ(b[n], '#') << x << " " << d;
    }
    char f[170];
    std::memset(f, '#', sizeof f);
    const int m = FmtNumPointInto(f, w, d, x);
    const QByteArray wide = FmtNumPoint(w, d, x).toLatin1();
    if (m >= 0) {
      ASSERT_EQ(QByteArray(f, m), wide) << x << " " << d << " " << w;
      ASSERT_EQ(f[m], '#') << x << " " << d << " " << w;
    } else {
      ASSERT_GT(wide.size(), 160) << x << " " << d << " " << w;
    }
    // The small form both take first: the same text where it takes the value.
    char s[smallpoint::kRoom];
    if (const char* p = smallpoint::Text(s, d, x)) {
      ASSERT_EQ(QByteArray(p, s + smallpoint::kEnd - p), want) << x << " " << d;
    }
    // The writers' form.
    char g[170];
    const int k = smallpoint::Into(g, w, d, x);
    ASSERT_EQ(k, m) << x << " " << d << " " << w;
    if (k >= 0) {
      ASSERT_EQ(QByteArray(g, k), wide) << x << " " << d << " " << w;
    }
  }
  char s[smallpoint::kRoom];
  const struct {
    int w, d;
    double x;
    const char* text;
  } taken[] = {{4, 2, 10.5, "10.50"},   {5, 3, 3.0, "3.000"},     {1, 0, 20, "20"},
               {4, 2, -0.004, "0.00"},  {4, 2, -0.0, "0.00"},     {1, 6, 4294.967294, "4294.967294"},
               {4, 2, -1.005, "-1.01"}, {6, 4, 0.00005, "0.0001"}};
  for (const auto& t : taken) {
    SCOPED_TRACE(t.text);
    const char* p = smallpoint::Text(s, t.d, t.x);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(QByteArray(p, s + smallpoint::kEnd - p), QByteArray(t.text));
  }
  // Too many decimals, a rounding double precision does not decide (2^48
  // units on), 2^50 units, no number.
  EXPECT_EQ(smallpoint::Text(s, 10, 1.5), nullptr);
  EXPECT_EQ(smallpoint::Text(s, 2, 2814749767106.56), nullptr);
  EXPECT_EQ(smallpoint::Text(s, 0, 1125899906842624.0), nullptr);
  EXPECT_EQ(smallpoint::Text(s, 2, std::nan("")), nullptr);
}

TEST(NumberText, PointBytesOfUpToNineDecimalsAreThePointText) {
  // Prices net of VAT go out at eight decimals, and quantities of many
  // digits at fewer: net prices of a goods list's kopeck prices and rates,
  // the values beside them, ties one unit either way, the edge of 2^50
  // steps, signed zeros and whole numbers.
  ScopedGlobals g;
  std::vector<double> xs = {0.0, -0.0, 1.0, -1.0, 100.0, 1e6, -1e6, 0.5e-9, 1e-9, 5e-10, -5e-10, 0.123456785};
  for (const int vat : {0, 10, 18, 20})
    for (int cents = 1; cents <= 200000; cents += 7) {
      const double net = (cents / 100.0) * 100 / (100 + vat);
      xs.push_back(net);
      xs.push_back(-net);
      xs.push_back(StoreReal48(cents / 100.0) * 100 / (100 + vat));
      xs.push_back(std::nextafter(net, 1e300));
      xs.push_back(std::nextafter(net, -1e300));
    }
  for (int d = 1; d <= 9; ++d) {
    const double unit = std::pow(10.0, -d);
    for (int64_t k : {int64_t(1), int64_t(4294967295), int64_t(4294967296), (int64_t(1) << 50) - 1,
                      int64_t(1) << 50, (int64_t(1) << 50) + 1, (int64_t(1) << 52) - 3})
      for (const double half : {0.0, 0.5, 0.49999, 0.50001}) {
        xs.push_back((double(k) + half) * unit);
        xs.push_back(-(double(k) + half) * unit);
      }
  }
  uint64_t seed = 0x2545F4914F6CDD1Dull;  // a fixed xorshift: the same values every run
  const auto next = [&seed] {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    return seed;
  };
  for (int i = 0; i < 200000; ++i) {
    const uint64_t r = next();
    xs.push_back(double(r >> 14) / std::pow(10.0, int(r % 16)));
    xs.push_back(double(int64_t(r % 2000000001) - 1000000000) / 100.0 / 1.2);
  }
  for (const double x : xs)
    for (int d = 1; d <= 9; ++d) {
      char b[64];
      std::memset(b, '#', sizeof b);
      const int n = NumPointInto(b, d, x);
      const double units = std::fabs(x) * std::pow(10.0, d);
      ASSERT_EQ(n >= 0, units < 9e15) << x << " " << d;
      // (From 2^48 units on the two may part at the last digit; none of
      // these fields holds so many.)
      if (n < 0 || units >= 281474976710656.0) continue;
      ASSERT_EQ(QByteArray(b, n), FmtNumPoint(0, d, x).toLatin1()) << x << " " << d;
      ASSERT_EQ(b[n], '#') << x << " " << d;
    }
}

TEST(NumberText, PointBytesOverWidthsDecimalsAndEdges) {
  // The byte forms as the exchange writers put them, at each width and
  // count of decimals: halves of the last decimal (exact and as written),
  // signed zeros, both sides of 2^32 and 2^50 steps, from 2^48 units on,
  // beyond the exact range, NaN and infinities, too wide for the buffer.
  // Figures from Python's decimal module: the binary value's units and a
  // hair of 1e-8 of a unit, cut (so a written half whose double lies just
  // below it still goes up, one farther below does not), and "%.*f" of the
  // binary value beyond the exact range.
  ScopedGlobals g;
  const struct {
    int w, d;
    double x;
    const char* text;  // nullptr: FmtNumPointInto gives -1
  } cases[] = {
      {0, 2, 10.5, "10.50"},
      {8, 2, 10.5, "10.50"},
      {0, -1, 2.5, "3"},
      {0, 0, -0.0, "0"},
      {4, 2, -0.0, "0.00"},
      {3, 2, -0.004, "0.00"},
      {0, 2, -0.005, "-0.01"},
      {0, 2, 0.005, "0.01"},
      {0, 0, 0.5, "1"},
      {0, 0, -0.5, "-1"},
      {0, 0, 2.5, "3"},
      {0, 1, 0.05, "0.1"},
      {0, 1, 1.25, "1.3"},
      {0, 1, -1.25, "-1.3"},
      {0, 2, 2.675, "2.68"},
      {7, 2, -2.675, "-2.68"},
      {0, 2, 1.005, "1.01"},
      {0, 3, 0.0005, "0.001"},
      {0, 3, 1.0005, "1.001"},
      {0, 4, 0.00005, "0.0001"},
      {0, 5, 0.000005, "0.00001"},
      {0, 6, 0.0000005, "0.000001"},
      {0, 6, 4294.9672955, "4294.967295"},
      {0, 7, 0.00000005, "0.0000001"},
      {0, 8, 0.000000005, "0.00000001"},
      {0, 8, 12.345678905, "12.34567890"},
      {0, 9, 5e-10, "0.000000001"},
      {0, 9, -5e-10, "-0.000000001"},
      {0, 9, 0.123456785, "0.123456785"},
      {0, 0, 4294967295.5, "4294967296"},
      {0, 2, 42949672.955, "42949672.95"},
      {0, 6, 4294.967296, "4294.967296"},
      {12, 6, 4294.967296, "4294.967296"},
      {0, 2, -1234567.891, "-1234567.89"},
      {0, 3, 999999.9995, "1000000.000"},
      {0, 2, 999.995, "1000.00"},
      {5, 0, 7.0, "7"},
      {1, 0, 20.0, "20"},
      {0, 4, -7.0, "-7.0000"},
      {0, 2, 1125899906842.62, "1125899906842.62"},
      {0, 2, 2814749767106.55, "2814749767106.55"},
      {0, 9, 1e6, "1000000.000000000"},
      {0, 2, -2814749767106.56, "-2814749767106.56"},
      {0, 9, 281474.976710656, "281474.976710656"},
      {0, 5, 89999999999.99998, "89999999999.99998"},
      {0, 2, 89999999999999.98, "89999999999999.98"},
      {0, 0, 8.9e15, "8900000000000000"},
      // From 2^48 units on the last of 16 digits is the rounding's own, not
      // the binary value's ("...001" here); the files written so far have it.
      {0, 9, -3910375.000000001, "-3910375.000000002"},
      {113, 9, -3910375.000000001, "-3910375.000000002"},
      {0, 2, 1e14, "100000000000000.00"},
      {0, 0, -9e15, "-9000000000000000"},
      {20, 3, -12.5, "-12.500"},
      {112, 2, 1.5, "1.50"},
      {113, 2, 1.5, "1.50"},
      {160, 0, 1.0, "1"},
      {161, 0, 1.0, nullptr},
      {5, 2, std::nan(""), "NAN"},
      {0, 2, HUGE_VAL, "INF"},
      {6, 0, -HUGE_VAL, "-INF"},
      {0, 0, 1e200, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " " << c.d << " " << c.x);
    char f[170];
    std::memset(f, '#', sizeof f);
    const int m = FmtNumPointInto(f, c.w, c.d, c.x);
    // The writers' form: the same text, some bytes after it overwritten.
    char g[170];
    const int k = smallpoint::Into(g, c.w, c.d, c.x);
    EXPECT_EQ(k, m);
    if (!c.text) {
      EXPECT_EQ(m, -1);
      EXPECT_EQ(f[0], '#');
      continue;
    }
    const std::string want = std::string(size_t(std::max(0, c.w - int(std::strlen(c.text)))), ' ') + c.text;
    ASSERT_EQ(m, int(want.size()));
    EXPECT_EQ(std::string(f, size_t(m)), want);
    EXPECT_EQ(f[m], '#');
    if (k == m) {
      EXPECT_EQ(std::string(g, size_t(k)), want);
    }
    // The bare form where the exact range takes the value (a wide column
    // goes by the text form, which from 2^48 units may differ at the end).
    if (c.w > 112) continue;
    char b[64];
    std::memset(b, '#', sizeof b);
    const int n = NumPointInto(b, c.d, c.x);
    const bool exact = std::fabs(c.x) * std::pow(10.0, std::max(c.d, 0)) < 9e15;
    if (!exact) {
      EXPECT_EQ(n, -1);
      continue;
    }
    ASSERT_EQ(n, int(std::strlen(c.text)));
    EXPECT_EQ(std::string(b, size_t(n)), c.text);
    EXPECT_EQ(b[n], '#');
  }
  // A figure longer than 160 bytes at a width the buffer holds.
  char f[170];
  EXPECT_EQ(FmtNumPointInto(f, 0, 2, 1e150), 153);
}

TEST(NumberText, WholeNumbersAsTheLibraryWritesThem) {
  // The edges of each digit count and of the 32-bit steps, both signs, the
  // extremes; the bytes after the text are the writer's room, not the text.
  std::vector<int64_t> vs = {0, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                             int64_t(UINT32_MAX), int64_t(UINT32_MAX) + 1};
  for (int64_t p = 1; p <= std::numeric_limits<int64_t>::max() / 10; p *= 10)
    for (const int64_t v : {p - 1, p, p + 1, 10 * p - 1}) vs.insert(vs.end(), {v, -v});
  for (const int64_t v : vs) {
    char want[24];
    const char* const we = std::to_chars(want, want + 24, v).ptr;
    char got[32];
    std::memset(got, '#', sizeof got);
    const char* const ge = smallpoint::WholeInto(got, v);
    ASSERT_EQ(std::string(got, size_t(ge - got)), std::string(want, size_t(we - want))) << v;
    EXPECT_EQ(got[24], '#') << v;  // 24 bytes of room at most
  }
}

TEST(NumberText, ShortTextsOfExchangeFiles) {
  const struct {
    QString got, want;
  } cases[] = {
      {FloatToShortStrEn(1.5), QStringLiteral("1.5")},
      {FloatToShortStrEn(2), QStringLiteral("2")},
      {FloatToShortStrEn(-0.125), QStringLiteral("-0.125")},
      {FloatToShortStrEn(1.234565), QStringLiteral("1.23457")},
      {FloatToShortStrEn(0.000004), QStringLiteral("0")},
      {FloatToShortStrEn(0.00012), QStringLiteral("0.00012")},
      {FloatToShortStrEn(0.00001), QStringLiteral("1E-5")},
      {FloatToShortStrEn(1234567.891), QStringLiteral("1234567.891")},
      {FloatToShortStrEn(123456789012345), QStringLiteral("123456789012345")},
      {FloatToShortStrEn(1e20), QStringLiteral("1E20")},
      {FloatToShortStrEn(1.5e20), QStringLiteral("1.5E20")},
      {IntToShortStr(-42), QStringLiteral("-42")},
      {Int64ToShortStr(9000000000LL), QStringLiteral("9000000000")},
      {DateToShortStrISO(fromQDate(QDate(2024, 3, 5)) + 0.5), QStringLiteral("2024-03-05")},
      {BoolToShortStr01(true), QStringLiteral("1")},
      {BoolToShortStr01(false), QStringLiteral("0")},
      {BoolToShortStrDaNet(true), QStringLiteral(" Да")},
      {BoolToShortStrDaNet(false), QStringLiteral("Нет")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(BoolToShortStrDaNet(true).size(), 3);
}

TEST(NumberText, GroupedNumbers) {
  const struct {
    int w, d;
    double x;
    QString want;
  } cases[] = {
      {15, 2, 1234567.891, blanks(3) + QStringLiteral("1'234'567.89")},
      {12, 0, -12345, blanks(5) + QStringLiteral("-12'345")},
      {12, 0, -123456, blanks(4) + QStringLiteral("-123'456")},
      {10, 0, -1234, blanks(4) + QStringLiteral("-1'234")},
      {10, 2, 0, blanks(6) + QStringLiteral("0.00")},
      {5, 2, 1234567.891, QStringLiteral("1'234'567.89")},  // longer than W: whole, without blanks
      {20, 0, 9876543210.0, blanks(7) + QStringLiteral("9'876'543'210")},
      {4, 1, 2e10, QStringLiteral("20000000000.0")},  // beyond 1e10: no groups
      {6, 0, 999, blanks(3) + QStringLiteral("999")},
      {8, 0, -123, blanks(4) + QStringLiteral("-123")},  // the sign alone in its group
      {8, 2, -1, blanks(3) + QStringLiteral("-1.00")},
      {12, 2, -0.001, blanks(8) + QStringLiteral("0.00")},
      {0, 2, 1234.5, QStringLiteral("1'234.50")},
      {14, 6, 1234.5, blanks(2) + QStringLiteral("1'234.500000")},
      {16, 0, -9876543210.0, blanks(2) + QStringLiteral("-9'876'543'210")},
      {12, -1, 1000, blanks(7) + QStringLiteral("1'000")},  // a negative D counts as none
      {20, 8, 123456789.5, QStringLiteral("123'456'789.50000000")},  // past the exact digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStrGrouped(c.w, c.d, c.x), c.want) << c.x << " " << c.d;
    // Written in place: the same text, or nothing where it cannot be.
    char16_t b[96];
    const int n = FloatToStrGroupedInto(b, c.w, c.d, c.x);
    if (n >= 0) {
      EXPECT_EQ(QStringView(b, n), c.want) << c.x << " " << c.d;
    }
  }
  // Beyond the exact digits nothing is written: the caller takes the text.
  char16_t b[96];
  EXPECT_EQ(FloatToStrGroupedInto(b, 4, 1, 2e10), -1);
  EXPECT_EQ(FloatToStrGroupedInto(b, 120, 2, 1), -1);
  EXPECT_EQ(FloatToStrGroupedInto(b, 12, 2, -1234.5), 12);
}

TEST(NumberText, DateTexts) {
  ScopedGlobals g;
  EXPECT_EQ(DMYToStr(5, 3, 24), QStringLiteral("05.03.24"));
  EXPECT_EQ(DMYToStr(31, 2, 24), QStringLiteral("01.01.00"));  // no date: the empty date
  EXPECT_EQ(DMYToStr(0, 0, 0), QStringLiteral("01.01.01"));
  globals().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
  globals().DateSeparator = QLatin1Char('-');
  EXPECT_EQ(DMYToStr(5, 3, 24), QStringLiteral("05-03-2024"));

  sys::ScopedManualTime t(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
  globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
  EXPECT_EQ(NowToStr(), QStringLiteral("05.03.24 9:07:03"));
  t.clock.set(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
  EXPECT_EQ(NowToStr(), QStringLiteral("05.03.24"));
}

TEST(NumberText, TolerantParsers) {
  ScopedGlobals g;
  const struct {
    const char* text;
    double start;
    double want;
    int err;
  } floats[] = {
      {"12.5", 0, 12.5, 0},    {" -3 ", 0, -3, 0}, {"+.5", 0, 0.5, 0}, {"5.", 0, 5, 0},    {"1e3", 0, 1000, 0},
      {"1.5E-2", 0, 0.015, 0}, {"2,5", 7, 7, 1},   {"", 7, 7, 1},      {"abc", 7, 7, 1},   {"1 000", 7, 7, 1},
      {"1e", 7, 7, 1},         {"1e40", 7, 7, 1},  {"-", 7, 7, 1},     {"1.2.3", 7, 7, 1}, {"NAN", 7, 7, 1},
  };
  for (const auto& c : floats) {
    double x = c.start;
    int32_t err = -1;
    StrToFloatErr(QString::fromUtf8(c.text), x, err);
    EXPECT_EQ(err, c.err) << c.text;
    EXPECT_EQ(x, StoreReal48(c.want)) << c.text;
  }

  const struct {
    const char* text;
    int n;
    double want;
    int err;
  } calcs[] = {
      {"2*3.5", 2, 7, 0},     {"2,5", 2, 2.5, 0},  // a comma is a decimal separator, not silently 2
      {"-2,75", 2, -2.75, 0}, {"10/3", 2, 3.33, 0}, {"10/3", 3, 3.333, 0},
      {"2*x", 2, 9, 1},       {"1,2,3", 2, 9, 1},   {"7/0", 2, 9, 1},
  };
  for (const auto& c : calcs) {
    double x = 9;
    int32_t err = -1;
    StrToFloatCalc(QString::fromUtf8(c.text), x, c.n, err);
    EXPECT_EQ(err, c.err) << c.text;
    EXPECT_EQ(x, StoreReal48(c.want)) << c.text;
  }
  double x = 0;
  int32_t err = -1;
  StrToFloatCalcKol(QStringLiteral("10/3"), x, true, err);
  EXPECT_EQ(x, StoreReal48(3.333));
  StrToFloatCalcKol(QStringLiteral("10/3"), x, false, err);
  EXPECT_EQ(x, StoreReal48(3.33));

  // With a comma as the decimal separator a point is taken just the same.
  globals().DecimalSeparator = QLatin1Char(',');
  StrToFloatErr(QStringLiteral("2,5"), x, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(x, 2.5);
  StrToFloatCalc(QStringLiteral("1.25"), x, 2, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(x, 1.25);
}

namespace {
// A plain figure of 1 to 18 digits: a sign at times, the separator anywhere
// or nowhere, leading zeros as they fall; its value as from_chars reads it.
struct PlainFigure {
  std::string text;
  int digits = 0;
  double value = 0;
};
PlainFigure randomPlainFigure(std::mt19937_64& rnd) {
  std::string t;
  int digits = 0;
  if (rnd() % 4 == 0) t += rnd() % 2 ? '-' : '+';
  digits = 1 + int(rnd() % 18);
  const int at = int(rnd() % (digits + 2)) - 1;  // -1: no separator
  for (int d = 0; d < digits; ++d) {
    if (d == at) t += '.';
    t += char('0' + rnd() % 10);
  }
  if (at == digits) t += '.';
  double v = 0;
  const char* first = t.data() + (t[0] == '+');
  if (std::from_chars(first, t.data() + t.size(), v).ec != std::errc()) ADD_FAILURE() << t;
  return {t, digits, v};
}
}  // namespace

// Plain figures of every length, with the separator anywhere, leading
// zeros and a sign, read bit for bit as the standard reader reads them.
TEST(NumberText, PlainFiguresReadAsTheStandardReader) {
  std::mt19937_64 rnd(15);
  for (int k = 0; k < 50000; ++k) {
    const auto [t, digits, want] = randomPlainFigure(rnd);
    double got = 7;
    ASSERT_TRUE(TryStrToFloat(QString::fromStdString(t), FmtSetPoint(), got)) << t;
    const double stored = StoreReal48(want);
    EXPECT_EQ(std::memcmp(&got, &stored, sizeof got), 0) << t << " " << got << " " << stored;
  }
  // The comma of the settings, a negative zero, a lone sign or separator.
  double x = 0;
  TFormatSettings comma = FmtSetPoint();
  comma.DecimalSeparator = QLatin1Char(',');
  ASSERT_TRUE(TryStrToFloat(QStringLiteral("-12,50"), comma, x));
  EXPECT_EQ(x, StoreReal48(-12.5));
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("12.50"), comma, x));
  // A six-byte real has no negative zero.
  ASSERT_TRUE(TryStrToFloat(QStringLiteral("-0"), FmtSetPoint(), x));
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(std::signbit(x));
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("-"), FmtSetPoint(), x));
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("."), FmtSetPoint(), x));
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("1.2.3"), FmtSetPoint(), x));
}

// The plain reading without the real's rounding: bit for bit the standard
// reader's double (a negative zero kept), as the tolerant export reading
// gives it too; sixteen digits and more, or no digit, left to the long way.
TEST(NumberText, PlainFiguresToTheirNearestDouble) {
  std::mt19937_64 rnd(16);
  for (int k = 0; k < 50000; ++k) {
    const auto [t, digits, want] = randomPlainFigure(rnd);
    const QString text = QString::fromStdString(t);
    double got = 7;
    ASSERT_EQ(ReadPlainFigure(text, u'.', got), digits <= 15) << t;
    if (digits <= 15) {
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t << " " << got << " " << want;
    }
    const double tolerant = StrToFloatDefDot(QStringView(text), 7);
    EXPECT_EQ(std::memcmp(&tolerant, &want, sizeof want), 0) << t;
  }
  double x = 0;
  ASSERT_TRUE(ReadPlainFigure(u"-0", u'.', x));
  EXPECT_TRUE(std::signbit(x));
  ASSERT_TRUE(ReadPlainFigure(u"-12,5", u',', x));
  EXPECT_EQ(x, -12.5);
  for (const char16_t* t : {u"", u"-", u".", u"+", u"12,5", u" 1", u"1 ", u"1e3", u"1..2", u"0x1"})
    EXPECT_FALSE(ReadPlainFigure(t, u'.', x)) << QString::fromUtf16(t).toStdString();
}

// The number a figure's text reads as, worked out without the text: bit
// for bit what the plain reader makes of FmtNumPoint's text (money, whole
// and fractional quantities, negatives, halves, values that round to zero,
// sixteen digits and more), and refused exactly where that text is no
// plain figure.
TEST(NumberText, AFixedFiguresValueIsWhatItsTextReadsAs) {
  const double xs[] = {1,      -1,      0.5,          0.125,        2.675,         -2.675,      0.1 + 0.2,
                       1e-9,   -0.004,  0.004,        0.005,        -0.005,        12.345,      99999.995,
                       1234567.891,     -987654.3210, 123456789012.34, 999999999999999.0, 1e15, 9.1e14,
                       4503599627370497.0, 1e22,       -1e-300,      7.0000001,     19.99,       -0.0};
  std::mt19937_64 rnd(7);
  std::vector<double> all(std::begin(xs), std::end(xs));
  for (int k = 0; k < 20000; ++k) {
    const double mag = std::pow(10.0, double(int(rnd() % 18)) - 4);
    all.push_back((double(rnd() % 2000001) - 1000000) / 1000000.0 * mag);
  }
  all.push_back(std::numeric_limits<double>::quiet_NaN());
  all.push_back(std::numeric_limits<double>::infinity());
  for (const double x : all)
    for (int d = -1; d <= 16; ++d) {
      const QString text = FmtNumPoint(0, d, x);
      double read = 0, got = 0;
      const bool plain = ReadPlainFigure(text, u'.', read);
      ASSERT_EQ(FixedFigureValue(d, x, got), plain) << text.toStdString() << " d=" << d;
      if (plain) {
        ASSERT_EQ(std::memcmp(&got, &read, sizeof got), 0) << text.toStdString() << " d=" << d << " " << got;
      }
    }
}

TEST(NumberText, IntegerParsers) {
  const struct {
    const char* text;
    int32_t want;
    int err;
  } ints[] = {
      {"42", 42, 0},
      {"  -7", -7, 0},
      {"+3", 3, 0},
      {"2147483647", 2147483647, 0},
      {"-2147483648", INT32_MIN, 0},
      {"2147483648", 5, 1},
      {"4 ", 5, 1},
      {"", 5, 1},
      {"1.0", 5, 1},
      {"-", 5, 1},
  };
  for (const auto& c : ints) {
    int32_t x = 5, err = -1;
    StrToIntErr(QString::fromUtf8(c.text), x, err);
    EXPECT_EQ(err, c.err) << c.text;
    EXPECT_EQ(x, c.want) << c.text;
  }
  const struct {
    const char* text;
    int want;
    int err;
  } bytes[] = {{"255", 255, 0}, {"0", 0, 0}, {"300", 9, 1}, {"-1", 9, 1}, {"x", 9, 1}};
  for (const auto& c : bytes) {
    uint8_t b = 9;
    int32_t err = -1;
    StrToByteErr(QString::fromUtf8(c.text), b, err);
    EXPECT_EQ(err, c.err) << c.text;
    EXPECT_EQ(b, c.want) << c.text;
  }
}

// The plain figures read on their bytes, with either of two marks: values by
// hand, and every text that is no plain figure left to the reader.
TEST(NumberText, PlainFiguresOnTheirBytes) {
  const struct {
    const char* text;
    bool plain;
    double value;
  } cases[] = {
      {"12.50", true, 12.5},
      {"2,5", true, 2.5},
      {"-0.5", true, -0.5},
      {"+2", true, 2},
      {"1.", true, 1},
      {".5", true, 0.5},
      {"0012.500", true, 12.5},
      {"999999999999999", true, 999999999999999.0},
      {"123456789.012345", true, 123456789.012345},
      {"1234567890123456", false, 0},  // sixteen digits: the long way
      {"1e3", false, 0},
      {"1,2.3", false, 0},
      {" 4", false, 0},
      {"4 ", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"--1", false, 0},
  };
  for (const auto& c : cases) {
    double v = -7;
    EXPECT_EQ(ParsePlainFigure(c.text, std::strlen(c.text), '.', ',', v), c.plain) << c.text;
    if (c.plain) {
      EXPECT_EQ(v, StoreReal48(c.value)) << c.text;
    }
  }
  // One mark only where the other is not given.
  double v = 0;
  EXPECT_FALSE(ParsePlainFigure("2,5", 3, '.', '.', v));
}
