#include "base/Rounding.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "base/Globals.h"

namespace lmw {

namespace {

// 10^-N for N = -37..37, each the double nearest to that power of ten.
const std::array<double, 75>& stepTable() {
  static const std::array<double, 75> t = [] {
    std::array<double, 75> a{};
    for (int n = -37; n <= 37; ++n)
      a[static_cast<size_t>(n + 37)] = std::strtod(("1e" + std::to_string(-n)).c_str(), nullptr);
    return a;
  }();
  return t;
}

// 10^N for N = -6..6.
constexpr std::array<double, 13> kFactors = {0.000001, 0.00001, 0.0001, 0.001, 0.01,   0.1,    1,
                                             10,       100,     1000,   10000, 100000, 1000000};

constexpr long double kHalf = 0.50000001L;
constexpr long double kInt64Limit = 9223372036854775807.0L;

// The rounding in extended precision: |X| / 10^-N plus a hair over a half,
// cut to a whole number of steps.
double roundDigitsLong(double X, double step) {
  const long double q = static_cast<long double>(std::fabs(X)) / step + kHalf;
  if (!(q < kInt64Limit)) throw std::range_error("RoundDigits: value too large");
  const auto k = static_cast<int64_t>(q);
  const double mag = static_cast<double>(k) * step;
  return X < 0 ? -mag : mag;
}

double roundDigitsRaw(int32_t N, double X) {
  if (N < -37 || N > 37) throw std::out_of_range("RoundDigits: number of decimals out of range");
  if (std::isnan(X)) throw std::range_error("RoundDigits: not a number");
  if (X == 0) return X;
  const double step = stepTable()[static_cast<size_t>(N + 37)];
  // Reports round millions of amounts: only the values double precision
  // cannot decide take the extended path.
  int64_t k = 0;
  if (RoundDigitsSteps(N, X, k)) {
    const double mag = static_cast<double>(k) * step;
    return X < 0 ? -mag : mag;
  }
  return roundDigitsLong(X, step);
}

enum class UpRule { From03, From001, Any, Half };

double roundUp(UpRule rule, int32_t N, double X) {
  N = N > 6 ? 6 : (N < -6 ? -6 : N);
  const double f = kFactors[static_cast<size_t>(N + 6)];
  const double v = X * f;
  if (!(std::fabs(v) < 9.2e18)) throw std::range_error("RoundUp: value too large");
  const auto whole = static_cast<int64_t>(v);
  const long double r = static_cast<long double>(v) - static_cast<long double>(whole);
  // A remainder within what a value read from a 6-byte field carries as
  // binary noise (1.1 held as 1.1000000000004) is no remainder: a price of
  // 1.10 must not round up to 1.11.
  const long double noise = 1e-9L + std::fabs(static_cast<long double>(v)) * 2e-12L;
  long double t = static_cast<long double>(whole);
  switch (rule) {
    case UpRule::From03:
      if (r >= 0.3L - noise) t += 1;
      break;
    case UpRule::From001:
      if (r >= 0.01L - noise) t += 1;
      break;
    case UpRule::Any:
      if (r > noise) t += 1;
      break;
    case UpRule::Half:
      if (r >= 0.5L - noise)
        t += 1;
      else if (r > noise)
        t += 0.5L;
      break;
  }
  return StoreReal48(static_cast<double>(t / f));
}

}  // namespace

void rounding::StoreReal48OutOfRange(double x) {
  if (!std::isfinite(x)) throw std::range_error("6-byte real: value is not a number");
  throw std::range_error("6-byte real: value out of range");
}

// The value is taken in double precision (what a 6-byte field holds is exact
// in it); only the result is stored through the 6-byte format.
double RoundDigits(int32_t N, double X) { return StoreReal48(roundDigitsRaw(N, X)); }

double RoundDigitsDbl(int32_t N, double X) { return roundDigitsRaw(N, X); }

double RoundUp03(int32_t N, double X) { return roundUp(UpRule::From03, N, X); }
double RoundUp001(int32_t N, double X) { return roundUp(UpRule::From001, N, X); }
double RoundUpDig(int32_t N, double X) { return roundUp(UpRule::Any, N, X); }
double RoundUpHalf(int32_t N, double X) { return roundUp(UpRule::Half, N, X); }

double RoundCen(int32_t N, double Price) {
  const Globals& g = globals();
  // Cheap goods keep their kopecks for this customer.
  if (g.ConfigCode == QLatin1String("Tarin") && Price < 1.0 && N < 2) N = 2;
  if (N > 2) N = 2;
  if (g.FlagSuperEconom) return RoundUp001(N, Price);
  if (g.FlagEconom) return RoundUp03(N, Price);
  return RoundDig(N, Price);
}

}  // namespace lmw
