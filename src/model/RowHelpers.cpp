#include "model/RowHelpers.h"

#include <limits>

#include "base/Rounding.h"
#include "model/reports/MovA.h"

namespace lmw {

double rowdetail::r48General(long double x) {
  // Rounded to the format's 40 significant bits in extended precision first:
  // going through a double would round twice, and a value just below a half
  // of the last place would come out one place up.
  if (x != 0 && std::isfinite(x)) {
    int e2 = 0;
    const long double fr = std::frexp(x, &e2);  // |fr| in [0.5, 1)
    // Halfway values go to even, as the store codec rounds them.
    x = std::ldexp(std::nearbyint(std::ldexp(fr, 40)), e2 - 40);
  }
  return StoreReal48(static_cast<double>(x));
}

double DivR48(long double x, long double y) { return IsRowZero(y) ? 0.0 : R48(x / y); }

double PercentR48(long double x, long double y) { return IsRowZero(y) ? 0.0 : R48(x * 100.0L / y); }

int32_t TruncInt32(double x) {
  const double t = std::trunc(x);
  if (!(t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max()))
    throw std::range_error("value out of the 32-bit integer range");
  return static_cast<int32_t>(t);
}

QString PadCutRow(const QString& s, int w) { return PadCut(s, w); }

}  // namespace lmw
