#pragma once
// Reads the used range of one sheet of a workbook as typed values: xlsx and
// ods by our own zip + XML reader, xls through libfreexl in a child process
// (a crash of the library on a broken file must not end the program), text with
// separators (".csv", ".txt") as a one-sheet book. The kind of a workbook is
// told by its contents, not by its extension.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace lmw::office {

struct ReadCell {
  enum Kind { Empty, Number, Text, Bool, Date, Error } kind = Empty;
  double number = 0;  // Number, Bool (0/1), Date (days since 30.12.1899)
  QString text;       // Text, Error
};

struct SheetCell {
  int row = 0, col = 0;
  ReadCell value;
};

// Only the cells present are kept: a file may name a far corner of the sheet
// (XFD1048576) with next to nothing in between. They lie in one block by
// row and then column, each once, as a sheet's own order mostly gives them.
class SheetData {
 public:
  SheetData() = default;
  SheetData(const SheetData&) = default;
  SheetData(SheetData&&) noexcept = default;
  SheetData& operator=(const SheetData&) = default;
  SheetData& operator=(SheetData&&) noexcept = default;
  // Its block of cells, emptied, stays for the next sheet read on the thread.
  ~SheetData();

  int rows = 0, cols = 0;                 // the used range, from A1
  const ReadCell& at(int r, int c) const;  // empty where none
  const std::vector<SheetCell>& cells() const { return cells_; }

 private:
  friend class SheetBuilder;
  std::vector<SheetCell> cells_;
  // Where each row's cells begin, row `rows` at the end; kept only where the
  // rows are not far more than the cells (a far corner looks its cells up by halves).
  std::vector<uint32_t> rowStart_;
};

// The bounds of a sheet of the formats read (those of xlsx and ods): a cell
// beyond them, or more cells present than kMaxSheetCells, makes the file
// unreadable with a message rather than exhausting memory.
inline constexpr int kMaxSheetRows = 1048576, kMaxSheetCols = 16384;
inline constexpr int kMaxSheetCells = 4000000;

enum class WorkbookFormat { Unknown, Xlsx, Xls, Ods, Csv };
WorkbookFormat detectWorkbookFormat(const QString& path);

// Sheet index from 0; throws OfficeError for a file that cannot be read.
SheetData readWorkbookSheet(const QString& path, int sheetIndex = 0);

// The names of the sheets in workbook order (xls and text books: "Лист1"…);
// throws OfficeError for a file that cannot be read.
QStringList workbookSheetNames(const QString& path);

class Workbook;
// Every sheet's values (dates kept as dates) in a workbook to go on with.
Workbook loadWorkbook(const QString& path);

}  // namespace lmw::office
