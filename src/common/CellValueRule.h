#pragma once
// How a shown cell text becomes a spreadsheet value in the exports: a number
// when it reads as one (blanks and no-break spaces dropped, "," read as "."),
// otherwise a whole number, otherwise the text itself.
#include <QString>
#include <QVariant>

#include "base/StrUtils.h"  // TrimCtl

namespace lmw {

namespace office {
class Sheet;
}

// The value of a cell text: an invalid QVariant (null) for a blank text, a
// double, a 32-bit integer, or the text unchanged. Only the first 255
// characters are looked at for the number tests.
QVariant CellValueOfText(const QString& text);

// Writes a value made by CellValueOfText (or any double/int/text variant)
// into a 0-based cell of the sheet.
void PutCellValue(office::Sheet& sheet, int row, int col, const QVariant& v);

}  // namespace lmw
