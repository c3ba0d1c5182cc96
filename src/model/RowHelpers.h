#pragma once
// Arithmetic shared by the report rows: results kept as the 6-byte real
// holds them, ratios that give 0 on a zero divisor, goods codes truncated to
// 32-bit keys with a range check, and arrays numbered as the reports number
// their columns.
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace lmw {

// A 6-byte real or double counts as zero up to this magnitude.
inline constexpr double kRowZero = 1e-12;
inline bool IsRowZero(long double x) { return std::fabs(x) <= kRowZero; }

namespace rowdetail {
// The rounding of R48 without the library's nearbyintl, which saves and
// restores the FPU state and costs more than the rest of a report's row
// arithmetic; in line, as the row sums call it for every line they add. x is
// split into the double nearest it and the (exact) rest: the double's bits
// are rounded to 40 significant bits, and only a double lying exactly
// halfway needs the rest's sign. Reading x's own bits instead would go
// through memory, where a 10-byte store is not forwarded to the loads that
// follow it. False where the result is not a plain normal 6-byte value; R48
// then takes the general path.
inline bool r48Bits(long double x, double& out) {
  const double hi = static_cast<double>(x);
  const double lo = static_cast<double>(x - hi);
  uint64_t b, l;
  std::memcpy(&b, &hi, 8);
  std::memcpy(&l, &lo, 8);
  const uint64_t sign = b & (uint64_t(1) << 63);
  uint64_t mag = b & ~sign;
  if ((mag & 0x1FFF) == 0x1000 && (l << 1) != 0)
    mag = ((l & (uint64_t(1) << 63)) == sign ? mag + 0x1000 : mag) & ~uint64_t(0x1FFF);
  else  // to the nearest, a halfway value to the even neighbour
    mag = (mag + 0xFFF + ((mag >> 13) & 1)) & ~uint64_t(0x1FFF);
  // The 6-byte exponent (bias 129) from the double's (bias 1023), 1..255.
  const uint64_t e = mag >> 52;
  if (e < 1023 - 128 || e > 1023 + 126) return false;
  mag |= sign;
  std::memcpy(&out, &mag, 8);
  return true;
}
double r48General(long double x);
}  // namespace rowdetail

// The value as a 6-byte real field holds it.
inline double R48(long double x) {
  // Zero first (+0, as the general path gives it): most sums of a line add
  // a zero or more.
  if (x == 0) return 0.0;
  double fast;
  if (rowdetail::r48Bits(x, fast)) return fast;
  return rowdetail::r48General(x);
}
// x / y as a 6-byte real; 0 when y counts as zero.
double DivR48(long double x, long double y);
// x * 100 / y as a 6-byte real; 0 when y counts as zero.
double PercentR48(long double x, long double y);

// Truncated towards zero. A value outside the 32-bit range (NaN included)
// throws std::range_error instead of wrapping into another key.
int32_t TruncInt32(double x);

// The text followed by blanks up to exactly w characters, or its first w.
QString PadCutRow(const QString& s, int w);

// An array numbered First..Last; an index outside throws std::out_of_range,
// so a wrong column can never reach a neighbouring field.
template <class T, int First, int Last>
class NumArray {
 public:
  static constexpr int kFirst = First, kLast = Last, kCount = Last - First + 1;
  T& operator[](int i) { return a_[pos(i)]; }
  const T& operator[](int i) const { return a_[pos(i)]; }
  bool operator==(const NumArray&) const = default;

 private:
  static size_t pos(int i) {
    if (i < First || i > Last) throw std::out_of_range("row array index out of range");
    return static_cast<size_t>(i - First);
  }
  std::array<T, kCount> a_{};
};

}  // namespace lmw
