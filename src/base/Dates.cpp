#include "base/Dates.h"

#include <QDate>
#include <QStringList>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

// At least two digits, as "%.2d" writes them.
QString twoDigits(int64_t v) {
  QString s = QString::number(v < 0 ? -v : v).rightJustified(2, QLatin1Char('0'));
  return v < 0 ? QLatin1Char('-') + s : s;
}

// Day, month and year of a date-time; false when it is no date.
bool decode(TDateTime x, int& d, int& m, int& y) {
  if (!std::isfinite(x) || std::fabs(x) > 3e6) return false;
  const QDate q = toQDate(x);
  if (!q.isValid() || q.year() < 1 || q.year() > 9999) return false;
  d = q.day();
  m = q.month();
  y = q.year();
  return true;
}

// Digits only, as the date reader of the settings takes them.
bool readDigits(const QString& s, int& out) {
  if (s.isEmpty() || s.size() > 9) return false;
  int v = 0;
  for (QChar c : s) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    v = v * 10 + (c.unicode() - '0');
  }
  out = v;
  return true;
}

// The day, month and year texts of S up to the date separators.
void splitDate(const QString& s, QChar sep, QString& day, QString& month, QString& year) {
  const int a = static_cast<int>(s.indexOf(sep));
  if (a < 0) {
    day = s;
    month.clear();
    year.clear();
    return;
  }
  day = s.left(a);
  const int b = static_cast<int>(s.indexOf(sep, a + 1));
  if (b < 0) {
    month = s.mid(a + 1);
    year.clear();
    return;
  }
  month = s.mid(a + 1, b - a - 1);
  const int c = static_cast<int>(s.indexOf(sep, b + 1));
  year = c < 0 ? s.mid(b + 1) : s.mid(b + 1, c - b - 1);
}

void readDMYText(const QString& s, int32_t& d, int32_t& m, int32_t& y) {
  QString ds, ms, ys;
  splitDate(s, globals().DateSeparator, ds, ms, ys);
  if (!ReadWholeNumber(ds, d)) d = 31;
  if (!ReadWholeNumber(ms, m)) m = 12;
  if (!ReadWholeNumber(ys, y)) y = 99;
}

}  // namespace

TDateTime EncodeDateSafe(int32_t Day, int32_t Month, int32_t Year) {
  if (Year > 90 && Year < 1000) Year += 1900;
  if (Year <= 90) Year += 2000;  // also widens a negative year: -5 gives 1995
  if (Year == 0 || Month == 0 || Day == 0) Year = Month = Day = 1;
  // A negative part (no record byte can hold one) is no date rather than an
  // error thrown into the caller's loop.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1) return EmptyDate;
  // The proleptic Gregorian calendar by its arithmetic, as QDate has it: a
  // walk over the store encodes a date a record.
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
  if (Day > kDays[Month - 1] + (Month == 2 && leap ? 1 : 0)) return EmptyDate;
  // Days from 01.03.0000 of the date (the year counted from March), then
  // from 30.12.1899.
  const int y = Year - (Month <= 2 ? 1 : 0);
  const int m = Month > 2 ? Month - 3 : Month + 9;
  const int64_t days = int64_t(y) * 365 + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + Day - 1;
  return static_cast<TDateTime>(days - 693899);
}

int32_t DMYToPackDate(int32_t Day, int32_t Month, int32_t Year) {
  if (Year < 80)
    Year += 20;
  else if (Year < 100)
    Year -= 80;
  const int64_t key = int64_t(Year) * 10000 + int64_t(Month) * 100 + Day;
  if (key > std::numeric_limits<int32_t>::max() || key < std::numeric_limits<int32_t>::min())
    throw std::overflow_error("DMYToPackDate: the date does not fit a packed key");
  return static_cast<int32_t>(key);
}

int32_t DateToPackDate(TDateTime X) {
  int d, m, y;
  if (!decode(X, d, m, y)) return EmptyPackDate;
  return DMYToPackDate(d, m, y % 100);
}

int32_t DateToPackDateNull(TDateTime X) { return packDateStorage().PackNull(X); }

template <>
int32_t PackDateStorageSide<StoreSide::File>::PackNull(TDateTime X) const {
  if (X == EmptyDate) return 0;
  int d, m, y;
  if (!decode(X, d, m, y)) return 0;
  return DMYToPackDate(d, m, y >= 2000 ? y - 2000 : y - 1900);
}

template <>
int32_t PackDateStorageSide<StoreSide::Sql>::PackNull(TDateTime X) const {
  return DateToPackDate(X);
}

