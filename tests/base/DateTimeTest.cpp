/*
 * Converts a day-count double to and from Qt's dates: whole days run from 30.12.1899 and the
 * fraction is the time of day. Outside the calendar the conversions give an invalid date, and the
 * key and text functions their no-date values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/dates/DateTime.h"
#include "base/Dates.h"

using namespace lmw;

TEST(DateTime, DayCountFromEpoch) {
  EXPECT_EQ(fromQDate(QDate(2000, 1, 1)), 36526.0);
  EXPECT_EQ(fromQDate(QDate(1899, 12, 30)), 0.0);
  EXPECT_EQ(fromQDate(QDate(1899, 12, 29)), -1.0);
  EXPECT_EQ(toQDate(36526.75), QDate(2000, 1, 1));
  EXPECT_EQ(toQDateTime(36526.75), QDateTime(QDate(2000, 1, 1), QTime(18, 0)));
  EXPECT_EQ(fromQDateTime(QDateTime(QDate(2000, 1, 1), QTime(12, 0))), 36526.5);
  EXPECT_FALSE(toQDate(NAN).isValid());
}

TEST(DateTime, NegativeValuesKeepTimeAsPositiveFraction) {
  // -1.25 is 29.12.1899 06:00.
  EXPECT_EQ(toQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  EXPECT_DOUBLE_EQ(fromQDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
}

TEST(DateTime, ValuesBeyondTheCalendarAreNoDate) {
  const double inf = std::numeric_limits<double>::infinity();
  // 2958466.0 is the first day after 31.12.9999, so both ends are tried close to the edge.
  for (const double t : {double(NAN), inf, -inf, 1e300, -1e300, 9.3e18, 2958466.0, -693595.0}) {
    EXPECT_FALSE(toQDate(t).isValid()) << t;
    EXPECT_FALSE(toQDateTime(t).isValid()) << t;
    EXPECT_EQ(DateToPackDate(t), EmptyPackDate) << t;
    EXPECT_EQ(DateToShortStr(t), QStringLiteral("- ")) << t;
  }
  EXPECT_EQ(toQDate(2958465.5), QDate(9999, 12, 31));
  EXPECT_EQ(toQDate(-693593.0), QDate(1, 1, 1));
  // Truncates toward zero: rounding down would give -2.0, the day before.
  EXPECT_EQ(datePart(-1.25), -1.0);
  EXPECT_TRUE(std::isnan(datePart(NAN)));
}
