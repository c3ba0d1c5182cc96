/*
 * Fixes how a date moves between three forms: a day-count double, an integer key that sorts by
 * date, and a short text. Two-digit years are widened or filed differently by each conversion, so
 * the expected numbers are written out by hand. A missing date is 01.01.2000 rather than a value
 * outside the calendar, and bad input mostly ends there instead of in an exception. Separator,
 * date pattern and storage mode come from globals(), and one conversion also depends on the
 * current year, so tests set these before calling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "platform/sys/Clock.h"

using namespace lmw;

namespace {
TDateTime dt(int y, int m, int d) { return fromQDate(QDate(y, m, d)); }
}  // namespace

TEST(Dates, EmptyDateIsTheFirstOfJanuary2000) {
  EXPECT_EQ(EmptyDate, 36526.0);
  EXPECT_EQ(EmptyDate, dt(2000, 1, 1));
  EXPECT_EQ(EmptyPackDate, DMYToPackDate(1, 1, 0));
}

TEST(Dates, EncodeDateSafeWidensYearsAndNeverThrows) {
  // A year below 1000 is widened: above 90 by 1900 (91 gives 1991, 999 gives 2899), otherwise by
  // 2000 (90 gives 2090, -5 gives 1995). A zero day, a zero month or a year that widens to zero
  // (-2000) gives 01.01.0001, while other impossible dates such as 29.02.2023 give EmptyDate.
  const struct {
    int d, m, y;
    TDateTime want;
  } cases[] = {
      {5, 3, 24, dt(2024, 3, 5)},
      {5, 3, 91, dt(1991, 3, 5)},
      {5, 3, 90, dt(2090, 3, 5)},
      {5, 3, 0, dt(2000, 3, 5)},
      {5, 3, 2024, dt(2024, 3, 5)},
      {5, 3, 999, dt(2899, 3, 5)},
      {5, 3, 85, dt(2085, 3, 5)},
      {5, 3, -5, dt(1995, 3, 5)},
      {5, 3, 1000, dt(1000, 3, 5)},
      {0, 3, 24, dt(1, 1, 1)},
      {5, 0, 24, dt(1, 1, 1)},
      {5, 3, -2000, dt(1, 1, 1)},
      {29, 2, 24, dt(2024, 2, 29)},
      {29, 2, 23, EmptyDate},
      {31, 2, 24, EmptyDate},
      {1, 13, 24, EmptyDate},
      {1, 1, 10000, EmptyDate},
      {31, 4, 24, EmptyDate},
      {-1, 3, 24, EmptyDate},
      {5, -3, 24, EmptyDate},
      {5, 3, -2001, EmptyDate},
      {70000, 1, 24, EmptyDate},
      {5, 3, std::numeric_limits<int32_t>::min(), EmptyDate},
      {31, 12, 9999, dt(9999, 12, 31)},
  };
  for (const auto& c : cases) {
    // No case expects -1, so a result that was never assigned cannot pass.
    TDateTime got = -1;
    EXPECT_NO_THROW(got = EncodeDateSafe(c.d, c.m, c.y));
    EXPECT_EQ(got, c.want) << c.d << "." << c.m << "." << c.y;
  }
  EXPECT_EQ(dt(1, 1, 1), -693593.0);  // 01.01.0001 is a date, not the empty one
}

TEST(Dates, PackedKeysSortInDateOrder) {
  // The key is year part * 10000 + month * 100 + day. Years 80 to 99 are filed as 0 to 19 and
  // years 0 to 79 as 20 to 99, so 05.03.24 becomes 44 * 10000 + 305 = 440305. From 100 on the year
  // goes in unchanged.
  const struct {
    int d, m, y, key;
  } cases[] = {
      {1, 1, 80, 101},    {31, 12, 99, 191231}, {1, 1, 0, 200101},    {31, 12, 79, 991231},   {31, 12, 85, 51231},
      {5, 3, 24, 440305}, {5, 3, 4, 240305},    {1, 1, 100, 1000101}, {5, 3, 2024, 20240305}, {1, 1, 90, 100101},
  };
  for (const auto& c : cases) EXPECT_EQ(DMYToPackDate(c.d, c.m, c.y), c.key) << c.d << "." << c.m << "." << c.y;
  // 300000 * 10000 is beyond a 32-bit int, and the function raises rather than wrap to a wrong
  // key.
  EXPECT_THROW(DMYToPackDate(1, 1, 300000), std::overflow_error);
  // 191231 against 200101: the shifted year keeps 1999 before 2000, which plain two-digit years
  // would not.
  EXPECT_LT(DMYToPackDate(31, 12, 99), DMYToPackDate(1, 1, 0));
}

TEST(Dates, DateToPackDateFilesTwoDigitYears) {
  EXPECT_EQ(DateToPackDate(dt(2024, 3, 5)), 440305);
  EXPECT_EQ(DateToPackDate(dt(1985, 12, 31)), 51231);
  // 2085 and 1985 share their year byte and so their key.
  EXPECT_EQ(DateToPackDate(dt(2085, 12, 31)), 51231);
  EXPECT_EQ(DateToPackDate(dt(2024, 3, 5) + 0.75), 440305);
  EXPECT_EQ(DateToPackDate(NAN), EmptyPackDate);
}

TEST(Dates, DateToPackDateNullByStorageMode) {
  ScopedGlobals g;
  EXPECT_EQ(DateToPackDateNull(EmptyDate), 0);
  // The match with EmptyDate is exact: noon of the same day is an ordinary date and gets that
  // day's key.
  EXPECT_EQ(DateToPackDateNull(EmptyDate + 0.5), 200101);
  EXPECT_EQ(DateToPackDateNull(dt(2024, 3, 5)), 440305);
  EXPECT_EQ(DateToPackDateNull(dt(1985, 12, 31)), 51231);
  // With this flag set the empty date is stored under its own key instead of 0.
  globals().FlagSQL = true;
  EXPECT_EQ(DateToPackDateNull(EmptyDate), 200101);
  EXPECT_EQ(DateToPackDateNull(EmptyDate + 0.5), 200101);
}

TEST(Dates, PackDateTexts) {
  ScopedGlobals g;
  // With blank set, 0 and the keys of 01.01.90 and 01.01.00 read as no date; without it the digits
  // are shown even when they form no date. The year shown is the year part plus 80, modulo 100: 44
  // gives 24, and 2024 gives 04.
  const struct {
    int key;
    bool blank;
    const char* want;
  } cases[] = {
      {0, true, "- "},
      {100101, true, "- "},
      {200101, true, "- "},
      {0, false, "00.00.80"},
      {100101, false, "01.01.90"},
      {200101, false, "01.01.00"},
      {240305, false, "05.03.04"},
      {440305, false, "05.03.24"},
      {440305, true, "05.03.24"},
      {51231, false, "31.12.85"},
      {101, false, "01.01.80"},
      {991231, false, "31.12.79"},
      {20240305, false, "05.03.04"},  // a four-digit year keeps its last two digits
      {-1, false, "-01.00.80"},
  };
  for (const auto& c : cases) EXPECT_EQ(PackDateToStr(c.key, c.blank), QString::fromUtf8(c.want)) << c.key;
  EXPECT_EQ(PackDateToStrDef(0, QStringLiteral("нет")), QStringLiteral("нет"));
  EXPECT_EQ(PackDateToStrDef(440305, QStringLiteral("нет")), QStringLiteral("05.03.24"));
  globals().DateSeparator = QLatin1Char('/');
  EXPECT_EQ(PackDateToStr(440305, false), QStringLiteral("05/03/24"));
}

TEST(Dates, PackDateToDateReadsTheKeyBackThroughTheCenturyWindow) {
  ScopedGlobals g;
  // The century is chosen from the current year, so the clock is held at 2026 to keep the expected
  // dates fixed.
  sys::ScopedManualTime t(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
  EXPECT_EQ(PackDateToDate(440305), dt(2024, 3, 5));
  EXPECT_EQ(PackDateToDate(51231), dt(1985, 12, 31));
  EXPECT_EQ(PackDateToDate(191231), dt(1999, 12, 31));
  EXPECT_EQ(PackDateToDate(950101), dt(2075, 1, 1));  // the window of 2026 ends in 2075
  EXPECT_EQ(PackDateToDate(960101), dt(1976, 1, 1));  // and begins in 1976
  // The same key moves a century with the clock: its year part 96 means year 76, which is 1976 in
  // 2026 but 2076 in 2040.
  t.clock.set(QDateTime(QDate(2040, 1, 1), QTime(9, 0)));
  EXPECT_EQ(PackDateToDate(960101), dt(2076, 1, 1));
  // No-date keys and broken keys give the empty date, never an exception.
  for (int key : {0, 100101, 200101, 440231, 441305, 440300, -5, -440305, std::numeric_limits<int32_t>::max(),
                  std::numeric_limits<int32_t>::min()}) {
    // The start value differs from EmptyDate, so the empty date must really be returned. Among the
    // broken keys, 440231 is 31 February, 441305 has month 13 and 440300 has day 0.
    TDateTime got = -1;
    EXPECT_NO_THROW(got = PackDateToDate(key)) << key;
    EXPECT_EQ(got, EmptyDate) << key;
  }
}

TEST(Dates, DateToShortStr) {
  EXPECT_EQ(DateToShortStr(dt(2024, 3, 5)), QStringLiteral("05.03.24"));
  // The time of day is dropped, not rounded up into the next day.
  EXPECT_EQ(DateToShortStr(dt(2024, 3, 5) + 0.99), QStringLiteral("05.03.24"));
  EXPECT_EQ(DateToShortStr(NAN), QStringLiteral("- "));
  EXPECT_EQ(DateToShortStr(1e12), QStringLiteral("- "));
}

// The short date is written from the day's numbers; it must read as the
// locale's formatter writes the same pattern, over the whole range and at
// its edges (negative serials, times of day, the first and last years).
TEST(Dates, DateToShortStrAsTheLocaleFormatterWritesIt) {
  std::vector<double> xs{0,       -0.5,     -1,         0.999999, 1,          -693593, -693594, -693594.5,
                         2958465, 2958465.9, 2958466,   3e6,      3e6 + 1,    -3e6,    45678.75, -45678.25,
                         36526,   36525.5,  INFINITY,  -INFINITY, NAN,        367,     59,       60};
  // The quarter in the step moves the time of day through 0, 6, 12 and 18 hours, and the range
  // starts before year 1 and ends after 9999, so values that are no date are compared too.
  for (double x = -700000; x < 3000000; x += 997.25) xs.push_back(x);
  // Each single day from September 2017 to September 2028, leap days included.
  for (double x = 43000; x < 47000; x += 1) xs.push_back(x);
  for (const double x : xs) {
    // The formatter gives an empty text for a value that is no date, where the short date gives "-
    // "; the two are matched up before comparing.
    const QString general = FormatDateTimeSettings(FmtSetPoint().ShortDateFormat, x, FmtSetPoint());
    EXPECT_EQ(DateToShortStr(x), general.isEmpty() ? QStringLiteral("- ") : general) << x;
  }
}

// The program's date texts follow its date settings, never a fixed
// four-digit year, and give nothing for a value that is no date.
TEST(Dates, ProgramDateTextsFollowTheSettings) {
  ScopedGlobals g;
  const TDateTime evening = 45356.75;  // 05.03.2024 18:00
  EXPECT_EQ(ProgramDateText(evening), QStringLiteral("05.03.24"));
  EXPECT_EQ(ProgramDateTimeText(evening), QStringLiteral("05.03.24 18:00:00"));
  // 0.25 / 24 is a quarter of an hour, a time just after midnight that must not disturb the day.
  EXPECT_EQ(ProgramDateText(45356.0 + 0.25 / 24), QStringLiteral("05.03.24"));
  EXPECT_EQ(ProgramDateTimeText(45356.0 + 0.25 / 24), QStringLiteral("05.03.24 0:15:00"));
  // No date is an empty text here, unlike the "- " of DateToShortStr.
  EXPECT_EQ(ProgramDateText(std::numeric_limits<double>::quiet_NaN()), QString());
  EXPECT_EQ(ProgramDateTimeText(5e6), QString());
  Globals& s = globals();
  // The slash in the pattern stands for DateSeparator, so the text comes out with dashes.
  s.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
  s.DateSeparator = QLatin1Char('-');
  EXPECT_EQ(ProgramDateText(evening), QStringLiteral("05-03-2024"));
}

TEST(Dates, StrToPackDateAndStrToDMY) {
  ScopedGlobals g;
  // A part that is missing or unreadable falls back to day 31, month 12 or year 99, so an empty
  // text gives 191231. The parts are not checked against the calendar: 31.02.24 still gets the key
  // 440231.
  const struct {
    const char* text;
    int key;
  } cases[] = {
      {"", 191231},
      {"05.03.24", 440305},
      {"5.3.24", 440305},
      {" 5. 3.+24", 440305},
      {"05.03", 190305},  // the year part is missing: 99
      {"aa.03.24", 440331},
      {"31.02.24", 440231},
      {"05.03.2024", 20240305},
      {"05.03.24.7", 440305},
      {"05.03.24 ", 190305},              // a trailing blank makes the year unreadable
      {"05.03.99999999", EmptyPackDate},  // too large a year: no date instead of an error
  };
  for (const auto& c : cases) EXPECT_EQ(StrToPackDate(QString::fromUtf8(c.text)), c.key) << c.text;

  uint8_t d = 0, m = 0, y = 0;
  StrToDMY(QStringLiteral("05.03.24"), d, m, y);
  EXPECT_EQ(d, 5);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(y, 24);
  // The variables still hold 5, 3 and 24 here, so the defaults must be written over them, not
  // merely left alone.
  StrToDMY(QStringLiteral("x"), d, m, y);
  EXPECT_EQ(d, 31);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(y, 99);
  // 2024 is 7 * 256 + 232, so the byte holds 232, whereas StrToPackDate keeps the whole year.
  StrToDMY(QStringLiteral("1.1.2024"), d, m, y);
  EXPECT_EQ(y, 2024 & 0xFF);  // the low 8 bits

  // The separator setting governs reading as well as writing.
  globals().DateSeparator = QLatin1Char('/');
  EXPECT_EQ(StrToPackDate(QStringLiteral("05/03/24")), 440305);
}
