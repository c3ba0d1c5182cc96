#pragma once
// A column's value as text for comparing stored rows: dates and timestamps
// as the day they hold with the whole year ("dd.MM.yyyy", "dd.MM.yyyy
// hh:mm:ss"), read through asDateTime, since their own text shows the
// program's two-digit year; every other column as the query reads it.
#include <QRegularExpression>
#include <QString>

#include "base/dates/DateTime.h"
#include "platform/fb/Query.h"

namespace lmw::test {

inline QString storedText(const fb::Query& q, const QString& col) {
  const QString s = q.asText(col);
  static const QRegularExpression date(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d( \\d{1,2}:\\d\\d:\\d\\d)?$"));
  const QRegularExpressionMatch m = date.match(s);
  if (!m.hasMatch()) return s;
  const TDateTime t = q.asDateTime(col);
  return m.capturedLength(1) > 0 ? toQDateTime(t).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                                 : toQDate(t).toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace lmw::test
