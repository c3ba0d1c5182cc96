#include <gtest/gtest.h>

#include "base/DateTime.h"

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
