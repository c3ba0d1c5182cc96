/*
 * Turns the shared report conditions between typed text, the day, month and two-digit year words
 * of TParamRec, and the program-wide globals. A typed date passes through ReadRepDate, then
 * StoreRepDate splits it into the begin or end words. The account and the data mode are also
 * written to globals, so a change here reaches beyond one report.
 */
#include "reports/framework/RepConditions.h"

#include "clients/KlientDebt.h"

#include <QRegularExpression>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepStorage.h"

namespace lmw::reports {

void InitParamRec() { InitDefaultPeriod(); }

uint16_t TwoDigitYear(int year) {
  int y = year - 1900;
  if (y > 99) y -= 100;
  // A year before 1900 gives 0, since a negative number would wrap in the unsigned result; 2024
  // gives 124, then 24.
  return static_cast<uint16_t>(y < 0 ? 0 : y);
}

QDate DateOfDMY(int d, int m, int yy) {
  return toQDate(EncodeDateSafe(d, m, yy));
}

QString BeginDateText(const TParamRec& p) {
  return DMYToStr(static_cast<uint8_t>(p.db), static_cast<uint8_t>(p.mb), static_cast<uint8_t>(p.gb));
}
QString EndDateText(const TParamRec& p) {
  return DMYToStr(static_cast<uint8_t>(p.de), static_cast<uint8_t>(p.me), static_cast<uint8_t>(p.ge));
}

std::optional<QDate> ReadRepDate(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[./](\\d{1,2})[./](\\d{2}|\\d{4})\\s*$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  int y = m.captured(3).toInt();
  // Two digits are widened here, so 90 becomes 2090 and 91 becomes 1991; four digits stay as
  // typed.
  if (m.captured(3).size() == 2) y += y <= 90 ? 2000 : 1900;  // as the record dates read
  const QDate d(y, m.captured(2).toInt(), m.captured(1).toInt());
  // The pattern checks only digit counts, so 31.02.24 matches it and is turned down here.
  if (!d.isValid()) return std::nullopt;
  return d;
}

bool StoreRepDate(TParamRec& p, bool begin, const QString& text) {
  const auto typed = ReadRepDate(text);
  const QDate d = typed ? *typed : sys::clock().today();
  const auto day = static_cast<uint16_t>(d.day()), month = static_cast<uint16_t>(d.month());
  const uint16_t year = TwoDigitYear(d.year());
  if (begin) {
    p.db = day;
    p.mb = month;
    p.gb = year;
  } else {
    p.de = day;
    p.me = month;
    p.ge = year;
  }
  return typed.has_value();
}

void SetRepAccount(TParamRec& p, int32_t h, const std::array<uint8_t, 13>& set) {
  p.h = h;
  p.h_set = set;
  globals().KSFilterCode = h;
  globals().KSFilterSet = set;
}

bool HasAccountSet(const TParamRec& p) {
  // One nonzero byte is enough to count as a selection.
  for (uint8_t b : p.h_set)
    if (b) return true;
  return false;
}

bool RepDataModeSQL() { return globals().RepSQLMode; }

bool SetRepDataModeSQL(bool on) {
  if (on && globals().IsVirtual) return false;
  globals().RepSQLMode = on;
  // The counterparties' debts follow the same switch.
  SetSqlCalc(on);
  return true;
}

bool RepRunsSQL() { return repStorage().ReportsReadDatabase(); }

}  // namespace lmw::reports
