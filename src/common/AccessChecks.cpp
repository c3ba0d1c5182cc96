/*
 * Answers yes-or-no questions about expiry dates, document dates and operator rights, and packs
 * dates into record bytes. The settings come from the shared globals and the present day from the
 * system clock, except where the caller passes the day in. The goods card forms only pick dates
 * off the card and hand them to the date forms, so a rule is changed in one place.
 */
#include "common/AccessChecks.h"

#include <cmath>
#include <stdexcept>

#include "base/Dates.h"
#include "base/Globals.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

namespace {

TDateTime today() { return fromQDate(sys::clock().today()); }

// Whole days between two dates, in either direction, fractions dropped.
double daysBetween(TDateTime a, TDateTime b) { return std::trunc(std::fabs(a - b) + 1e-9); }

}  // namespace

bool IsSrokGodnWarnDates(TDateTime datReal, int32_t dtPr) {
  // The switch is tested first, so the clock is not read while expiry display is off.
  return globals().VideoDate && IsSrokGodnWarnDates(datReal, dtPr, today());
}

bool IsSrokGodnWarnDates(TDateTime datReal, int32_t dtPr, TDateTime now) {
  const Globals& g = globals();
  if (!g.VideoDate) return false;
  // Fewer than ColorTime whole days on either side of the expiry date warn; with 10, nine days
  // warn and ten do not.
  if (g.UseColorTime && daysBetween(now, datReal) < g.ColorTime) return true;
  if (g.DivDate && g.UseColorTimeProc && dtPr > EmptyPackDate) {
    const double left = daysBetween(now, datReal);
    const double life = daysBetween(PackDateToDate(dtPr), datReal);
    if (life == 0) return false;
    // Packed 100 days before expiry with 20 days left gives 0.2, so a ColorTimeProc of 30 warns
    // and one of 20 does not.
    return g.ColorTimeProc / 100.0 > left / life;
  }
  return false;
}

bool IsSrokGodnExpiredDate(TDateTime datReal) {
  const Globals& g = globals();
  return g.VideoDate && g.UseColorTimeEnd && today() > datReal;
}

bool IsSrokGodnExpiredDate(TDateTime datReal, TDateTime now) {
  const Globals& g = globals();
  return g.VideoDate && g.UseColorTimeEnd && now > datReal;
}

bool IsSrokShareLowDates(TDateTime datReal, int32_t dtPr, double percent) {
  // Without a packed date there is no shelf life to take a share of.
  if (dtPr <= EmptyPackDate) return false;
  const double left = daysBetween(today(), datReal);
  const double life = daysBetween(PackDateToDate(dtPr), datReal);
  if (life == 0) return false;
  return left / life < percent / 100.0;
}

bool IsSrokGodnWarnPrimDate(TDateTime dsert) {
  const Globals& g = globals();
  // This rule does not depend on VideoDate, and a date of zero or less counts as not set.
  if (!g.UseColorTime || !g.FlagUseFastOpt || dsert <= 0) return false;
  const TDateTime now = today();
  return daysBetween(now, dsert) < g.ColorTime || now > dsert;
}

bool IsSrokGodnWarn(const Baz& card) { return IsSrokGodnWarnDates(card.dat_real(), card.dt_pr()); }
bool IsSrokGodnExpired(const Baz& card) { return IsSrokGodnExpiredDate(card.dat_real()); }
bool IsSrokShareLow(const Baz& card, double percent) {
  return IsSrokShareLowDates(card.dat_real(), card.dt_pr(), percent);
}
bool IsSrokGodnWarnPrim(const Baz& card) { return IsSrokGodnWarnPrimDate(card.dsert()); }

bool IsDateBeforeOpenPeriod(int d, int m, int y) {
  const QDate t = sys::clock().today();
  QDate limit(t.year(), t.month(), 1);
  // Through the 7th the previous month is still open: on 5 March the limit is 1 February, on 8
  // March it is 1 March.
  if (t.day() <= 7) limit = limit.addMonths(-1);
  return EncodeDateSafe(d, m, y) < fromQDate(limit);
}

bool IsDateBeforeToday(int d, int m, int y) { return EncodeDateSafe(d, m, y) < today(); }
// The bound is strict: with n = 3 a date exactly three days back is not yet before it.
bool IsDateBeforeDays(int d, int m, int y, int n) { return EncodeDateSafe(d, m, y) < today() - n; }
bool IsDateAfterDays(int d, int m, int y, int n) { return EncodeDateSafe(d, m, y) > today() + n; }

void WorkDateToDMY(uint8_t& d, uint8_t& m, uint8_t& y) {
  const Globals& g = globals();
  int yy;
  // The byte holds years since the century's start: 1999 gives 99, 2024 gives 24, and 2255 gives
  // 255, the most a byte takes. The outputs are untouched when this throws.
  if (g.WorkYear >= 1900 && g.WorkYear <= 1999)
    yy = g.WorkYear - 1900;
  else if (g.WorkYear >= 2000 && g.WorkYear <= 2255)
    yy = g.WorkYear - 2000;
  else
    throw std::range_error("working year has no two-digit form");
  d = static_cast<uint8_t>(g.WorkDay);
  m = static_cast<uint8_t>(g.WorkMonth);
  y = static_cast<uint8_t>(yy);
}

void DateToDMY(TDateTime x, uint8_t& d, uint8_t& m, uint8_t& y) {
  const QDate q = toQDate(x);
  // Years of the 1900s are refused here, unlike in WorkDateToDMY.
  if (q.year() < 2000 || q.year() > 2255) throw std::range_error("year has no two-digit form");
  d = static_cast<uint8_t>(q.day());
  m = static_cast<uint8_t>(q.month());
  y = static_cast<uint8_t>(q.year() - 2000);
}

int32_t MonthsBetweenYM(TDateTime a, TDateTime b) {
  const QDate qa = toQDate(a), qb = toQDate(b);
  // Days are ignored, so 31 January and 1 February are one month apart.
  return std::abs((qa.year() * 12 + qa.month()) - (qb.year() * 12 + qb.month()));
}

bool IsGrupRight(int32_t g) {
  const auto& r = globals().OperGrupRights;
  // A nonzero entry 0 opens every group, and codes outside 1 to 200 are not restricted.
  if (r[0] != 0 || g < 1 || g > 200) return true;
  return r[static_cast<size_t>(g)] != 0;
}

bool IsAccessTimeNow() {
  const auto& t = globals().OperTimeTable;
  if (t[0] != 0) return true;
  const QDateTime now = sys::clock().now();
  // The slots run by hour from Monday: Monday 00:xx is 1 and Sunday 23:xx is 6 * 24 + 23 + 1 =
  // 168. Slot 0 is the mark for no restriction.
  const int idx = (now.date().dayOfWeek() - 1) * 24 + now.time().hour() + 1;
  if (idx < 1 || idx > 168) return true;
  return t[static_cast<size_t>(idx)] != 0;
}

}  // namespace lmw
