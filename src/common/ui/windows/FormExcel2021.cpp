/*
 * Builds a workbook in memory and either hands it to the desktop or saves it. OpenNew or OpenOld
 * fills EA and points Sheet into it; the editing methods then change that sheet, and SaveAs or
 * FormClose ends the session by emptying both. Outside such a session ready() is false and edits
 * are silently dropped. Rows and columns of the cell methods count from 1 and are shifted to the
 * sheet's zero-based indexes. ConvertToCSV stands apart: it reads a file directly and leaves EA
 * alone.
 */
#include "common/ui/windows/FormExcel2021.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "common/CellValueRule.h"
#include "platform/fs/Path.h"
#include "platform/office/FileOut.h"
#include "platform/office/Handover.h"
#include "platform/office/OdsWriter.h"
#include "platform/office/Sheet.h"
#include "platform/office/WorkbookReader.h"
#include "platform/office/XlsxWriter.h"

namespace lmw {

namespace {

constexpr uint32_t kGrey = 0xC0C0C0;  // colour 15 of the spreadsheet's standard palette

// A number as the program's default format settings show it: up to 15
// significant digits, "." as the decimal point, "1E20" for large ones.
QString floatText(double v) {
  QString s = QString::number(v, 'g', 15);
  const qsizetype e = s.indexOf('e');
  if (e < 0) return s;
  // Qt writes a sign and at least two exponent digits. "1e+20" becomes "1E20" and "1e-05" becomes
  // "1E-5"; the loop below leaves at least one digit.
  QString mant = s.left(e), exp = s.mid(e + 1);
  const bool neg = exp.startsWith('-');
  exp.remove(0, (exp.startsWith('-') || exp.startsWith('+')) ? 1 : 0);
  while (exp.size() > 1 && exp.startsWith('0')) exp.remove(0, 1);
  return mant + "E" + (neg ? "-" : "") + exp;
}

QString csvValue(const office::ReadCell& v) {
  switch (v.kind) {
    case office::ReadCell::Empty: return {};
    case office::ReadCell::Number: return floatText(v.number);
    case office::ReadCell::Bool: return v.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case office::ReadCell::Text:
    case office::ReadCell::Error: return v.text;
    case office::ReadCell::Date: {
      const double t = std::round(v.number * 86400.0) / 86400.0;  // to the second
      const double whole = std::floor(t);
      const QDateTime dt = toQDateTime(t);
      const QString date = dt.date().toString(globals().ShortDateFormat);
      const QString time = dt.time().toString(QStringLiteral("H:mm:ss"));
      // The order of these tests matters for 0, which is a whole number and so comes out as a
      // date. 0.75 gives just "18:00:00", and 45000.75 gives the date followed by that time. The
      // tolerance absorbs what rounding to seconds leaves over.
      if (t - whole < 1e-9) return date;
      if (whole == 0) return time;
      return date + " " + time;
    }
  }
  return {};
}

}  // namespace

TFormExcel2021::TFormExcel2021(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("FormExcel2021"));
  setWindowTitle(QStringLiteral("FormExcel2021"));
  setAttribute(Qt::WA_DontShowOnScreen);
  // Read once, here: a later change of the owner's caption does not reach the name of the
  // handed-over file.
  if (owner) title_ = owner->window()->windowTitle();
  FormCreate();
}

// Destroying the window with a workbook still open hands it over just as closing does. After a
// close or SaveAs, EA is empty and nothing happens.
TFormExcel2021::~TFormExcel2021() {
  try {
    FormClose();
  } catch (...) {
    // a destructor cannot report; FormClose called by the owner reports
  }
}

void TFormExcel2021::FormCreate() {
  // The workbook is written by the program itself: always available.
  FlagOpen = true;
}

void TFormExcel2021::closeEvent(QCloseEvent* e) {
  FormClose();
  e->accept();
}

// EA is moved to a local before anything can fail, so closeEvent followed by the destructor hands
// the workbook over once. Sheet points into that workbook, which is freed on return, and must be
// cleared with it. If writing throws, the workbook is gone and HandedOver keeps its former value.
void TFormExcel2021::FormClose() {
  if (!EA) return;
  // What the user was building is shown to them now, from a new file of its
  // own: a workbook already open in the spreadsheet program is never touched.
  std::unique_ptr<office::Workbook> book = std::move(EA);
  Sheet = nullptr;
  const QString path = office::uniqueFilePath(globals().DirTemp, title_.isEmpty() ? "Книга" : title_, ".xlsx");
  office::writeXlsx(*book, path);
  HandedOver = path;
  office::handOver(path);
}

