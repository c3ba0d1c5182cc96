#pragma once
// The table a report fills for its grid page, and what the exports make of
// it: a spreadsheet (typed cells, widths from the screen's pixels), a Calc
// sheet, a tab-separated text and a quoted ";"-separated text. The exports
// read this snapshot only, so a report computed on an unshown window (an
// unattended run) exports the same as one on screen.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/text/CellTexts.h"

namespace lmw::reports {

struct RepGrid {
  int rows = 0, cols = 0;
  int fixedRows = 0;          // the title rows the grid keeps on top
  int fixedCols = 0;          // the key columns the grid keeps on the left
  QStringList texts;          // rows × cols, row by row
  // The widths the builder gave, from the first column on; a column past
  // them is 64 wide. resize leaves none, so a builder may append them or
  // set single ones.
  std::vector<int> widthsPx;

  void resize(int rowCount, int colCount);
  // Room for a table of rowCount x colCount: the table's own when only this
  // grid holds it and it fits (not over twice as large), otherwise a new one
  // taken on the calling thread; the cells stay as they are. A large block
  // a worker thread takes comes mapped on its own and is unmapped when
  // freed, so that a report run again would touch fresh pages for all of it.
  void reserve(int rowCount, int colCount);
  // As resize (every cell the null text, no widths, no fixed rows or
  // columns), in the room reserve keeps: a report run again in the same
  // grid makes no new table.
  void remake(int rowCount, int colCount);
  // As remake, but the cells the kept table had keep their texts: for a
  // builder that lets each cell go (RepLetGoTexts) before it writes it, in
  // parts at once, so that the table is walked once.
  void remakeUncleared(int rowCount, int colCount);
  // The tables the grids of this process have made so far.
  static long long tablesMade();
  // The cells remake has looked at to let their texts go, over the process:
  // those of the kept table alone, none for a table made afresh.
  static long long cellsRemakeWalked();
  QString& cell(int col, int row) { return texts[row * cols + col]; }
  const QString& cell(int col, int row) const { return texts[row * cols + col]; }
  int width(int col) const { return col < static_cast<int>(widthsPx.size()) ? widthsPx[col] : 64; }
  // Column col's width; the columns before it that have none take 64.
  void setWidth(int col, int px) {
    if (col < 0) return;
    if (static_cast<size_t>(col) >= widthsPx.size()) widthsPx.resize(static_cast<size_t>(col) + 1, 64);
    widthsPx[static_cast<size_t>(col)] = px;
  }
  void clear() { *this = RepGrid(); }
};

// The cell texts' shared blocks, under the names the reports know them by.
using RepCellBlocks = CellBlocks;
using RepCellTexts = CellTexts;
inline void RepLetGoTexts(QString* texts, size_t n) { LetGoTexts(texts, n); }

// F = screen height / width × pixels per inch, rounded as the 6-byte real
// it was kept in.
double RepWidthFactor(double dpi, int screenWidth, int screenHeight);

// The workbook: each column w / F × 10 characters wide; with a title, the
// title in A1 and the grid from row 3. Written as xlsx to file (when empty,
// to the temporary folder and handed to the spreadsheet program). Returns
// the file; throws office::OfficeError.
QString ExportGridExcel(const RepGrid& g, double F, const QString& title = QString(),
                        const QString& file = QString());
// The same as an OpenDocument sheet, each cell the trimmed text (cut to 255),
// widths w / F × 2540 hundredths of a millimetre; handed over.
QString ExportGridCalc(const RepGrid& g, double F, const QString& title);
// The print text as a Writer document: each line a paragraph (cut to 255),
// then a 4 × 5 table with "*17*" in column 2 of row 3; handed over.
QString ExportLinesWriter(const QStringList& lines, const QString& title);

// The tab-separated text: each cell trimmed, cut to 255, no-break spaces
// removed, followed by a tab; each row ends with a blank and CR LF.
QByteArray GridTabText(const RepGrid& g);
// The quoted text: each cell trimmed, cut to 255, quotes made blanks; a
// number loses its no-break spaces and takes "," for "."; written "text";
// (an empty cell " ";), each row ending CR LF.
QByteArray GridQuotedText(const RepGrid& g);
// The same bytes handed to `put` in blocks of about `block` bytes (at least
// a row's longest form) as each fills.
void EncodeGridQuoted(const RepGrid& g, qsizetype block, const std::function<void(const char*, qsizetype)>& put);

// Unattended saves: every error swallowed (false then).
bool ExpAndSaveExcelStGrid(const RepGrid& g, double F, const QString& fileName);
bool ExpAndSaveCSVStGrid(const RepGrid& g, const QString& fileName);

// Lines as a Windows-1251 text file with CR LF line ends; throws
// std::runtime_error when it cannot be written.
void WriteTextLines(const QString& path, const QStringList& lines);
// The same file of lines already encoded, CR LF after each.
void WriteTextBytes(const QString& path, const QByteArray& bytes);

// The bytes of such a file, encoded straight into blocks of about `block`
// bytes (one byte per character) and handed to `put` as each fills: a long
// text needs neither a buffer as large as itself nor a write per line.
void EncodeTextLines(const QStringList& lines, qsizetype block, const std::function<void(const char*, qsizetype)>& put);
// One line's bytes at `at` (its length, then CR LF), and the end: for a
// writer that encodes its lines into blocks of its own.
char* PutTextLine(QStringView line, char* at);
// The same bytes appended to bytes, and a file of such blocks written one
// after another: a long text's parts encoded at once, then written.
void AppendTextLines(const QStringList& lines, QByteArray& bytes);
void WriteTextBytes(const QString& path, const std::vector<QByteArray>& blocks);

}  // namespace lmw::reports
