#include "base/dates/DateTime.h"

#include <cmath>

namespace lmw {

QDate dateEpoch() { return QDate(1899, 12, 30); }

QDate toQDate(TDateTime t) {
  // 01.01.0001 and 31.12.9999; a value outside (NaN too) is not converted,
  // since turning it into a day count would overflow.
  constexpr double kFirst = -693593.0, kLast = 2958465.0;
  if (!(t > kFirst - 1 && t < kLast + 1)) return {};
  return dateEpoch().addDays(static_cast<qint64>(t));
}

double timePart(TDateTime t) { return std::fabs(t - datePart(t)); }

QDateTime toQDateTime(TDateTime t) {
  const QDate d = toQDate(t);
  if (!d.isValid()) return {};
  // Milliseconds of the day, rounded so that 0.5 gives exactly 12:00.
  qint64 ms = std::llround(timePart(t) * 86400000.0);
  if (ms >= 86400000) ms = 86399999;
  return QDateTime(d, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

TDateTime fromQDate(const QDate& d) {
  if (!d.isValid()) return 0.0;
  return static_cast<double>(dateEpoch().daysTo(d));
}

TDateTime fromQDateTime(const QDateTime& dt) {
  if (!dt.isValid()) return 0.0;
  const double day = fromQDate(dt.date());
  const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
  return day >= 0 ? day + frac : day - frac;
}

}  // namespace lmw
