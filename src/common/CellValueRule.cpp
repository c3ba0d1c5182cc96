#include "common/CellValueRule.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "platform/office/Sheet.h"

namespace lmw {

namespace {

QString withoutBlanks(const QString& t) {
  QString s = TrimCtl(t);
  s.remove(QChar(' ')).remove(QChar(0xA0));
  return s;
}

// The number reading the exports share with the program's tolerant number
// fields: blank -> no number; blanks and no-break spaces removed; "," is ".".
bool readDotNumber(const QString& text, double& out) {
  if (TrimCtl(text).isEmpty()) return false;
  const QString s = withoutBlanks(text).replace(',', '.');
  static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  if (!re.match(s).hasMatch()) return false;
  bool ok = false;
  const double v = QLocale::c().toDouble(s, &ok);
  if (!ok || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool readCleanInt(const QString& text, int32_t& out) {
  if (TrimCtl(text).isEmpty()) return false;
  const QString s = withoutBlanks(text);
  static const QRegularExpression re(QStringLiteral("^[+-]?\\d+$"));
  if (!re.match(s).hasMatch()) return false;
  bool ok = false;
  const qlonglong v = s.toLongLong(&ok);
  if (!ok || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

QVariant CellValueOfText(const QString& text) {
  if (TrimCtl(text).isEmpty()) return {};
  const QString head = text.left(255);
  double d = 0;
  if (readDotNumber(head, d)) return d;
  int32_t i = 0;
  if (readCleanInt(head, i) && i != -1) return i;
  return text;
}

void PutCellValue(office::Sheet& sheet, int row, int col, const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::UnknownType: sheet.setEmpty(row, col); break;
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
