/*
 * Builds a spreadsheet in memory and, on Disconnect, writes it to a uniquely named .ods in the
 * temp folder and hands that file over to be shown. Connect must come first, since CreateDocument
 * and OpenDocument return false without it; the cell methods then need a document and raise
 * OfficeError when there is none. Cell calls reach the workbook through sheet(), which falls back
 * to the first sheet when none is active. Callers count rows, columns and sheets from 1, the
 * workbook from 0, so the shift is made here.
 */
#include "common/office/OpenOfficeCalc.h"

#include <QFileInfo>
#include <cmath>
#include <stdexcept>

#include "base/Globals.h"
#include "common/CellValueRule.h"
#include "platform/office/FileOut.h"
#include "platform/office/Handover.h"
#include "platform/office/OdsWriter.h"
#include "platform/office/Sheet.h"
#include "platform/office/WorkbookReader.h"

namespace lmw {

namespace {
constexpr int kShortString = 255;  // texts reach the cells as short strings
}

TOpenOfficeCalc::TOpenOfficeCalc() = default;

// A document still held is written and shown here too. Errors are swallowed because an exception
// leaving a destructor would end the program.
TOpenOfficeCalc::~TOpenOfficeCalc() {
  try {
    Disconnect();
  } catch (...) {
  }
}

bool TOpenOfficeCalc::Connect() {
  StarOffice = true;
  return StarOffice;
}

void TOpenOfficeCalc::Disconnect() {
  StarOffice = false;
  if (!Document) return;
  // Taken out of the member before anything can fail: if the write throws, the destructor's
  // Disconnect finds no document and does not try again. ActiveSheet points into this workbook, so
  // it is cleared as well.
  std::unique_ptr<office::Workbook> book = std::move(Document);
  ActiveSheet = nullptr;
  const QString path = office::uniqueFilePath(globals().DirTemp, Title.isEmpty() ? "Книга" : Title, ".ods");
  office::writeOds(*book, path);
  HandedOver = path;
  office::handOver(path);
}

bool TOpenOfficeCalc::CreateDocument() {
  if (!StarOffice) return false;
  Document = std::make_unique<office::Workbook>();
  ActivateSheetByIndex(1);
  return true;
}

bool TOpenOfficeCalc::OpenDocument(const QString& FileName) {
  if (!StarOffice) return false;
  QString path = FileName;
  if (path.left(8).toLower() == QLatin1String("file:///")) path = path.mid(7);
  std::unique_ptr<office::Workbook> book;
  try {
    // Loaded into a local first, so a file that fails to load leaves the current document and its
    // active sheet in place.
    book = std::make_unique<office::Workbook>(office::loadWorkbook(path));
  } catch (const office::OfficeError&) {
    return false;
  }
  Document = std::move(book);
  ActiveSheet = nullptr;
  Title = QFileInfo(path).completeBaseName();
  return true;
}

bool TOpenOfficeCalc::ActivateSheetByIndex(int32_t nIndex) {
  if (!Document) throw office::OfficeError("Документ не открыт");
  ActiveSheet = &Document->sheet(nIndex - 1);
  return true;
}

QString TOpenOfficeCalc::FileNameToURL(const QString& FileName) {
  QString r;
  if (FileName.left(8).toLower() != QLatin1String("file:///")) r = QStringLiteral("file:///");
  return r + QString(FileName).replace('\\', '/');
}

TPropertyValue TOpenOfficeCalc::ooCreateValue(const QString& ooName, const QVariant& ooData) {
  return {ooName, ooData};
}

office::Sheet& TOpenOfficeCalc::sheet() {
  if (!ActiveSheet) {
    if (!Document) throw office::OfficeError("Документ не открыт");
    ActivateSheetByIndex(1);
  }
  return *ActiveSheet;
}

void TOpenOfficeCalc::SetCellText(int32_t row, int32_t col, const QString& Txt) {
  const QString t = Txt.left(kShortString);
  const QVariant v = CellValueOfText(t);
  // An empty text is written as an empty text, not left out.
  PutCellValue(sheet(), row - 1, col - 1, v.isValid() ? v : QVariant(t));
}

void TOpenOfficeCalc::SetCellText(int32_t row, int32_t col, const QString& Txt, int32_t Size, int32_t B) {
  office::Sheet& sh = sheet();
  const QString t = Txt.left(kShortString);
  bool isNumber = false;
  const double d = t.toDouble(&isNumber);
  // The formula test comes first. Only a whole text in point notation counts as a number: "12.5"
  // is stored as 12.5 and "007" as 7, while "12,5" stays text. "inf" and "nan" also parse, so the
  // finite check keeps them as text.
  if (t.startsWith('='))
    sh.setFormula(row - 1, col - 1, t);
  else if (isNumber && std::isfinite(d))
    sh.setNumber(row - 1, col - 1, d);
  else
    sh.setText(row - 1, col - 1, t);
  sh.editFormat(row - 1, col - 1, [&](office::CellFormat& f) {
    // Any B other than 1 removes bold, whereas a Size of 0 or less leaves the font size alone.
    f.bold = B == 1;
    if (Size > 0) f.fontSize = Size;
  });
}

void TOpenOfficeCalc::CellVA(int32_t row, int32_t col) {
  sheet().editFormat(row - 1, col - 1, [](office::CellFormat& f) {
    f.vAlign = office::VAlign::Top;
    f.hAlign = office::HAlign::Center;
    f.wrap = true;
  });
}

void TOpenOfficeCalc::ColumnWidth(int32_t col, int32_t width) {
  sheet().setColumnWidth(col - 1, {office::ColumnWidth::Mm100, static_cast<double>(std::max(0, width))});
}

void TOpenOfficeCalc::SetBorders(int32_t StartRow, int32_t StartCol, int32_t EndRow, int32_t EndCol) {
  // The range takes columns before rows, the reverse of the parameters: (2, 3, 5, 4) becomes {2,
  // 1, 3, 4}.
  SetBorders(TOpenCP{StartCol - 1, StartRow - 1, EndCol - 1, EndRow - 1}, kOpenBSAll, 0, 20);
}

void TOpenOfficeCalc::SetBorders(const TOpenCP& CPos, TOpenBS Border, int32_t Color, int32_t Width) {
  if (Color < 0) throw std::out_of_range("Системный цвет нельзя задать линии рамки");
  // A window colour keeps red in its low byte; the sheet wants 0xRRGGBB.
  const auto c = static_cast<uint32_t>(Color);
  // For example 0x00C08040 (blue C0, green 80, red 40) becomes 0x4080C0.
  const uint32_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  const office::BorderLine on{Width > 0 ? office::LineStyle::Thin : office::LineStyle::None, rgb, std::max(0, Width)};
  const office::BorderLine off{};
  office::Sheet& sh = sheet();
  // The corners may come in either order, and both ends are included.
  for (int r = std::min(CPos.StartRow, CPos.EndRow); r <= std::max(CPos.StartRow, CPos.EndRow); ++r)
    for (int col = std::min(CPos.StartCol, CPos.EndCol); col <= std::max(CPos.StartCol, CPos.EndCol); ++col)
      sh.editFormat(r, col, [&](office::CellFormat& f) {
        // Every cell of the range gets the lines, so inner edges are drawn too. A side missing
        // from Border is cleared rather than left as it was.
        f.left = (Border & obsLeft) ? on : off;
        f.top = (Border & obsTop) ? on : off;
        f.right = (Border & obsRight) ? on : off;
        f.bottom = (Border & obsBottom) ? on : off;
      });
}

}  // namespace lmw
