#pragma once
// Reads the used range of one sheet of a workbook as typed values: xlsx and
// ods by our own zip + XML reader, xls through libfreexl, and text with
// separators (".csv", ".txt") as a one-sheet book. The kind of a workbook is
// told by its contents, not by its extension.
#include <QString>
#include <vector>

namespace lmw::office {

struct ReadCell {
  enum Kind { Empty, Number, Text, Bool, Date, Error } kind = Empty;
  double number = 0;  // Number, Bool (0/1), Date (days since 30.12.1899)
  QString text;       // Text, Error
};

struct SheetData {
  int rows = 0, cols = 0;                    // the used range, from A1
  std::vector<std::vector<ReadCell>> cells;  // rows × cols
  const ReadCell& at(int r, int c) const;    // empty outside
};

enum class WorkbookFormat { Unknown, Xlsx, Xls, Ods, Csv };
WorkbookFormat detectWorkbookFormat(const QString& path);

// Sheet index from 0; throws OfficeError for a file that cannot be read.
SheetData readWorkbookSheet(const QString& path, int sheetIndex = 0);

class Workbook;
// Every sheet's values (dates kept as dates) in a workbook to go on with.
Workbook loadWorkbook(const QString& path);

}  // namespace lmw::office
