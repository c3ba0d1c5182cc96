#include "model/RowHelpers.h"

#include <cfloat>
#include <cstring>
#include <limits>

#include "base/Rounding.h"
#include "model/reports/MovA.h"

namespace lmw {

namespace {

// The rounding below by the bits of the x87 extended format: the same result
// without the library's nearbyintl, which saves and restores the FPU state
// and costs more than the rest of a report's row arithmetic. False where the
// value or the platform is not the plain normal case; the caller then takes
// the general path.
bool r48Bits(long double x, double& out) {
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
  unsigned char raw[10];
  std::memcpy(raw, &x, sizeof raw);
  uint64_t mant;
  uint16_t se;
  std::memcpy(&mant, raw, 8);
  std::memcpy(&se, raw + 8, 2);
  int e = se & 0x7FFF;
  if (e == 0 || e == 0x7FFF || !(mant >> 63)) return false;
  // 40 significant bits, a halfway value to the even neighbour.
  uint64_t m = mant >> 24;
  const uint64_t low = mant & 0xFFFFFF;
  if (low > 0x800000 || (low == 0x800000 && (m & 1))) ++m;
  if (m >> 40) {
    m >>= 1;
    ++e;
  }
  // The 6-byte exponent: 1.xxx * 2^(e - 16383), biased by 129; out of its
  // range the general path gives zero or raises.
  const int e48 = e - 16383 + 129;
  if (e48 <= 0 || e48 > 255) return false;
  const uint64_t bits = uint64_t(se >> 15) << 63 | uint64_t(e - 16383 + 1023) << 52 | (m & ((uint64_t(1) << 39) - 1)) << 13;
  std::memcpy(&out, &bits, 8);
  return true;
#else
  (void)x;
  (void)out;
  return false;
#endif
}

}  // namespace

double R48(long double x) {
  double fast;
  if (r48Bits(x, fast)) return fast;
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