template <>
bool PackDateStorageSide<StoreSide::File>::SameKey(int32_t a, int32_t b) const {
  return a == b;
}

template <>
bool PackDateStorageSide<StoreSide::Sql>::SameKey(int32_t a, int32_t b) const {
  if (a == EmptyPackDate) a = 0;
  if (b == EmptyPackDate) b = 0;
  return a == b;
}

const PackDateStorage& packDateStorage() {
  static const PackDateStorageSide<StoreSide::File> fileOne;
  static const PackDateStorageSide<StoreSide::Sql> sqlOne;
  return globals().FlagSQL ? static_cast<const PackDateStorage&>(sqlOne) : fileOne;
}

QString PackDateToStrDef(int32_t Key, const QString& Default) {
  if (IsEmptyPackDate(Key)) return Default;
  return PackDateToStr(Key, false);
}

QString PackDateToStr(int32_t Key, bool Blank) {
  if (Blank && IsEmptyPackDate(Key)) return QStringLiteral("- ");
  const QChar sep = globals().DateSeparator;
  if (Key >= 0) {
    // Every part is two digits then (a longer year keeps its last two): the
    // reports write one for every row.
    const int parts[3] = {Key % 100, (Key % 10000) / 100, (Key / 10000 + 80) % 100};
    QString out(8, Qt::Uninitialized);
    QChar* p = out.data();
    for (int i = 0; i < 3; ++i) {
      p[i * 3] = QLatin1Char(char('0' + parts[i] / 10));
      p[i * 3 + 1] = QLatin1Char(char('0' + parts[i] % 10));
      if (i < 2) p[i * 3 + 2] = sep;
    }
    return out;
  }
  QString year = twoDigits(int64_t(Key / 10000) + 80);
  if (year.size() > 2) year = year.right(2);
  return twoDigits(Key % 100) + sep + twoDigits((Key % 10000) / 100) + sep + year;
}

TDateTime PackDateToDate(int32_t Key) {
  if (IsEmptyPackDate(Key)) return EmptyDate;
  // The text is read back as the date reader of FmtSetPoint reads a short
  // date: two-digit years fall into the hundred years that begin 50 years
  // before the current one.
  QString ds, ms, ys;
  splitDate(PackDateToStrDef(Key, QStringLiteral("01.01.00")), FmtSetPoint().DateSeparator, ds, ms, ys);
  int d, m, y;
  if (!readDigits(ds, d) || !readDigits(ms, m) || !readDigits(ys, y)) return EmptyDate;
  if (ys.size() <= 2) {
    const int base = sys::clock().today().year() - 50;
    y += base / 100 * 100;
    if (y < base) y += 100;
  }
  const QDate q(y, m, d);
  if (!q.isValid()) return EmptyDate;
  return fromQDate(q);
}

QString DateToShortStr(TDateTime X) {
  // The fixed "dd.MM.yy" of the point settings, written from the day's
  // numbers: lists print a date on every line, and the locale's pattern
  // reader costs thousands of instructions a call. Out of range as the
  // general formatter has it.
  if (!std::isfinite(X) || std::fabs(X) > 3e6) return QStringLiteral("- ");
  const QDate d = toQDate(X);
  int year = 0, month = 0, day = 0;
  d.getDate(&year, &month, &day);  // the calendar's reckoning once, not three times
  if (!d.isValid() || year < 1 || year > 9999) return QStringLiteral("- ");
  const int yy = year % 100;
  const char16_t t[8] = {char16_t(u'0' + day / 10), char16_t(u'0' + day % 10), u'.', char16_t(u'0' + month / 10),
                         char16_t(u'0' + month % 10), u'.', char16_t(u'0' + yy / 10), char16_t(u'0' + yy % 10)};
  return QString(reinterpret_cast<const QChar*>(t), 8);
}

int32_t StrToPackDate(const QString& S) {
  int32_t d, m, y;
  readDMYText(S, d, m, y);
  try {
    return DMYToPackDate(d, m, y);
  } catch (const std::overflow_error&) {
    return EmptyPackDate;  // a year typed far too large: no date
  }
}

void StrToDMY(const QString& S, uint8_t& Day, uint8_t& Month, uint8_t& Year) {
  int32_t d, m, y;
  readDMYText(S, d, m, y);
  Day = static_cast<uint8_t>(d & 0xFF);
  Month = static_cast<uint8_t>(m & 0xFF);
  Year = static_cast<uint8_t>(y & 0xFF);
}

}  // namespace lmw
