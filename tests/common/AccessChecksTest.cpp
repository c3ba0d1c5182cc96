/*
 * Checks the date and access rules that depend on global settings and on the current time. Each
 * test sets the globals it needs and freezes the clock, because the same arguments give other
 * answers on another day or hour. The steps within a test build on each other: flags and table
 * bytes set earlier stay in force for the later checks.
 */
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "common/AccessChecks.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsGoods.h"

using namespace lmw;

namespace {
TDateTime accessChecksDay(int y, int m, int d) { return fromQDate(QDate(y, m, d)); }
// Packed date of a day of 2000..2079.
int32_t packed(int y, int m, int d) { return (y - 2000 + 20) * 10000 + m * 100 + d; }
}  // namespace

TEST(AccessChecks, ExpiryByDaysLeftAndShareOfShelfLife) {
  ScopedGlobals g;
  sys::ScopedManualTime t{QDateTime(QDate(2026, 3, 5), QTime(12, 0))};
  globals().UseColorTime = true;
  EXPECT_TRUE(IsSrokGodnWarnDates(accessChecksDay(2026, 3, 10), 0));   // 5 days left
  EXPECT_FALSE(IsSrokGodnWarnDates(accessChecksDay(2026, 3, 15), 0));  // 10 is not fewer than 10
  // A date already passed is no warning; it belongs to the expired check, which has a switch of
  // its own.
  EXPECT_FALSE(IsSrokGodnWarnDates(accessChecksDay(2026, 2, 3), 0));   // passed 30 days ago
  EXPECT_FALSE(IsSrokGodnExpiredDate(accessChecksDay(2026, 2, 3)));
  globals().UseColorTimeEnd = true;
  EXPECT_TRUE(IsSrokGodnExpiredDate(accessChecksDay(2026, 2, 3)));
  // The expiry day itself does not yet count as expired.
  EXPECT_FALSE(IsSrokGodnExpiredDate(accessChecksDay(2026, 3, 5)));
  Baz card;
  card.setDat_real(accessChecksDay(2026, 3, 10));
  EXPECT_TRUE(IsSrokGodnWarn(card));
  card.setDat_real(accessChecksDay(2026, 3, 15));
  EXPECT_FALSE(IsSrokGodnWarn(card));
  // This switch overrides the others: both checks turn false though their own flags are still on.
  globals().VideoDate = false;
  EXPECT_FALSE(IsSrokGodnWarnDates(accessChecksDay(2026, 3, 10), 0));
  EXPECT_FALSE(IsSrokGodnExpiredDate(accessChecksDay(2026, 2, 3)));

  globals().VideoDate = true;
  globals().UseColorTime = false;
  globals().DivDate = true;
  globals().UseColorTimeProc = true;
  const TDateTime expiry = accessChecksDay(2026, 3, 25);  // 20 days left
  const TDateTime from = expiry - 100;        // 100 days of shelf life
  const QDate f = toQDate(from);
  // 20 of 100 days is 20 percent and warns, while the 25 percent of the next check does not.
  EXPECT_TRUE(IsSrokGodnWarnDates(expiry, packed(f.year(), f.month(), f.day())));
  // Adding 5 to the packed number moves the date by five days only because it stays within the
  // month: 15.12 becomes 20.12.
  EXPECT_FALSE(IsSrokGodnWarnDates(expiry + 5, packed(f.year(), f.month(), f.day()) + 5));  // 25 of 100
  EXPECT_FALSE(IsSrokGodnWarnDates(expiry, packed(2026, 3, 25)));                           // no shelf life
  EXPECT_TRUE(IsSrokShareLowDates(expiry, packed(f.year(), f.month(), f.day()), 25));
  // 200101 is 01.01.2000 in packed form. Measured from there, 20 days would be far below 25
  // percent, yet the answer is false, so this date is not used as a start.
  EXPECT_FALSE(IsSrokShareLowDates(expiry, 200101, 25));
}

TEST(AccessChecks, OpenPeriodAndDayLimits) {
  ScopedGlobals g;
  {
    sys::ScopedManualTime t{QDateTime(QDate(2025, 3, 5), QTime(9, 0))};
    // On the 5th the previous month is still open and the one before it is closed. By the 8th,
    // below, February is closed too.
    EXPECT_FALSE(IsDateBeforeOpenPeriod(28, 2, 25));
    EXPECT_TRUE(IsDateBeforeOpenPeriod(31, 1, 25));
    EXPECT_FALSE(IsDateAfterDays(5, 3, 25, 0));
    EXPECT_TRUE(IsDateAfterDays(6, 3, 25, 0));
    EXPECT_TRUE(IsDateBeforeToday(4, 3, 25));
    // Four days before 05.03 is 01.03, which is still allowed; the day before it is not.
    EXPECT_FALSE(IsDateBeforeDays(1, 3, 25, 4));
    EXPECT_TRUE(IsDateBeforeDays(28, 2, 25, 4));
  }
  sys::ScopedManualTime t{QDateTime(QDate(2025, 3, 8), QTime(9, 0))};
  EXPECT_TRUE(IsDateBeforeOpenPeriod(28, 2, 25));
}

TEST(AccessChecks, RightsHoursAndDayBytes) {
  ScopedGlobals g;
  auto& r = globals().OperGrupRights;
  r.fill(0);
  // Rights 0 and 201 are granted even with an empty table, whereas 7 needs its byte.
  EXPECT_TRUE(IsGrupRight(0));
  EXPECT_TRUE(IsGrupRight(201));
  EXPECT_FALSE(IsGrupRight(7));
  r[7] = 1;
  EXPECT_TRUE(IsGrupRight(7));

  auto& tt = globals().OperTimeTable;
  tt.fill(0);
  {
    sys::ScopedManualTime t{QDateTime(QDate(2026, 12, 14), QTime(0, 30))};  // Monday
    // The table has one byte per hour of the week, counted from 1 at Monday midnight: Monday 00:30
    // is byte 1, and Sunday 23:59 is 6 * 24 + 23 + 1 = 168.
    tt[1] = 1;
    EXPECT_TRUE(IsAccessTimeNow());
  }
  {
    sys::ScopedManualTime t{QDateTime(QDate(2026, 12, 20), QTime(23, 59))};  // Sunday
    EXPECT_FALSE(IsAccessTimeNow());
    tt[168] = 1;
    EXPECT_TRUE(IsAccessTimeNow());
  }

  uint8_t d, m, y;
  globals().WorkDay = 15;
  globals().WorkMonth = 12;
  globals().WorkYear = 1999;
  WorkDateToDMY(d, m, y);
  EXPECT_EQ(y, 99);
  globals().WorkYear = 2026;
  WorkDateToDMY(d, m, y);
  EXPECT_EQ(std::vector<int>({d, m, y}), std::vector<int>({15, 12, 26}));
  globals().WorkYear = 1800;
  // The year is passed on as two digits, and one that cannot be expressed so throws instead of
  // being cut.
  EXPECT_THROW(WorkDateToDMY(d, m, y), std::range_error);
  DateToDMY(accessChecksDay(2031, 2, 1), d, m, y);
  EXPECT_EQ(std::vector<int>({d, m, y}), std::vector<int>({1, 2, 31}));
  // Calendar months are counted, not days: one day apart across a month's end gives 1. The order
  // of the dates does not matter, as the next line shows.
  EXPECT_EQ(MonthsBetweenYM(accessChecksDay(2026, 1, 31), accessChecksDay(2026, 2, 1)), 1);
  EXPECT_EQ(MonthsBetweenYM(accessChecksDay(2027, 2, 1), accessChecksDay(2026, 1, 31)), 13);
}