// The argument is ignored. A workbook still held is discarded without being saved or shown.
void TFormExcel2021::OpenNew(int32_t) {
  if (!FlagOpen) return;
  EA = std::make_unique<office::Workbook>();
  Sheet = &EA->sheet(0);
}

void TFormExcel2021::OpenOld(int32_t, const QString& FName) {
  if (!FlagOpen) return;
  // The file is loaded before EA is replaced, so if loading throws, the previous workbook and
  // Sheet stay valid.
  EA = std::make_unique<office::Workbook>(office::loadWorkbook(FName));
  Sheet = &EA->sheet(0);
  // The owner's caption takes precedence; the file name serves only when there is none. Only the
  // last extension is cut: "a.b.xlsx" gives "a.b".
  if (title_.isEmpty()) title_ = QFileInfo(FName).completeBaseName();
}

// Any suffix other than "ods", in either case, gets xlsx content. On success later edits are
// ignored until a workbook is opened again; if writing throws, the workbook stays open and is
// still handed over at close.
void TFormExcel2021::SaveAs(const QString& FName) {
  if (!ready()) return;
  const QString path = FName;
  if (QFileInfo(path).suffix().compare(QLatin1String("ods"), Qt::CaseInsensitive) == 0)
    office::writeOds(*EA, path);
  else
    office::writeXlsx(*EA, path);
  // The copy is saved and the workbook closed without showing it.
  EA.reset();
  Sheet = nullptr;
}

// Unlike the cell methods, no 1 is subtracted here: the first row of FData goes to index RowDelta
// and its first value to column index 0. Rows may differ in length.
void TFormExcel2021::InsertArray(const VariantTable& FData, int32_t RowDelta) {
  if (!ready()) return;
  for (size_t r = 0; r < FData.size(); ++r)
    for (size_t c = 0; c < FData[r].size(); ++c)
      PutCellValue(*Sheet, RowDelta + static_cast<int>(r), static_cast<int>(c), FData[r][c]);
}

// W is turned into whole characters, rounded down: 2.54 gives 10, the same as SetWithInch with 1.
// The small addend keeps a quotient such as 9.9999999999 from being cut to 9.
void TFormExcel2021::SetWith(int32_t C, double W) {
  if (!ready()) return;
  Sheet->setColumnWidth(C - 1, {office::ColumnWidth::Chars, std::trunc(W / 0.254 + 1e-9)});
}

void TFormExcel2021::SetWithInch(int32_t C, double W) {
  if (!ready()) return;
  Sheet->setColumnWidth(C - 1, {office::ColumnWidth::Chars, std::trunc(W * 10 + 1e-9)});
}

void TFormExcel2021::SetHeight(int32_t R, double H) {
  if (!ready()) return;
  // Rounded down like the widths: 13.5 / 0.254 is 53.15 and becomes 53.
  Sheet->setRowHeight(R - 1, std::trunc(H / 0.254 + 1e-9));
}

void TFormExcel2021::TypeCell(int32_t Row, int32_t Col, const QString& St) { TypeCell(Row, Col, St, 0, 0); }

// With four arguments the last one is the bold flag, not the size; the size comes in only with
// five.
void TFormExcel2021::TypeCell(int32_t Row, int32_t Col, const QString& St, int32_t B) { TypeCell(Row, Col, St, 0, B); }

void TFormExcel2021::TypeCell(int32_t Row, int32_t Col, const QString& St, int32_t Size, int32_t B) {
  if (!ready()) return;
  // Stored as text: a name that starts with "=" stays a name, never a formula.
  Sheet->setText(Row - 1, Col - 1, St);
  if (Size > 0 || B > 0) CellFormat(Row, Col, Size, B);
}

// Blank text is skipped, so it cannot remove a comment already set. Other text is stored
// untrimmed.
void TFormExcel2021::TypePrim(int32_t Row, int32_t Col, const QString& St) {
  if (!ready() || St.trimmed().isEmpty()) return;
  Sheet->setComment(Row - 1, Col - 1, St);
}

void TFormExcel2021::CellInterior(int32_t Row, int32_t Col) {
  if (!ready()) return;
  Sheet->editFormat(Row - 1, Col - 1, [](office::CellFormat& f) {
    f.hasFill = true;
    f.fillRgb = kGrey;
  });
}

