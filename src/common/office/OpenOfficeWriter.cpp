/*
 * Builds a text document of paragraphs and tables in memory and, on Disconnect, writes it as a
 * uniquely named .odt in the temp folder and hands it over to be shown. CreateDocument needs
 * Connect first, and the insert methods need the document it makes. Cell texts and column
 * positions go to the table inserted last, found through its block index in SelTable.
 */
#include "common/office/OpenOfficeWriter.h"

#include <QFileInfo>
#include <limits>

#include "base/Globals.h"
#include "platform/office/FileOut.h"
#include "platform/office/Handover.h"
#include "platform/office/Sheet.h"
#include "platform/office/TextDoc.h"

namespace lmw {

TOpenOfficeWriter::TOpenOfficeWriter() = default;

TOpenOfficeWriter::~TOpenOfficeWriter() {
  try {
    Disconnect();
  } catch (...) {
  }
}

bool TOpenOfficeWriter::Connect() {
  StarOffice = true;
  return true;
}

void TOpenOfficeWriter::Disconnect() {
  StarOffice = false;
  if (!Document) return;
  // Moved out first, so a failed write is not repeated by the destructor; SelTable would otherwise
  // index a block of a document that is gone.
  std::unique_ptr<office::TextDoc> d = std::move(Document);
  SelTable = -1;
  const QString path = office::uniqueFilePath(globals().DirTemp, Title.isEmpty() ? "Документ" : Title, ".odt");
  office::writeOdt(*d, path);
  HandedOver = path;
  office::handOver(path);
}

bool TOpenOfficeWriter::CreateDocument() {
  if (!StarOffice) return false;
  Document = std::make_unique<office::TextDoc>();
  SelTable = -1;
  return true;
}

// Document stays as it was, so a true result does not make the insert methods usable.
bool TOpenOfficeWriter::OpenDocument(const QString& FileName) {
  // A text document of another program cannot be edited here: it is shown
  // as it is.
  if (!StarOffice) return false;
  QString path = FileName;
  if (path.left(8).toLower() == QLatin1String("file:///")) path = path.mid(7);
  if (!QFileInfo::exists(path)) return false;
  office::handOver(path);
  return true;
}

office::TextDoc& TOpenOfficeWriter::doc() {
  if (!Document) throw office::OfficeError("Документ не открыт");
  return *Document;
}

office::TextTable& TOpenOfficeWriter::table() {
  if (SelTable < 0) throw office::OfficeError("В документе нет таблицы");
  // Looked up by index on each call, so no reference to a block is held while others are added.
  return std::get<office::TextTable>(doc().block(static_cast<size_t>(SelTable)));
}

void TOpenOfficeWriter::InsertText(const QString& St) {
  office::Paragraph p;
  p.text = St.left(255);
  p.colorRgb = 255;  // the office reads 0xRRGGBB: blue
  p.shadowed = true;
  p.sizePt = 12;
  p.bold = true;                       // weight 150
  p.align = office::ParaAlign::Right;  // paragraph adjust 1
  doc().addParagraph(std::move(p));
}

void TOpenOfficeWriter::InsertTable(int32_t RCount, int32_t CCount) {
  office::TextTable& t = doc().addTable(RCount, CCount);
  t.leftMarginMm100 = 200;
  t.rightMarginMm100 = 200;
  // Counted after the table is added: with two paragraphs before it there are three blocks, and
  // the index is 2.
  SelTable = static_cast<int>(doc().blocks().size()) - 1;
}

void TOpenOfficeWriter::TxtInCell(const QString& St, int32_t R, int32_t C) { table().setText(R, C, St.left(255)); }

void TOpenOfficeWriter::SetColW(int32_t C, int32_t W) {
  // Multiplied in 64 bits so the range check sees the true product: 21474836 gives 2147483600 and
  // passes, 21474837 gives 2147483700 and raises.
  const int64_t pos = static_cast<int64_t>(W) * 100;
  if (pos > std::numeric_limits<int32_t>::max() || pos < std::numeric_limits<int32_t>::min())
    throw office::OfficeError("Переполнение при расчёте положения колонки");
  table().setSeparator(C, pos);
}

}  // namespace lmw
