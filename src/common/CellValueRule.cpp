#include "common/CellValueRule.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "base/DateTime.h"
#include "base/StrUtils.h"
#include "platform/office/Sheet.h"

namespace lmw {

namespace {

// The number reading the exports share with the program's tolerant number
// fields: blank -> no number; blanks and no-break spaces removed; "," is ".".
bool readDotNumber(const QString& text, double& out) {
  const double v = StrToFloatDefDot(text, std::numeric_limits<double>::quiet_NaN());
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

// A text that reads as a number but would not come back the same from one:
// a sign "+", a leading zero (codes, INNs, barcodes, articles), an exponent
// form ("1E5") or more significant digits than a double keeps (15).
bool losesCharactersAsNumber(const QString& text) {
  QString s = TrimCtl(text);
  s.remove(QLatin1Char(' '));
  s.remove(QChar(0xA0));
  if (s.startsWith(QLatin1Char('+'))) return true;
  if (s.startsWith(QLatin1Char('-'))) s.remove(0, 1);
  if (s.contains(QLatin1Char('e'), Qt::CaseInsensitive)) return true;
  if (s.size() > 1 && s[0] == QLatin1Char('0') && s[1].isDigit()) return true;
  qsizetype point = -1;
  for (qsizetype k = 0; k < s.size() && point < 0; ++k)
    if (s[k] == QLatin1Char('.') || s[k] == QLatin1Char(',')) point = k;
  QString digits = point < 0 ? s : s.left(point) + s.mid(point + 1);
  qsizetype first = 0;
  while (first < digits.size() && digits[first] == QLatin1Char('0')) ++first;
  qsizetype last = digits.size();
  if (point >= 0)
    while (last > first && digits[last - 1] == QLatin1Char('0')) --last;
  return last - first > 15;
}

// A date as the lists show it: dd.mm.yy or dd.mm.yyyy.
QVariant shownDate(const QString& text) {
  // Every cell of a report passes here: a text without its two points is no
  // date, and is told so without running the pattern.
  if (text.count(QLatin1Char('.')) != 2) return {};
  static const QRegularExpression re(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{2}|\\d{4})$"));
  const QRegularExpressionMatch m = re.match(text.trimmed());
  if (!m.hasMatch()) return {};
  const bool fullYear = m.captured(3).size() == 4;
  int y = m.captured(3).toInt();
  if (!fullYear) y += y <= 90 ? 2000 : 1900;  // the program's own reading of two-digit years
  const QDate d(y, m.captured(2).toInt(), m.captured(1).toInt());
  if (!d.isValid()) return {};
  if (fullYear) return QDateTime(d, QTime(0, 0));
  return d;
}

bool readCleanInt(const QString& text, int32_t& out) {
  // Two defaults tell "no number" from a number equal to one of them.
  const int32_t a = StrToIntDefClean(text, 0);
  if (a != StrToIntDefClean(text, 1)) return false;
  out = a;
  return true;
}

}  // namespace

QVariant CellValueOfText(const QString& text) {
  if (TrimCtl(text).isEmpty()) return {};
  const QString head = text.left(255);
  if (const QVariant date = shownDate(head); date.isValid()) return date;
  if (losesCharactersAsNumber(head)) return text;
  double d = 0;
  if (readDotNumber(head, d)) return d;
  int32_t i = 0;
  if (readCleanInt(head, i) && i != -1) return i;
  return text;
}

void PutCellValue(office::Sheet& sheet, int row, int col, const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::UnknownType: sheet.setEmpty(row, col); break;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
      const bool fullYear = v.typeId() == QMetaType::QDateTime;
      const QDate d = fullYear ? v.toDateTime().date() : v.toDate();
      sheet.setNumber(row, col, fromQDate(d));
      sheet.editFormat(row, col, [fullYear](office::CellFormat& f) {
        f.date = true;
        f.fullYear = fullYear;
      });
      break;
    }
    case QMetaType::Double:
    case QMetaType::Float: sheet.setNumber(row, col, v.toDouble()); break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort: sheet.setInteger(row, col, v.toInt()); break;
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: sheet.setNumber(row, col, v.toDouble()); break;
    default: sheet.setText(row, col, v.toString()); break;
  }
}

}  // namespace lmw