void TFormExcel2021::CellVA(int32_t Row, int32_t Col) {
  if (!ready()) return;
  Sheet->editFormat(Row - 1, Col - 1, [](office::CellFormat& f) {
    f.vAlign = office::VAlign::Top;
    f.hAlign = office::HAlign::Justify;
  });
}

// Zero or a negative value means "leave as is": this can set a size or bold, but never takes bold
// off.
void TFormExcel2021::CellFormat(int32_t Row, int32_t Col, int32_t Size, int32_t B) {
  if (!ready()) return;
  Sheet->editFormat(Row - 1, Col - 1, [&](office::CellFormat& f) {
    if (Size > 0) f.fontSize = Size;
    if (B > 0) f.bold = true;
  });
}

void TFormExcel2021::PageBreakBefore(int32_t Row) {
  if (!ready()) return;
  Sheet->addPageBreakBefore(Row - 1);
}

void TFormExcel2021::SetPageParam(double L, double R, double T, double B, double H, double F) {
  if (!ready()) return;
  Sheet->setMargins({L, R, T, B, H, F});
}

// Both corners are included. Cells on the edge get a medium line on their outer side and hairlines
// inside; a single cell gets medium on all four sides. If Bottom < Top or Right < Left, nothing is
// drawn.
void TFormExcel2021::TypeGrid(int32_t Top, int32_t Left, int32_t Bottom, int32_t Right) {
  if (!ready()) return;
  const office::BorderLine medium{office::LineStyle::Medium, 0, 0}, hair{office::LineStyle::Hair, 0, 0};
  for (int r = Top; r <= Bottom; ++r)
    for (int c = Left; c <= Right; ++c)
      Sheet->editFormat(r - 1, c - 1, [&](office::CellFormat& f) {
        f.left = c == Left ? medium : hair;
        f.right = c == Right ? medium : hair;
        f.top = r == Top ? medium : hair;
        f.bottom = r == Bottom ? medium : hair;
      });
}

void TFormExcel2021::VideoOn() {
  // The workbook is shown when the window closes.
}

namespace {
// The whole CSV is built in memory before it is written, so this bounds its cell count.
constexpr int64_t kMaxCsvCells = 20000000;
}  // namespace

// Converts the first sheet only. The old extension stays in the name, "price.xls" giving
// "price.xls.csv", so it does not collide with the result for "price.xlsx". Files of the same name
// from different folders do share one result, and the later replaces the earlier.
QString TFormExcel2021::ConvertToCSV(const QString& FName) {
  const QString folder = globals().DirTemp.isEmpty() ? QDir::tempPath() : globals().DirTemp;
  const QString result = fs::joinPath(folder, QFileInfo(FName).fileName() + ".csv");
  const office::SheetData d = office::readWorkbookSheet(FName, 0);
  QDir().mkpath(folder);
  // An empty sheet still has its first cell. Every cell of the used range is
  // written: a lone cell in a far corner would make a file of billions.
  const int rows = std::max(1, d.rows), cols = std::max(1, d.cols);
  // Widened before multiplying: 1048576 rows by 16384 columns is over 17 billion and would
  // overflow an int.
  if (int64_t(rows) * cols > kMaxCsvCells)
    throw office::OfficeError("Слишком большая область листа для преобразования в CSV: " + std::to_string(rows) +
                              " строк на " + std::to_string(cols) + " столбцов");
  QByteArray out;
  for (int r = 0; r < rows; ++r) {
    QString line;
    for (int c = 0; c < cols; ++c) {
      // Quotes inside a value become spaces instead of being doubled, so a"b is written as "a b".
      // Semicolons and line breaks in a value stay within its quotes.
      line += '"' + csvValue(d.at(r, c)).replace('"', ' ') + '"';
      if (c + 1 < cols) line += ';';
    }
    out += cp::toCp1251(line) + "\r\n";
  }
  // QSaveFile replaces the target only at commit, so a failed write leaves an earlier result
  // intact.
  QSaveFile f(result);
  if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
    throw office::OfficeError("Не удалось записать файл " + result.toStdString());
  return result;
}

// Leaves the workbook open, so closing the window afterwards shows it.
void TFormExcel2021::Test() {
  OpenNew(0);
  TypeCell(3, 5, QStringLiteral("Проба пера !"));
  CellFormat(3, 5, 20, 1);
  CellInterior(3, 5);
  TypePrim(3, 5, QStringLiteral("Примечание"));
  SetHeight(5, 13.5);
  PageBreakBefore(6);
}

}  // namespace lmw
