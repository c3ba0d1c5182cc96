#include "base/NumberText.h"

#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "base/Dates.h"
#include "base/text/Evaluator.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/Rounding.h"
#include "base/text/ShortCopy.h"
#include "base/text/AppendUnits.h"
#include "base/text/FixedChars.h"
#include "base/text/SmallPoint.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

QString padLeft(const QString& s, int w) {
  if (s.size() >= w) return s;
  QString out(w, Qt::Uninitialized);
  QChar* p = out.data();
  const qsizetype pad = w - s.size();
  for (qsizetype i = 0; i < pad; ++i) p[i] = QLatin1Char(' ');
  std::memcpy(static_cast<void*>(p + pad), s.constData(), sizeof(QChar) * size_t(s.size()));
  return out;
}

// Digits of |X| with D decimals, rounded half away from zero the way
// RoundDigits rounds; the sign is returned apart.
QString fixedDigits(double x, int d, bool& negative) {
  negative = std::signbit(x);
  const double a = std::fabs(x);
  if (d <= 37 && a * std::pow(10.0, d) < 9e15) {
    const double r = RoundDigitsDbl(d, a);
    const auto k = static_cast<int64_t>(std::llround(r * std::pow(10.0, d)));
    if (k == 0) negative = false;  // no "-0.00"
    QString s = QString::number(k);
    if (d > 0) {
      if (s.size() <= d) s = QString(d + 1 - s.size(), QLatin1Char('0')) + s;
      s.insert(s.size() - d, QLatin1Char('.'));
    }
    return s;
  }
  // Beyond what a 6-byte real holds to the last digit: the binary value.
  std::vector<char> buf(static_cast<size_t>(d) + 400);
  std::snprintf(buf.data(), buf.size(), "%.*f", d, a);
  return QString::fromLatin1(buf.data());
}

// 10^D for D = 0..37 as std::pow gives it: the fast path multiplies by the
// very same doubles without calling pow for every cell.
const double* powersOfTen() {
  static const auto t = [] {
    std::array<double, 38> a{};
    for (int d = 0; d < 38; ++d) a[size_t(d)] = std::pow(10.0, d);
    return a;
  }();
  return t.data();
}

// Whether FormatFixed takes the exact path for X with D (0..) decimals.
bool inFastRange(int D, double X) { return D <= 37 && std::fabs(X) * powersOfTen()[D] < 9e15; }

// FormatFixed within the exact range, built in one buffer: the report texts
// and grids format every cell of every row through it. The same digits,
// separators and padding as the general path, W at most 96.
// Units of either width: the texts' UTF-16, the exchange files' bytes.
template <class Unit>
struct FixedText {
  static constexpr int kEnd = 112;  // the widest text (96) and a block of spaces before it
  static constexpr int kBlock = int(16 / sizeof(Unit));  // the units of 16 bytes
  Unit t[kEnd];
  const Unit* p;  // the text's start; it ends at t + kEnd
  int size() const { return int(t + kEnd - p); }
};

// The units of 10^-D that |X| rounds to, within the exact range. Where
// double precision decides the rounding and they are below 2^50, they are
// what RoundDigitsDbl's result gives back through 10^D (the two products'
// errors stay far below a half unit): no need to make that result. The
// rest as it does.
[[gnu::always_inline]] inline uint64_t fixedUnits(int D, double X) {
  int64_t steps = 0;
  if (D <= 22 && RoundDigitsSteps(D, X, steps) && steps < (int64_t(1) << 50)) return static_cast<uint64_t>(steps);
  // llround of a value that is not negative: the cut is exact below
  // 2^52, and from there on the value is whole.
  const double v = RoundDigitsDbl(D, std::fabs(X)) * powersOfTen()[D];
  auto k = static_cast<uint64_t>(static_cast<int64_t>(v));
  if (v - static_cast<double>(k) >= 0.5) ++k;
  return k;
}

