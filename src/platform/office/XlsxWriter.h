#pragma once
#include <QString>
#include <functional>
#include <vector>

namespace lmw::office {
class Workbook;
struct Cell;

struct XlsxOptions {
  // Each row goes to the file as the next one starts, instead of the whole
  // sheet kept until the end: for large grids written top to bottom. Texts
  // are then kept in their cells, not in the shared table; the cells read
  // the same. A sheet with merges, comments, row heights or outlines is
  // written whole all the same (those address rows out of order).
  bool streamRows = false;
};

// Writes the workbook as an Office Open XML file (.xlsx); throws OfficeError.
void writeXlsx(const Workbook& book, const QString& path, XlsxOptions options = {});

// A sheet's rows made as they are written: the cells of row r, for r in
// 0 .. count - 1, asked for in order, each row read before the next is
// asked for.
struct StreamedRows {
  int count = 0;
  std::function<const std::vector<Cell>&(int)> row;
};
// Writes the workbook with its first sheet's cells (it holds none) given by
// rows, streamed: each row is written, and deflated a piece at a time, as it
// is made, instead of the whole sheet made first. False, with nothing
// written, where a row holds what only the library writes (a formula, a
// number that is not finite) or the workbook cannot be streamed: the caller
// then puts the cells into the sheet and writes it with writeXlsx. Throws
// OfficeError.
bool writeXlsxRows(const Workbook& book, const StreamedRows& rows, const QString& path);

namespace detail {
// For tests: streamed rows written by the library cell by cell (as our own
// rows must read, byte for byte), and the number of pieces a sheet's XML is
// deflated in (0: by its size; one piece gives the library's own bytes).
struct XlsxWriting {
  bool libraryCells = false;
  int deflatePieces = 0;
};
XlsxWriting& xlsxWriting();
}  // namespace detail
}  // namespace lmw::office
