#pragma once
// The cells of a streamed sheet written as the sheet's XML rows directly,
// byte for byte as the workbook library writes them in its constant-memory
// mode, but without a formatted print and a lookup per cell; and the
// package's member replaced by that XML, deflated in pieces at once.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lmw::office {
class Sheet;
struct Cell;

struct DeflatedMember {
  QByteArray name;
  std::vector<QByteArray> pieces;  // raw deflate, one stream when joined
  uint32_t crc = 0;
  qint64 size = 0;  // of the text
  qint64 bytes() const;  // of the pieces
};

// A sheet's rows as they are written: with pieces 0, deflated on threads of
// their own a piece at a time while the next rows are written; with more,
// kept and deflated in that many pieces at the end (one piece gives the
// library's own bytes).
class SheetRowsXml {
 public:
  explicit SheetRowsXml(int pieces);
  ~SheetRowsXml();  // waits for its threads
  SheetRowsXml(const SheetRowsXml&) = delete;
  SheetRowsXml& operator=(const SheetRowsXml&) = delete;

  bool any = false;  // a cell was written
  int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;

  // The sheet's member: the library's own XML of the sheet without cells,
  // with the rows and their dimension put in. False where that XML is not
  // as expected. Throws OfficeError where a piece could not be deflated.
  bool finish(const QByteArray& emptySheetXml, DeflatedMember& out);

 private:
  friend bool appendRows(int, const std::function<const std::vector<Cell>&(int)>&,
                         const std::function<int32_t(uint32_t)>&, SheetRowsXml&);
  QByteArray& buffer();
  qsizetype rowEnded(qsizetype used);  // the room used from here on
  // Every row written: the last piece of rows goes to its thread at once,
  // deflated while the library writes the rest of the package.
  void rowsDone();
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Writes the sheet's rows. xf gives the style index of a cell format (0 for
// none), asked in the order the library asks it, so that the styles it
// writes are the same. False where the sheet holds what only the library
// writes (a formula, a number that is not finite, more rows or columns than
// a sheet holds): the rows are then not to be used.
bool appendSheetRows(const Sheet& sh, const std::function<int32_t(uint32_t)>& xf, SheetRowsXml& out);
// The same for rows asked for one at a time, in order, 0 .. rowCount - 1:
// a row's cells are read before the next row is asked for.
bool appendRows(int rowCount, const std::function<const std::vector<Cell>&(int)>& rowAt,
                const std::function<int32_t(uint32_t)>& xf, SheetRowsXml& out);

// The most bytes the last streamed sheet's rows held at once while they
// were written and deflated: its row text, the pieces' dictionaries and
// their deflated bytes (a piece still deflating counted at its room).
qint64 streamedRowsHeldPeak();

// How many pieces of rows the last streamed sheet's finish still had to
// start deflating (none where each was started as the rows were made).
int streamedRowsLaunchedAtFinish();

// Rewrites the zip package at path with the members named replaced by the
// ones given; every other member's bytes, and the order of all, stay.
// Throws OfficeError.
void replaceZipMembers(const QString& path, const std::vector<DeflatedMember>& members);

}  // namespace lmw::office