template <class Unit>
[[gnu::always_inline]] inline void fixedFastText(FixedText<Unit>& out, int W, int D, double X, char16_t decSep, char16_t thouSep, bool Grouped) {
  uint64_t k = fixedUnits(D, X);
  const bool negative = std::signbit(X) && k != 0;  // no "-0.00"
  // Right to left: the decimals two at a time (their leading zeros
  // included), the separator, the whole part (a zero at least) in groups
  // of three where grouped, the sign.
  Unit* const end = out.t + FixedText<Unit>::kEnd;
  Unit* p = smallpoint::DecimalsBefore(end, k, D);
  if (D > 0) *--p = Unit(decSep);
  if (Grouped && thouSep != 0) {
    while (k >= 1000) {
      const auto g = unsigned(k % 1000);
      k /= 1000;
      p -= 3;
      p[0] = Unit('0' + g / 100);
      smallpoint::PairAt(p + 1, g % 100);
      *--p = Unit(thouSep);
    }
  }
  p = k <= UINT32_MAX ? smallpoint::Whole(p, static_cast<uint32_t>(k)) : smallpoint::Whole(p, k);
  if (negative) *--p = Unit('-');
  // Blanks before it to the width, a block of 16 bytes at a time.
  Unit* const from = end - W;
  if (from < p) {
    Unit blanks[FixedText<Unit>::kBlock];
    for (Unit& b : blanks) b = Unit(' ');
    Unit* q = p;
    do {
      q -= FixedText<Unit>::kBlock;
      std::memcpy(q, blanks, sizeof blanks);
    } while (q > from);
    p = from;
  }
  out.p = p;
}

// The same text written to out (room for 160 units); its length.
template <class Unit>
int fixedFastUnits(Unit* out, int W, int D, double X, char16_t decSep, char16_t thouSep, bool Grouped) {
  FixedText<Unit> t;
  fixedFastText(t, W, D, X, decSep, thouSep, Grouped);
  const int n = t.size();
  std::memcpy(out, t.p, sizeof(Unit) * size_t(n));
  return n;
}

int fixedFastInto(char16_t* out, int W, int D, double X, QChar decSep, QChar thouSep, bool Grouped) {
  return fixedFastUnits(out, W, D, X, decSep.unicode(), thouSep.unicode(), Grouped);
}

QString fixedFast(int W, int D, double X, QChar decSep, QChar thouSep, bool Grouped) {
  FixedText<char16_t> t;
  if (W > 96) {  // a padding wider than the buffer: pad apart
    fixedFastText(t, 0, D, X, decSep.unicode(), thouSep.unicode(), Grouped);
    return padLeft(QString(reinterpret_cast<const QChar*>(t.p), t.size()), W);
  }
  fixedFastText(t, W, D, X, decSep.unicode(), thouSep.unicode(), Grouped);
  return QString(reinterpret_cast<const QChar*>(t.p), t.size());
}

// Most figures are plain: a sign, up to fifteen digits and a separator.
// Their digits as a whole number and the power of ten below them are both
// exact, so one division rounds as from_chars does on the same text. Plain
// is set when the text is such a figure; out is then its nearest double.
constexpr double kFigureTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

template <class Ch>
bool plainFigureValue(const Ch* c, size_t n, char16_t decSep, char16_t decSep2, double& out) {
  const double* const kTen = kFigureTen;
  size_t i = 0;
  const bool neg = n > 0 && c[0] == Ch('-');
  if (n > 0 && (c[0] == Ch('+') || c[0] == Ch('-'))) ++i;
  uint64_t whole = 0;
  int digits = 0, frac = -1;
  for (; i < n && digits <= 15; ++i) {
    const char16_t u = char16_t(static_cast<std::make_unsigned_t<Ch>>(c[i]));
    if (u >= u'0' && u <= u'9') {
      whole = whole * 10 + uint64_t(u - u'0');
      ++digits;
      if (frac >= 0) ++frac;
    } else if ((u == decSep || u == decSep2) && frac < 0) {
      frac = 0;
    } else {
      break;
    }
  }
  if (i != n || digits == 0 || digits > 15) return false;
  double v = double(whole);
  if (frac > 0) v /= kTen[frac];
  out = neg ? -v : v;
  return true;
}

// The same figure as the 6-byte real stores it; plain is set even for one
// the real cannot hold.
template <class Ch>
bool plainFigureOf(const Ch* c, size_t n, char16_t decSep, char16_t decSep2, double& out, bool& plain) {
  double v = 0;
  plain = plainFigureValue(c, n, decSep, decSep2, v);
  if (!plain) return false;
  try {
    out = StoreReal48(v);
  } catch (const std::range_error&) {
    return false;
  }
  return true;
}

