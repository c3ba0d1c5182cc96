#include "common/CellValueRule.h"

#include <cmath>
#include <limits>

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
