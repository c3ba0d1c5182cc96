#include "base/records/Real48.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace lmw {

namespace {
// The five bytes of the sign and mantissa after the exponent, low first.
inline void putMantissa(unsigned char* p, uint64_t m) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p + 1, &m, 5);
  } else {
    for (int i = 1; i <= 5; ++i) {
      p[i] = static_cast<unsigned char>(m & 0xFF);
      m >>= 8;
    }
  }
}
}  // namespace

void doubleToReal48(double v, unsigned char* p) {
  std::memset(p, 0, 6);
  if (v == 0.0) return;
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  const uint64_t e = (bits >> 52) & 0x7FF;  // the double's biased exponent
  if ((bits & 0x1FFF) == 0 && e > 1023 - 129 && e <= 1023 + 126) {
    // A value the format holds as it is (whole prices and counts mostly):
    // its 39 mantissa bits and sign move over, nothing to round.
    uint64_t m = (bits >> 13) & ((uint64_t(1) << 39) - 1);
    if (bits >> 63) m |= uint64_t(1) << 39;
    p[0] = static_cast<unsigned char>(e - (1023 - 129));
    putMantissa(p, m);
    return;
  }
  if (!std::isfinite(v)) throw std::range_error("6-byte real: value is not a number");
  const bool neg = v < 0;
  int e2 = 0;
  uint64_t m = 0;
  // 40 significant bits including the hidden one; a value exactly halfway
  // goes to the even neighbour, as the Pascal runtime that wrote existing
  // data folders rounds, so both give the same bytes.
  if (e != 0) {
    // A normal double: its 53 bits rounded to 40 by hand (|v| = fr * 2^e2,
    // fr = the 53 bits / 2^53 in [0.5, 1)).
    const uint64_t m53 = (bits & ((uint64_t(1) << 52) - 1)) | uint64_t(1) << 52;
    const uint64_t drop = m53 & 0x1FFF;
    m = m53 >> 13;
    if (drop > 0x1000 || (drop == 0x1000 && (m & 1))) ++m;
    e2 = int(e) - 1022;
  } else {
    const double fr = std::frexp(std::fabs(v), &e2);  // fr in [0.5, 1)
    m = static_cast<uint64_t>(std::nearbyint(std::ldexp(fr, 40)));
  }
  if (m >> 40) {  // rounding carried into a new bit
    m >>= 1;
    ++e2;
  }
  const int exp = e2 - 1 + 129;  // value = 1.xxx * 2^(e2-1)
  if (exp <= 0) return;          // below the smallest magnitude: zero
  if (exp > 255) throw std::range_error("6-byte real: value out of range");
  m &= (uint64_t(1) << 39) - 1;
  if (neg) m |= uint64_t(1) << 39;
  p[0] = static_cast<unsigned char>(exp);
  putMantissa(p, m);
}

}  // namespace lmw