// A number in the format of the settings: optional blanks, a sign, digits
// with one decimal separator, an exponent, blanks. Within the range of the
// 6-byte real.
bool parseFloat(const QString& text, QChar decSep, double& out) {
  const QStringView s = QStringView(text).trimmed();
  {
    bool plain = false;
    if (plainFigureOf(s.utf16(), size_t(s.size()), decSep.unicode(), decSep.unicode(), out, plain)) return true;
    if (plain) return false;
  }
  // The text made plain C notation: the number characters only, so one
  // ASCII byte each. Short figures stay on the stack.
  QVarLengthArray<char, 64> norm;
  qsizetype i = 0;
  const qsizetype n = s.size();
  auto digit = [&](qsizetype k) { return k < n && s[k] >= QLatin1Char('0') && s[k] <= QLatin1Char('9'); };
  auto take = [&] { norm.append(char(s[i++].unicode())); };
  if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) take();
  int mant = 0;
  while (digit(i)) take(), ++mant;
  if (i < n && s[i] == decSep) {
    norm.append('.');
    ++i;
    while (digit(i)) take(), ++mant;
  }
  if (mant == 0) return false;
  if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
    norm.append('e');
    ++i;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) take();
    if (!digit(i)) return false;
    while (digit(i)) take();
  }
  if (i != n) return false;
  // from_chars rounds as the locale reader does (to nearest); it takes no
  // "+" and leaves ranges it cannot hold to the locale reader's own rule.
  const char* first = norm.data();
  const char* last = first + norm.size();
  if (*first == '+') ++first;
  double v = 0;
  const auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last) {
    bool ok = false;
    v = QLocale::c().toDouble(QString::fromLatin1(norm.data(), norm.size()), &ok);
    if (!ok) return false;
  }
  if (!std::isfinite(v)) return false;
  try {
    out = StoreReal48(v);
  } catch (const std::range_error&) {
    return false;
  }
  return true;
}

}  // namespace

bool IsWholeNumber(double X) {
  double ip;
  return std::fabs(std::modf(X, &ip)) <= 1e-7;
}

