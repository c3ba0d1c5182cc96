#pragma once
// The cells of a streamed sheet written as the sheet's XML rows directly,
// byte for byte as the workbook library writes them in its constant-memory
// mode, but without a formatted print and a lookup per cell; and the
// package's member replaced by that XML, deflated in pieces at once.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace lmw::office {
class Sheet;

struct SheetRowsXml {
  QByteArray rows;  // the <row> elements, in order
  bool any = false;
  int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
};

// Appends the sheet's rows to out. xf gives the style index of a cell
// format (0 for none), asked in the order the library asks it, so that the
// styles it writes are the same. False where the sheet holds what only the
// library writes (a formula, a number that is not finite, more rows or
// columns than a sheet holds): nothing is then to be taken from out.
bool appendSheetRows(const Sheet& sh, const std::function<int32_t(uint32_t)>& xf, SheetRowsXml& out);

// The sheet's whole XML: the library's own for the same sheet without
// cells, with the rows and their dimension put in. Empty when that XML is
// not as expected.
QByteArray sheetXmlWithRows(const QByteArray& emptySheetXml, const SheetRowsXml& rows);

// Rewrites the zip package at path with the members named replaced by the
// texts given, each deflated in pieces on threads of its own (pieces <= 0:
// by its size); every other member's bytes, and the order of all, stay.
// Throws OfficeError.
struct ZipMemberText {
  QByteArray name;
  QByteArray text;
};
void replaceZipMembers(const QString& path, const std::vector<ZipMemberText>& members, int pieces);

}  // namespace lmw::office
