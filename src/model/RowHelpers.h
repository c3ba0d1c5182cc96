#pragma once
// Arithmetic shared by the report rows: results kept as the 6-byte real
// holds them, ratios that give 0 on a zero divisor, goods codes truncated to
// 32-bit keys with a range check, and arrays numbered as the reports number
// their columns.
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace lmw {

// A 6-byte real or double counts as zero up to this magnitude.
inline constexpr double kRowZero = 1e-12;
inline bool IsRowZero(long double x) { return std::fabs(x) <= kRowZero; }

// The value as a 6-byte real field holds it.
double R48(long double x);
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