QString FormatFixed(int W, int D, double X, const TFormatSettings& fs, bool Grouped) {
  if (D < 0) D = 0;
  if (std::isnan(X)) return padLeft(QStringLiteral("NAN"), W);
  if (std::isinf(X)) return padLeft(X < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"), W);
  if (inFastRange(D, X)) return fixedFast(W, D, X, fs.DecimalSeparator, fs.ThousandSeparator, Grouped);
  bool negative = false;
  QString s = fixedDigits(X, D, negative);
  int point = static_cast<int>(s.indexOf(QLatin1Char('.')));
  if (point >= 0) s[point] = fs.DecimalSeparator;
  if (Grouped && !fs.ThousandSeparator.isNull()) {
    for (int at = (point >= 0 ? point : static_cast<int>(s.size())) - 3; at > 0; at -= 3)
      s.insert(at, fs.ThousandSeparator);
  }
  if (negative) s.prepend(QLatin1Char('-'));
  return padLeft(s, W);
}

namespace {
// FormatFixed with the default settings, without making them for a number
// of the exact range.
QString fixedDefault(int W, int D, double X, bool Grouped = false) {
  if (D < 0) D = 0;
  if (inFastRange(D, X)) {
    const Globals& g = globals();
    return fixedFast(W, D, X, g.DecimalSeparator, g.ThousandSeparator, Grouped);
  }
  return FormatFixed(W, D, X, DefaultFormatSettings(), Grouped);
}
}  // namespace

QString FmtKolType(int W, int D, const QString& T, double X) {
  // The type letter in either case, told without a lowered copy: a report
  // formats a quantity a line.
  const bool grouped = T.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0;
  if (!grouped && T.compare(QLatin1String("f"), Qt::CaseInsensitive) != 0) return {};
  return fixedDefault(W, IsWholeNumber(X) ? 0 : D, X, grouped);
}

QString FmtKolZero(int W, int D, const QString& Z, double X) {
  if (X == 0) return padLeft(Z, W);
  return fixedDefault(W, IsWholeNumber(X) ? 0 : D, X);
}

QString FmtKolNZero(int W, int D, const QString& Z, bool Fixed, double X) {
  if (Fixed) return fixedDefault(W, D, X);
  if (X == 0) return padLeft(Z, W);
  return fixedDefault(W, IsWholeNumber(X) ? 0 : D, X, true);
}

QString FmtNumNZero(int W, int D, const QString& Z, double X) {
  return X != 0 ? fixedDefault(W, D, X, true) : padLeft(Z, W);
}

QString FmtNumDash(int W, int D, double X) {
  return X != 0 ? fixedDefault(W, D, X) : padLeft(QStringLiteral("- "), W);
}

QString FmtNumFZero(int W, int D, const QString& Z, double X) {
  return X != 0 ? fixedDefault(W, D, X) : padLeft(Z, W);
}

QString FmtNumPoint(int W, int D, double X) { return FormatFixed(W, D, X, FmtSetPoint()); }

namespace {
// The exact path's text added at the end of out; false outside that path.
bool appendFixed(QString& out, int W, int D, double X, char16_t decSep) {
  if (W > 96 || !inFastRange(D, X)) return false;
  FixedText<char16_t> t;
  fixedFastText(t, W, D, X, decSep, 0, false);
  AppendUnits(out, t.p, t.size());
  return true;
}
}  // namespace

void AppendNumDash(QString& out, int W, int D, double X) {
  const Globals& g = globals();
  if (X == 0 || !appendFixed(out, W, std::max(D, 0), X, g.DecimalSeparator.unicode()))
    out += FmtNumDash(W, D, X);
}

void AppendNumPoint(QString& out, int W, int D, double X) {
  // The point format's separator is the point whatever the settings.
  if (!appendFixed(out, W, std::max(D, 0), X, u'.')) out += FmtNumPoint(W, D, X);
}

void AppendFixed(QString& out, int W, int D, double X) {
  D = std::max(D, 0);
  if (!appendFixed(out, W, D, X, globals().DecimalSeparator.unicode())) out += fixedDefault(W, D, X);
}

void AppendKolFixed(QString& out, int W, int D, double X) {
  const int d = IsWholeNumber(X) ? 0 : std::max(D, 0);
  const Globals& g = globals();
  if (!appendFixed(out, W, d, X, g.DecimalSeparator.unicode())) out += fixedDefault(W, d, X);
}

int FixedDigitsInto(char16_t* out, int D, double X, QChar decSep) {
  if (D < 0) D = 0;
  if (!inFastRange(D, X)) return -1;
  // A whole number without decimals is its digits (with decimals the
  // rounding's steps can move its last digit); zero with a sign goes the
  // general way.
  if (D == 0 && X == std::trunc(X) && (X != 0 || !std::signbit(X))) {
    char dig[24];
    const int nd = int(std::to_chars(dig, dig + sizeof dig, static_cast<int64_t>(X)).ptr - dig);
    for (int i = 0; i < nd; ++i) out[i] = char16_t(dig[i]);
    return nd;
  }
  return fixedFastInto(out, 0, D, X, decSep, QChar(), false);
}

namespace {

// 10^-N for N = 0..22 as RoundDigits steps by them (the nearest doubles).
constexpr double kStepDown[23] = {1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10, 1e-11,
                                  1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
constexpr uint64_t kTenPow[16] = {1ull,
                                  10ull,
                                  100ull,
                                  1000ull,
                                  10000ull,
                                  100000ull,
                                  1000000ull,
                                  10000000ull,
                                  100000000ull,
                                  1000000000ull,
                                  10000000000ull,
                                  100000000000ull,
                                  1000000000000ull,
                                  10000000000000ull,
                                  100000000000000ull,
                                  1000000000000000ull};

// k units of 10^-D (k below 10^16) as "[-]whole[.decimals]" (a zero
// before the point), into exactly its length.
int unitsText(char* out, int D, uint64_t k, bool negative) { return int(FixedStepsChars(out, k, D, negative) - out); }

}  // namespace

namespace {
// NumPointInto for the values smallpoint::Text leaves (D 10 and more, 2^50
// units and more, a rounding double precision does not decide); -1 outside
// the exact range.
int pointBytesRest(char* out, int D, double X) {
  if (!inFastRange(D, X)) return -1;
  const double a = std::fabs(X);
  // A whole number (codes, counts, most prices) is its digits and D zeros:
  // no rounding to do. Zero with a sign goes the rounding's way ("0.00").
  // (In that range |X| is below 2^63: its cut to a whole number is exact.)
  if (X == static_cast<double>(static_cast<int64_t>(X)) && (X != 0 || !std::signbit(X))) {
    if (D < 16) return unitsText(out, D, static_cast<uint64_t>(a) * kTenPow[D], X < 0);
    char* p = std::to_chars(out, out + 24, static_cast<int64_t>(X)).ptr;
    *p++ = '.';
    std::memset(p, '0', size_t(D));
    return int(p + D - out);
  }
  // The same steps as RoundDigitsDbl(D, |X|) and the text FixedDigitsInto
  // makes of them, worked out in place (the point format's separator is ".").
  double r;
  int64_t steps = 0;
  if (a == 0)
    r = 0;
  else if (D <= 22 && RoundDigitsSteps(D, a, steps))
    r = static_cast<double>(steps) * kStepDown[D];
  else
    r = RoundDigitsDbl(D, a);
  const double v = r * powersOfTen()[D];
  auto k = static_cast<int64_t>(v);
  if (v - static_cast<double>(k) >= 0.5) ++k;
  return unitsText(out, D, static_cast<uint64_t>(k), std::signbit(X) && k != 0);
}
}  // namespace

int NumPointInto(char* out, int D, double X) {
  if (D < 0) D = 0;
  char t[smallpoint::kRoom];
  if (const char* p = smallpoint::Text(t, D, X)) {
    const size_t len = size_t(t + smallpoint::kEnd - p);
    CopyShortBytes(out, p, len);
    return int(len);
  }
  return pointBytesRest(out, D, X);
}

int smallpoint::IntoAfterText(char* out, int W, int D, double X, const char* p, int len) {
  if (D < 0) D = 0;
  if (W <= 160 - 48) {
    if (!p) len = pointBytesRest(out, D, X);
    if (len >= 0) {
      if (W <= len) {
        if (p) CopyShortBytes(out, p, size_t(len));
        return len;
      }
      // Padded to its column.
      const int pad = W - len;
      if (p)
        CopyShortBytes(out + pad, p, size_t(len));
      else
        std::memmove(out + pad, out, size_t(len));
      std::memset(out, ' ', size_t(pad));
      return W;
    }
  }
  // The general path's text, ASCII as the point format writes it.
  const QString s = FmtNumPoint(W, D, X);
  if (s.size() > 160) return -1;
  for (qsizetype i = 0; i < s.size(); ++i) out[i] = char(s[i].unicode());
  return int(s.size());
}

int FmtNumPointInto(char* out, int W, int D, double X) {
  if (D < 0) D = 0;
  char t[smallpoint::kRoom];
  const char* const p = smallpoint::Text(t, D, X);
  return smallpoint::IntoAfterText(out, W, D, X, p, p ? int(t + smallpoint::kEnd - p) : -1);
}

namespace {
// padLeft(z, w) into out; -1 when wider than 96.
int padInto(char16_t* out, int w, QStringView z) {
  const qsizetype n = std::max<qsizetype>(w, z.size());
  if (n > 96) return -1;
  const qsizetype pad = n - z.size();
  for (qsizetype i = 0; i < pad; ++i) out[i] = u' ';
  if (!z.isEmpty()) std::memcpy(out + pad, z.utf16(), sizeof(char16_t) * size_t(z.size()));
  return int(n);
}

// The decimals of k (taken off it) before p, with their point.
template <int D, class U>
[[gnu::always_inline]] inline char16_t* decimalsBefore(char16_t* p, U& k, char16_t decSep) {
  for (int d = D; d >= 2; d -= 2) {
    p -= 2;
    smallpoint::PairAt(p, unsigned(k % 100));
    k /= 100;
  }
  if constexpr (D % 2 == 1) {
    *--p = char16_t('0' + k % 10);
    k /= 10;
  }
  if constexpr (D > 0) *--p = decSep;
  return p;
}

template <int D>
[[gnu::always_inline]] inline char16_t* stepsBefore(char16_t* p, uint64_t k, char16_t decSep) {
  if (k <= UINT32_MAX) {  // most figures: in 32-bit steps
    auto k32 = static_cast<uint32_t>(k);
    p = decimalsBefore<D>(p, k32, decSep);
    return smallpoint::Whole(p, k32);
  }
  p = decimalsBefore<D>(p, k, decSep);
  return smallpoint::Whole(p, k);
}

// The common figure of fixedDefaultInto (its steps decided in double
// precision as the exact path takes them, below 2^50, up to three
// decimals, no grouping, W up to 32) made in one small buffer and copied in
// a few words: a grid's cells are mostly such figures, and the general
// path's calls and buffer copy cost as much as its digits. -1 for the rest.
[[gnu::always_inline]] inline int plainFixedInto(char16_t* out, int W, int D, double X, char16_t decSep) {
  int64_t steps = 0;
  if (W > 32 || D > 3 || !RoundDigitsSteps(D, X, steps) || steps >= (int64_t(1) << 50)) return -1;
  char16_t t[48];  // 16 digits, a point and a sign, or W blanks, at most
  char16_t* const e = t + 48;
  char16_t* p = e;
  auto k = static_cast<uint64_t>(steps);
  // The decimals the reports' figures take, each made in fixed steps.
  switch (D) {
    case 0: p = stepsBefore<0>(p, k, decSep); break;
    case 1: p = stepsBefore<1>(p, k, decSep); break;
    case 2: p = stepsBefore<2>(p, k, decSep); break;
    default: p = stepsBefore<3>(p, k, decSep); break;
  }
  if (std::signbit(X) && steps != 0) *--p = u'-';  // no "-0.00"
  while (e - p < W) *--p = u' ';
  const auto n = int(e - p);
  const size_t bytes = size_t(n) * sizeof(char16_t);
  char* const o = reinterpret_cast<char*>(out);
  const char* const s = reinterpret_cast<const char*>(p);
  if (bytes > 32) {  // two overlapping copies of 32 bytes
    std::memcpy(o, s, 32);
    std::memcpy(o + bytes - 32, s + bytes - 32, 32);
  } else if (bytes > 16) {
    std::memcpy(o, s, 16);
    std::memcpy(o + bytes - 16, s + bytes - 16, 16);
  } else {
    CopyShortBytes(o, s, bytes);
  }
  return n;
}

// fixedDefault(W, D, X) into out; -1 outside the exact path or wider than 96.
int fixedDefaultInto(char16_t* out, int W, int D, double X) {
  if (D < 0) D = 0;
  const Globals& g = globals();
  const int n = plainFixedInto(out, W, D, X, g.DecimalSeparator.unicode());
  if (n >= 0) return n;
  if (W > 96 || !inFastRange(D, X)) return -1;
  return fixedFastInto(out, W, D, X, g.DecimalSeparator, g.ThousandSeparator, false);
}
}  // namespace

int FixedInto(char16_t* out, int W, int D, double X) { return fixedDefaultInto(out, W, D, X); }

int KolZeroInto(char16_t* out, int W, int D, QStringView Z, double X) {
  if (X == 0) return padInto(out, W, Z);
  // A whole figure (most stock) is its digits: nothing to round, and a
  // quantity's cell has no grouping.
  const double a = std::fabs(X);
  // Below 1e15 the fraction is exact: whether it is a whole figure, and
  // IsWholeNumber's answer, without modf's call.
  const double frac = a < 1e15 ? a - static_cast<double>(static_cast<int64_t>(a)) : 1;
  if (W <= 96 && frac == 0) {
    auto k = static_cast<uint64_t>(a);
    int n = 1;
    while (n < 15 && k >= kTenPow[n]) ++n;
    if (X < 0) ++n;
    const int pad = W > n ? W - n : 0;
    for (int i = 0; i < pad; ++i) out[i] = u' ';
    char16_t* p = smallpoint::Whole(out + pad + n, k);
    if (X < 0) *--p = u'-';
    return pad + n;
  }
  return fixedDefaultInto(out, W, (a < 1e15 ? frac <= 1e-7 : IsWholeNumber(X)) ? 0 : D, X);
}

int NumDashInto(char16_t* out, int W, int D, double X) {
  return X != 0 ? fixedDefaultInto(out, W, D, X) : padInto(out, W, u"- ");
}

QString FmtNumSettings(int W, int D, double X, const TFormatSettings& fs) { return FormatFixed(W, D, X, fs); }
QString FmtNumN(int W, int D, double X) { return fixedDefault(W, D, X, true); }

QString RealToStr15d5(double X) { return FormatFixed(15, 5, X, FmtSetPoint()); }
QString DblToStr15d5(double X) { return FormatFixed(15, 5, X, FmtSetPoint()); }
QString DblToStr1d5(double X) { return FormatFixed(1, 5, X, FmtSetPoint()); }

QString FloatToShortStrEn(double X) {
  if (!std::isfinite(X))
    return std::isnan(X) ? QStringLiteral("NAN") : (X < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"));
  double v = X;
  try {
    v = RoundDigitsDbl(5, X);
  } catch (const std::range_error&) {
    // Too large to carry five decimals: nothing to round.
  }
  if (v == 0) return QStringLiteral("0");
  // 15 significant digits, then fixed notation unless the exponent is 15 or
  // more or below -4.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  const QString e = QString::fromLatin1(buf);
  const int ePos = static_cast<int>(e.indexOf(QLatin1Char('e')));
  QString digits = e.left(ePos).remove(QLatin1Char('.'));
  const int exp = e.mid(ePos + 1).toInt();
  while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
  QString out;
  if (exp >= 15 || exp < -4) {
    out = digits.left(1);
    if (digits.size() > 1) out += QLatin1Char('.') + digits.mid(1);
    out += QLatin1Char('E') + QString::number(exp);
  } else if (exp < 0) {
    out = QStringLiteral("0.") + QString(-exp - 1, QLatin1Char('0')) + digits;
  } else {
    const int intLen = exp + 1;
    if (digits.size() <= intLen) {
      out = digits + QString(intLen - digits.size(), QLatin1Char('0'));
    } else {
      out = digits.left(intLen) + QLatin1Char('.') + digits.mid(intLen);
    }
  }
  return v < 0 ? QLatin1Char('-') + out : out;
}

QString IntToShortStr(int32_t X) { return QString::number(X); }
QString Int64ToShortStr(int64_t X) { return QString::number(X); }

QString DateToShortStrISO(TDateTime X) {
  return FormatDateTimeSettings(QStringLiteral("yyyy-MM-dd"), X, DefaultFormatSettings());
}

QString BoolToShortStr01(bool B) { return B ? QStringLiteral("1") : QStringLiteral("0"); }
QString BoolToShortStrDaNet(bool B) { return B ? QStringLiteral(" Да") : QStringLiteral("Нет"); }

QString FloatToStrGrouped(int W, int D, double X) {
  if (D < 0) D = 0;
  if (std::fabs(X) > 1e10) return FormatFixed(W, D, X, FmtSetPoint());
  // Within the exact digits the grouped text is the fast path's own: a
  // report writes one for every cell.
  if (inFastRange(D, X)) return fixedFast(W, D, X, FmtSetPoint().DecimalSeparator, u'\'', true);
  const QString sv = FormatFixed(80, D, X, FmtSetPoint());
  const qsizetype len = sv.size();
  // Three characters from a 1-based position (fewer at the end); a position
  // before the start takes the text from its beginning.
  auto group = [&](qsizetype pos) {
    if (pos < 1) pos = 1;
    return pos - 1 >= len ? QStringView() : QStringView(sv).mid(pos - 1, 3);
  };
  auto groupStart = [&](int i) { return D > 0 ? len - D - 3 * i : len + 1 - 3 * i; };
  // Blanks and a bare sign take no separator after them.
  auto separated = [](QStringView g) {
    qsizetype blanks = 0;
    while (blanks < g.size() && g[blanks] == QLatin1Char(' ')) ++blanks;
    return !(blanks == g.size() || (blanks + 1 == g.size() && g[blanks] == QLatin1Char('-')));
  };
  QString out;
  for (int i = 6; i >= 2; --i) {
    const QStringView g = group(groupStart(i));
    if (g.isEmpty()) continue;
    out += g;
    if (separated(g)) out += QLatin1Char('\'');
  }
  out += group(groupStart(1));
  if (D > 0) out += QStringView(sv).last(std::min<qsizetype>(D + 1, len));
  qsizetype cut = 0;
  while (out.size() - cut > W && out[cut] == u' ') ++cut;
  return padLeft(out.mid(cut), W);
}

int FloatToStrGroupedInto(char16_t* out, int W, int D, double X) {
  if (D < 0) D = 0;
  if (W > 96 || std::fabs(X) > 1e10 || !inFastRange(D, X)) return -1;
  return fixedFastInto(out, W, D, X, FmtSetPoint().DecimalSeparator, u'\'', true);
}

QString DMYToStr(uint8_t Day, uint8_t Month, uint8_t Year) {
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat, EncodeDateSafe(Day, Month, Year), fs);
}

QString NowToStr() {
  const TFormatSettings fs = DefaultFormatSettings();
  const TDateTime now = fromQDateTime(sys::clock().now());
  // As the date-and-time text of the settings: the time is left out at midnight.
  if (timePart(now) == 0) return FormatDateTimeSettings(fs.ShortDateFormat, now, fs);
  return FormatDateTimeSettings(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, now, fs);
}

bool ParsePlainFigure(const char* text, size_t n, char decSep, char decSep2, double& out) {
  bool plain = false;
  return plainFigureOf(text, n, char16_t(static_cast<unsigned char>(decSep)),
                       char16_t(static_cast<unsigned char>(decSep2)), out, plain);
}

bool ReadPlainFigure(QStringView text, char16_t decSep, double& out) {
  return plainFigureValue(text.utf16(), size_t(text.size()), decSep, decSep, out);
}

bool FixedFigureValue(int D, double X, double& out) {
  if (D < 0) D = 0;
  // Up to fifteen digits, a decimal's leading zero among them: the plain
  // figures the reader takes.
  if (D > 14 || !inFastRange(D, X)) return false;
  const uint64_t k = fixedUnits(D, X);
  if (k >= uint64_t(1e15)) return false;
  // As the reader makes it of the text's digits: no "-0".
  double v = double(k);
  if (D > 0) v /= kFigureTen[D];
  out = std::signbit(X) && k != 0 ? -v : v;
  return true;
}

bool TryStrToFloat(const QString& S, const TFormatSettings& fs, double& X) {
  return parseFloat(S, fs.DecimalSeparator, X);
}

void StrToFloatErr(const QString& S, double& X, int32_t& Err) {
  double v;
  if (parseFloat(S, globals().DecimalSeparator, v)) {
    X = v;
    Err = 0;
  } else {
    Err = 1;
  }
}

void StrToFloatCalc(const QString& S, double& X, int32_t N, int32_t& Err) {
  StrToFloatErr(S, X, Err);
  if (Err == 0) return;
  // "2,5" typed into a number field is two and a half, whichever of the two
  // marks the settings take as decimal separator; the expression reader would
  // take the comma for an argument separator.
  const QChar other = globals().DecimalSeparator == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
  double v;
  if (parseFloat(S, other, v)) {
    X = v;
    Err = 0;
    return;
  }
  EvalExpression(S, N, X, Err);
}

void StrToFloatCalcKol(const QString& S, double& X, bool Kol, int32_t& Err) { StrToFloatCalc(S, X, Kol ? 3 : 2, Err); }

bool ReadWholeNumber(const QString& s, int32_t& out) {
  int i = 0;
  const int n = static_cast<int>(s.size());
  while (i < n && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t'))) ++i;
  bool neg = false;
  if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) neg = s[i++] == QLatin1Char('-');
  if (i >= n) return false;
  int64_t v = 0;
  for (; i < n; ++i) {
    if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9')) return false;
    v = v * 10 + (s[i].unicode() - '0');
    if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

void StrToIntErr(const QString& S, int32_t& X, int32_t& Err) {
  int32_t v;
  if (ReadWholeNumber(S, v)) {
    X = v;
    Err = 0;
  } else {
    Err = 1;
  }
}

void StrToByteErr(const QString& S, uint8_t& X, int32_t& Err) {
  int32_t v;
  if (ReadWholeNumber(S, v) && v >= 0 && v <= 255) {
    X = static_cast<uint8_t>(v);
    Err = 0;
  } else {
    Err = 1;
  }
}

}  // namespace lmw
