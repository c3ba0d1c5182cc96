#pragma once
// What the receipt's spreadsheet exports and price-tag commands hand over:
// the cells of the invoice and appendix sheets, the tag record of a line and
// the shared tag list "lcen.tmp".
#include <QString>
#include <vector>

#include "store/records/RecordsPrices.h"

namespace lmw {

class TPrh;
struct Prihod_2;

// One cell of a sheet, rows and columns from 1.
struct TPrhSheetCell {
  int Row = 0, Col = 0;
  QString Text;
  bool Bold = false;
};
struct TPrhSheet {
  std::vector<TPrhSheetCell> Cells;
  std::vector<double> WidthsInch;  // columns 1..
};

// "Накладная N ...": the lines at their purchase prices and the totals; with
// barCodes a barcode column.
TPrhSheet PrhInvoiceSheet(const TPrh& p, bool barCodes);
// "К накладной N ...": the names as stored, the columns the operator fills.
TPrhSheet PrhAppendixSheet(const TPrh& p);

// The tag record of a line: label = the label form (the quantity, the size
// code and the barcode in place of the markup, the group and the note).
TListCen PrhTagOfLine(const Prihod_2& t, bool label);
// The tags of lines of the receipt appended to the shared list under the
// write lock (the file made when missing); all = every line, else line row.
void PrhAppendTags(const TPrh& p, bool all, int row);
// The shared list made anew with this receipt's tags only.
void PrhRewriteTags(const TPrh& p);

}  // namespace lmw
