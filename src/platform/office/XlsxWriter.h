#pragma once
#include <QString>

namespace lmw::office {
class Workbook;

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
