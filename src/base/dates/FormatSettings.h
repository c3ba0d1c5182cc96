#pragma once
// Format settings of number and date texts: the program's default settings
// (from the process-wide globals, shown to the operator) and FmtSetPoint, the
// fixed settings with a point as decimal separator for files and texts that
// must read the same on every workstation.
//
// Date and time patterns are Qt patterns ("dd.MM.yy", "HH:mm:ss"); a "/" in a
// pattern stands for the date separator and a ":" for the time separator.
#include <QChar>
#include <QString>

#include "base/dates/DateTime.h"

class QLocale;

namespace lmw {

struct TFormatSettings {
  QChar DecimalSeparator = QLatin1Char('.');
  QChar ThousandSeparator = QChar(0x00A0);
  QChar DateSeparator = QLatin1Char('.');
  QChar TimeSeparator = QLatin1Char(':');
  QString ShortDateFormat = QStringLiteral("dd.MM.yy");
  QString LongDateFormat = QStringLiteral("dd.MM.yyyy");
  QString ShortTimeFormat = QStringLiteral("HH:mm");
  QString LongTimeFormat = QStringLiteral("HH:mm:ss");
};

// Point as decimal separator, "." between date parts, 24-hour two-digit times.
const TFormatSettings& FmtSetPoint();
// The program's default settings as the globals hold them now.
TFormatSettings DefaultFormatSettings();

// The locale of every date the program shows: Russian month and day names,
// the Russian date order and the week from Monday, whatever the system's
// locale says. Numbers are not read or written through it.
const QLocale& DateLocale();

// A date-time written with a pattern and the separators of the settings;
// an empty text when the value is no date of the years 1..9999.
QString FormatDateTimeSettings(const QString& pattern, TDateTime t, const TFormatSettings& fs);

// The program's own texts of a date ("dd.MM.yy", the short date of its
// settings) and of a date with its time (the long time after a blank), as
// its grids and lists show them; empty when the value is no date.
QString ProgramDateText(TDateTime t);
QString ProgramDateTimeText(TDateTime t);

}  // namespace lmw
