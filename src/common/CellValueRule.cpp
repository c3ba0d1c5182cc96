#include "common/CellValueRule.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/dates/DateTime.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/TrimCtlView.h"
#include "platform/office/Sheet.h"

namespace lmw {

namespace {

// The number reading the exports share with the program's tolerant number
// fields: blank -> no number; blanks and no-break spaces removed; "," is ".".
bool readDotNumber(QStringView text, double& out) {
  const double v = StrToFloatDefDot(text, std::numeric_limits<double>::quiet_NaN());
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

// A cell's characters as the number readings below see them: control
// characters trimmed from both ends, then blanks and no-break spaces
// dropped. Held on the stack: every cell of a report passes here.
struct Unblanked {
  char16_t c[256];
  qsizetype n = 0;
  explicit Unblanked(QStringView text) {
    for (const QChar ch : TrimCtlView(text.first(std::min<qsizetype>(text.size(), 256))))
      if (ch != u' ' && ch != QChar(0xA0)) c[n++] = ch.unicode();
  }
};

// A text that reads as a number but would not come back the same from one:
// a sign "+", a leading zero (codes, INNs, barcodes, articles), an exponent
// form ("1E5") or more significant digits than a double keeps (15).
bool losesCharactersAsNumber(const Unblanked& s) {
  qsizetype i = 0;
  if (s.n > 0 && s.c[0] == u'+') return true;
  if (s.n > 0 && s.c[0] == u'-') i = 1;
  for (qsizetype k = i; k < s.n; ++k)
    if (s.c[k] == u'e' || s.c[k] == u'E') return true;
  if (s.n - i > 1 && s.c[i] == u'0' && QChar(s.c[i + 1]).isDigit()) return true;
  // The digits without the first point (or comma): zeros before them, and
  // after them when there is a point, are not significant.
  qsizetype point = -1;
  for (qsizetype k = i; k < s.n && point < 0; ++k)
    if (s.c[k] == u'.' || s.c[k] == u',') point = k;
  auto at = [&](qsizetype d) { return s.c[point < 0 || i + d < point ? i + d : i + d + 1]; };
  const qsizetype count = s.n - i - (point < 0 ? 0 : 1);
  qsizetype first = 0;
  while (first < count && at(first) == u'0') ++first;
  qsizetype last = count;
  if (point >= 0)
    while (last > first && at(last - 1) == u'0') --last;
  return last - first > 15;
}

// A date as the lists show it: dd.mm.yy or dd.mm.yyyy (an invalid date
// when the text shows none).
struct ShownDate {
  QDate date;
  bool fullYear = false;
};
ShownDate shownDate(QStringView text) {
  // Every cell of a report passes here: a text without its two points is no
  // date, and is told so without running the pattern.
  if (text.count(QLatin1Char('.')) != 2) return {};
  static const QRegularExpression re(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{2}|\\d{4})$"));
  const QRegularExpressionMatch m = re.match(text.trimmed());
  if (!m.hasMatch()) return {};
  const bool fullYear = m.captured(3).size() == 4;
  int y = m.captured(3).toInt();
  if (!fullYear) y += y <= 90 ? 2000 : 1900;  // the program's own reading of two-digit years
  return {QDate(y, m.captured(2).toInt(), m.captured(1).toInt()), fullYear};
}

// A whole number as StrToIntDefClean reads it: a sign, then up to eleven
// digits (twelve characters), within 32 bits.
bool readCleanInt(const Unblanked& s, int32_t& out) {
  qsizetype i = s.n > 0 && (s.c[0] == u'+' || s.c[0] == u'-') ? 1 : 0;
  if (i == s.n || s.n > 12) return false;
  qlonglong v = 0;
  for (; i < s.n; ++i) {
    if (s.c[i] < u'0' || s.c[i] > u'9') return false;
    v = v * 10 + (s.c[i] - u'0');
  }
  if (s.c[0] == u'-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

namespace {
// The rule once, for both of its users: the value told to `to` (blank(),
// date(d, fullYear), number(d), integer(i) or text()), its result returned.
// A figure as the reports write it: a "-", then digits with at most one
// point, at most fifteen digits in all, not a zero before a digit. Such a
// text is no blank, no date and loses no characters as a number, whatever
// the rule's later steps would say, so it is only read (the shared plain
// reading, to the nearest double as the long way reads it too). A "+" or a
// code's leading zero is left to the rule, which keeps them as text.
bool plainFigure(QStringView t, double& out) {
  const qsizetype n = t.size();
  if (n == 0 || t[0] == u'+') return false;
  const qsizetype i = t[0] == u'-' ? 1 : 0;
  if (i + 1 < n && t[i] == u'0' && t[i + 1] >= u'0' && t[i + 1] <= u'9') return false;
  return ReadPlainFigure(t, u'.', out);
}

template <class To>
auto cellValue(QStringView text, To&& to) {
  if (double d = 0; plainFigure(text, d)) return to.number(d);
  if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; })) return to.blank();
  const QStringView head = text.left(255);
  if (const ShownDate date = shownDate(head); date.date.isValid()) return to.date(date.date, date.fullYear);
  const Unblanked s(head);
  if (losesCharactersAsNumber(s)) return to.text();
  double d = 0;
  if (readDotNumber(head, d)) return to.number(d);
  int32_t i = 0;
  if (readCleanInt(s, i) && i != -1) return to.integer(i);
  return to.text();
}

template <class AsText>
struct ToVariant {
  AsText asText;
  QVariant blank() const { return {}; }
  QVariant date(const QDate& d, bool fullYear) const {
    return fullYear ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(d);
  }
  QVariant number(double d) const { return d; }
  QVariant integer(int32_t i) const { return i; }
  QVariant text() const { return asText(); }
};
template <class AsText>
ToVariant(AsText) -> ToVariant<AsText>;

void putDate(office::Sheet& sheet, int row, int col, const QDate& d, bool fullYear) {
  sheet.setNumber(row, col, fromQDate(d));
  sheet.editFormat(row, col, [fullYear](office::CellFormat& f) {
    f.date = true;
    f.fullYear = fullYear;
  });
}

struct ToSheet {
  office::Sheet& sheet;
  int row, col;
  const QString& cell;
  QStringView part;
  void blank() const {}
  void date(const QDate& d, bool fullYear) const { putDate(sheet, row, col, d, fullYear); }
  void number(double d) const { sheet.setNumber(row, col, d); }
  void integer(int32_t i) const { sheet.setInteger(row, col, i); }
  void text() const { sheet.setText(row, col, part.size() == cell.size() ? cell : part.toString()); }
};

}  // namespace

QVariant CellValueOfText(const QString& text) {
  return cellValue(text, ToVariant{[&] { return QVariant(text); }});
}

void PutCellOfText(office::Sheet& sheet, int row, int col, const QString& cell, QStringView part) {
  cellValue(part, ToSheet{sheet, row, col, cell, part});
}

void PutCellValue(office::Sheet& sheet, int row, int col, const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::UnknownType: sheet.setEmpty(row, col); break;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
      const bool fullYear = v.typeId() == QMetaType::QDateTime;
      putDate(sheet, row, col, fullYear ? v.toDateTime().date() : v.toDate(), fullYear);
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
