/*
 * Splits quantities into packs and a rest, builds their texts, and compares money and quantities
 * within tolerances. The box texts take both figures from SplitPacks, though two of them return a
 * fractional quantity as one number before any split. The W forms fit the finished text of their
 * plain counterpart to a column.
 */
#include "base/Packs.h"

#include <cmath>

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/Rounding.h"

namespace lmw {

namespace {

bool restIsZero(double rest) { return std::fabs(rest) <= 1e-12; }
// No tolerance here: the smallest nonzero fraction, of either sign, counts as fractional.
bool isFractional(double kol) {
  double ip;
  return std::modf(kol, &ip) != 0;
}

QString fmt(int w, int d, double x) { return FmtKolType(w, d, QStringLiteral("f"), x); }
QString fractional(double kol) { return FormatFixed(5, 3, kol, DefaultFormatSettings()); }

QString fitColumn(int32_t w, const QString& s) {
  if (w >= 0) return s.leftJustified(w, QLatin1Char(' '), true);
  return s.rightJustified(-w, QLatin1Char(' '));
}

}  // namespace

void SplitPacks(double Kol, double PackSize, double& Packs, double& Rest) {
  const double b = std::fabs(PackSize) <= 1e-12 ? 1.0 : PackSize;
  const long double q = static_cast<long double>(Kol) / b;
  // A quotient a hair below a whole number in binary (0.3 / 0.1) is that
  // whole number of packs, not one pack less and a full pack as rest.
  const long double nearest = std::nearbyint(q);
  // The tolerance is 1e-9 up to a quotient of 1 and grows with it beyond. 25 in packs of 12 gives
  // 2.083, far from a whole number, so it is cut to 2 with rest 1; -25 gives -2 and -1.
  const long double whole = std::fabs(q - nearest) <= 1e-9L * std::fmax(1.0L, std::fabs(q)) ? nearest : std::trunc(q);
  Packs = StoreReal48(static_cast<double>(whole));
  // Taking the nearest whole number can leave a tiny rest of either sign: 0.3 in packs of 0.1
  // leaves about -2.8e-17, which restIsZero later treats as none.
  Rest = StoreReal48(static_cast<double>(static_cast<long double>(Kol) - whole * b));
}

QString KolToStrBox(double Kol, double PackSize) {
  if (isFractional(Kol)) return fractional(Kol);
  double packs, rest;
  SplitPacks(Kol, PackSize, packs, rest);
  return fmt(2, 0, packs) + QLatin1Char('/') + fmt(2, 1, rest);
}

QString KolToStrBoxX(double Kol, double PackSize) {
  double packs, rest;
  SplitPacks(Kol, PackSize, packs, rest);
  // A fractional quantity is split as well: 2.5 in packs of 12 is 0 packs and a rest of 2.5.
  QString s = fmt(1, 0, packs) + QLatin1Char('x') + fmt(1, 3, PackSize);
  if (!restIsZero(rest)) s += QLatin1Char('+') + fmt(1, 3, rest);
  return s;
}

QString KolToStrBoxEx(double Kol, double PackSize) {
  if (isFractional(Kol)) return fractional(Kol);
  double packs, rest;
  SplitPacks(Kol, PackSize, packs, rest);
  QString s = fmt(1, 0, packs) + QLatin1Char('/') + fmt(1, 1, PackSize);
  if (!restIsZero(rest)) s += QLatin1Char(' ') + fmt(1, 1, rest);
  return s;
}

QString KolToStrBoxExW(int32_t W, double Kol, double PackSize) { return fitColumn(W, KolToStrBoxEx(Kol, PackSize)); }

QString KolToStrBoxSl(double Kol, double PackSize) {
  double packs, rest;
  SplitPacks(Kol, PackSize, packs, rest);
  return fmt(2, 1, packs) + QStringLiteral(" / ") + fmt(2, 1, rest);
}

QString KolToStrBoxSlW(int32_t W, double Kol, double PackSize) { return fitColumn(W, KolToStrBoxSl(Kol, PackSize)); }

bool SameSum(double A, double B) { return std::fabs(A - B) <= 0.005; }

bool SameReal(double A, double B, double Eps) {
  // The smaller magnitude sets the scale: 2000000 against 3000000 is compared within 2e-6.
  if (Eps == 0) Eps = std::fmax(1e-12, 1e-12 * std::fmin(std::fabs(A), std::fabs(B)));
  return std::fabs(A - B) <= Eps;
}

bool IsZeroKol(double A) { return std::fabs(A) <= 0.00001; }

int32_t TestProcNac(double Price1, double Price2, double Proc) {
  if (Proc == 0) return 0;
  if (Proc > 0) return SameSum(Price1 * (Proc / 100 + 1), Price2) ? 0 : 1;
  // A negative Proc swaps the roles of the prices: with -20, Price2 = 100 expects Price1 = 80,
  // while +20 on Price1 = 100 expects Price2 = 120.
  return SameSum(Price2 * (Proc / 100 + 1), Price1) ? 0 : 1;
}

}  // namespace lmw
