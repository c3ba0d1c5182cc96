#include "base/dates/FormatSettings.h"

#include <QLocale>
#include <cmath>

#include "base/Globals.h"

namespace lmw {

const TFormatSettings& FmtSetPoint() {
  static const TFormatSettings fs;
  return fs;
}

const QLocale& DateLocale() {
  static const QLocale ru(QLocale::Russian, QLocale::Russia);
  return ru;
}

TFormatSettings DefaultFormatSettings() {
  const Globals& g = globals();
  TFormatSettings fs;
  fs.DecimalSeparator = g.DecimalSeparator;
  fs.ThousandSeparator = g.ThousandSeparator;
  fs.DateSeparator = g.DateSeparator;
  fs.ShortDateFormat = g.ShortDateFormat;
  fs.LongTimeFormat = g.LongTimeFormat;
  return fs;
}

QString FormatDateTimeSettings(const QString& pattern, TDateTime t, const TFormatSettings& fs) {
  if (!std::isfinite(t) || std::fabs(t) > 3e6) return {};
  const QDateTime dt = toQDateTime(t);
  if (!dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999) return {};
  // Separators are substituted outside quoted literals only.
  QString p;
  p.reserve(pattern.size());
  bool quoted = false;
  for (QChar c : pattern) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && c == QLatin1Char('/'))
      p += fs.DateSeparator;
    else if (!quoted && c == QLatin1Char(':'))
      p += fs.TimeSeparator;
    else
      p += c;
  }
  return DateLocale().toString(dt, p);
}

QString ProgramDateText(TDateTime t) {
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat, t, fs);
}

QString ProgramDateTimeText(TDateTime t) {
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, t, fs);
}

}  // namespace lmw
