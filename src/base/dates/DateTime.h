#pragma once
// TDateTime: a double counting days from 30.12.1899; the fraction is the time
// of day. Records, the database and date arithmetic keep this type; QDate and
// QDateTime are for widgets and display only.
#include <QDate>
#include <QDateTime>
#include <cmath>

namespace lmw {

using TDateTime = double;

inline constexpr TDateTime kDateTime2000 = 36526.0;  // 01.01.2000 00:00

QDate dateEpoch();  // 30.12.1899
// The calendar day of a date-time; for negative values the day part is the
// integer part (towards zero), as the stored values count it. A NaN, an
// infinity or a value beyond the years 1..9999 is no date (an invalid QDate).
QDate toQDate(TDateTime t);
QDateTime toQDateTime(TDateTime t);
TDateTime fromQDate(const QDate& d);  // invalid date gives 0
TDateTime fromQDateTime(const QDateTime& dt);
// Date and time parts.
inline double datePart(TDateTime t) { return std::trunc(t); }
double timePart(TDateTime t);

}  // namespace lmw
