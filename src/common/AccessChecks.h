#pragma once
// Expiry, date and access checks: goods nearing or past their expiry date,
// document dates in a closed period or too far from today, the operator's
// goods groups and hours.
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

struct Baz;

// The expiry rules on the dates of a goods card or price-list row: the
// expiry date (dat_real, dt_r) and the packed date the shelf life runs from
// (dt_pr). Every error gives false.
bool IsSrokGodnWarnDates(TDateTime datReal, int32_t dtPr);
bool IsSrokGodnExpiredDate(TDateTime datReal);
// The same against a day read once for a whole list, not from the clock a row.
bool IsSrokGodnWarnDates(TDateTime datReal, int32_t dtPr, TDateTime today);
bool IsSrokGodnExpiredDate(TDateTime datReal, TDateTime today);
bool IsSrokShareLowDates(TDateTime datReal, int32_t dtPr, double percent);
bool IsSrokGodnWarnPrimDate(TDateTime dsert);

// The same on a goods card. The price-list row's forms read its dt_r and
// dt_pr through the *Dates functions.
bool IsSrokGodnWarn(const Baz& card);
bool IsSrokGodnExpired(const Baz& card);
bool IsSrokShareLow(const Baz& card, double percent);
bool IsSrokGodnWarnPrim(const Baz& card);

// Document dates from record bytes (day, month, two-digit year).
bool IsDateBeforeOpenPeriod(int d, int m, int y);
bool IsDateBeforeToday(int d, int m, int y);
bool IsDateBeforeDays(int d, int m, int y, int n);
bool IsDateAfterDays(int d, int m, int y, int n);

void WorkDateToDMY(uint8_t& d, uint8_t& m, uint8_t& y);
void DateToDMY(TDateTime x, uint8_t& d, uint8_t& m, uint8_t& y);
int32_t MonthsBetweenYM(TDateTime a, TDateTime b);
bool IsGrupRight(int32_t g);
bool IsAccessTimeNow();

}  // namespace lmw
