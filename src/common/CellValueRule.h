#pragma once
// How a shown cell text becomes a spreadsheet value in the exports: a date
// when it shows one, a number when it reads as one (blanks and no-break
// spaces dropped, "," read as ".") and would come back the same, otherwise
// a whole number, otherwise the text itself. Codes stay text: a leading zero,
// a "+", an exponent form or more than 15 significant digits.
#include <QString>
#include <QStringView>
#include <QVariant>

#include "base/text/StrUtils.h"  // TrimCtl

namespace lmw {

namespace office {
class Sheet;
}

// The value of a cell text: an invalid QVariant (null) for a blank text, a
// QDate for dd.mm.yy (a QDateTime at midnight for dd.mm.yyyy), a double, a
// 32-bit integer, or the text unchanged. Only the first 255
// characters are looked at for the number tests.
QVariant CellValueOfText(const QString& text);

// Writes a value made by CellValueOfText (or any double/int/text variant)
// into a 0-based cell of the sheet.
void PutCellValue(office::Sheet& sheet, int row, int col, const QVariant& v);

// CellValueOfText(part) put into the cell at once, as PutCellValue would put
// it, for a part of `cell` (all of it or less): a text value shares `cell`
// when the part is all of it. A blank part leaves the cell as it is.
void PutCellOfText(office::Sheet& sheet, int row, int col, const QString& cell, QStringView part);

}  // namespace lmw
