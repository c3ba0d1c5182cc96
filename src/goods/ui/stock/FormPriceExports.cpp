// The stock list window's exports and saves: spreadsheets, text files,
// mail, the view's file for editing and the XML data set.
#include "goods/ui/stock/FormPrice.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/text/DataSetXml.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/windows/FormExcel2021.h"
#include "common/ui/windows/FormSendMail.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"

namespace lmw::goods {

namespace {

// Where a save or an export goes.
QString askSave(QWidget* owner, const QString& proposed) { return AskSaveFileName(owner, QString(), proposed, QString()); }

// Formats the clock's current day with the program-wide ShortDateFormat, so the names built from
// it change with that setting. Two sends on one day get the same temporary file names, and the
// later one overwrites the earlier.
QString shortToday() { return sys::clock().today().toString(globals().ShortDateFormat); }

}  // namespace

void TFormPrice::ExpAndSaveExcelStGrid(const QString& FName) { core.ExpAndSaveExcelStGrid(FName, GridWidthFactor(this)); }

void TFormPrice::ExpAndSaveCSVStGrid(const QString& FName) { core.ExpAndSaveCSVStGrid(FName); }

// Hands the raw cells over as one flat list, row after row. With 5 columns, row 2 column 3 lands
// at index 13, so every row must hold exactly ColCount cells or all later cells shift.
void TFormPrice::MenuExpotrExcelFastClick() {
  GridSnapshot s;
  s.rows = core.Grid.RowCount;
  s.cols = core.Grid.ColCount;
  for (const QStringList& r : core.Grid.Cells) s.texts += r;
  s.widthsPx = core.Grid.Widths;
  LastFile = ExportGridToExcel(s, this);
}

// Types the sheet cell by cell, column by column; grid indexes start at 0 and sheet indexes at 1,
// hence the + 1 on both. The variant decides only what becomes of the note column and of the text
// after "#" in the name column.
void TFormPrice::MenuExpotrExcelClick(int variant) {
  const TPriceGrid& g = core.Grid;
  TFormExcel2021 x(this);
  x.FormCreate();
  x.OpenNew();
  const double R = GridWidthFactor(this);
  for (int c = 0; c < g.ColCount; ++c) {
    // Divides the stored width by the same factor that ExpAndSaveExcelStGrid passes to the core.
    x.SetWithInch(c + 1, g.Widths[static_cast<size_t>(c)] / R);
    for (int r = 0; r < g.RowCount; ++r) {
      // The cut to 255 characters comes before the search for "#", so a "#" further on is not seen
      // and the name counts as having no tail.
      const QString cell = g.Cells[static_cast<size_t>(r)][c].left(255);
      // The mark is looked up in column 0 but makes the whole row bold; row 0 is typed without it.
      const bool bold = g.Cells[static_cast<size_t>(r)][0].contains(QStringLiteral("<Н>"));
      // Splits the name at its first "#": "Pen#blue ink" gives before "Pen" and after "blue ink",
      // the latter cut to 120 characters. Variant 1 joins the tail and the row's note, 2 uses the
      // tail alone, 3 uses the note and moves the tail to an extra column right of the grid.
      // Variant 0, or a grid with IndPrim at 0 or less, types the name whole.
      if (c == g.IndName && g.IndPrim > 0 && variant > 0 && r > 0) {
        const int hash = cell.indexOf(QLatin1Char('#'));
        const QString before = hash >= 0 ? cell.left(hash) : cell;
        const QString after = hash >= 0 ? cell.mid(hash + 1).left(120).trimmed() : QString();
        const QString note = g.Cells[static_cast<size_t>(r)][g.IndPrim].trimmed();
        x.TypeCell(r + 1, c + 1, before.trimmed(), bold ? 1 : 0);
        if (variant == 1) x.TypePrim(r + 1, c + 1, hash >= 0 ? (after + " " + note).trimmed() : note);
        if (variant == 2 && hash >= 0) x.TypePrim(r + 1, c + 1, after);
        if (variant == 3) {
          x.TypePrim(r + 1, c + 1, note);
          if (!after.isEmpty()) x.TypeCell(r + 1, g.ColCount + 1, after);
        }
      } else if (r == 0) {
        x.TypeCell(r + 1, c + 1, cell.trimmed());
      } else {
        x.TypeCell(r + 1, c + 1, cell.trimmed(), bold ? 1 : 0);
      }
      if (r < g.FixedRows || c == 0) x.CellInterior(r + 1, c + 1);
    }
  }
  // Variant 3 may have filled column ColCount + 1, which this range does not cover; it goes
  // without the grid call.
  if (variant != 3) x.TypeGrid(1, 1, g.RowCount, g.ColCount);
  x.FormClose();
  // HandedOver is read only after FormClose, while x is still alive on the stack.
  LastFile = x.HandedOver;
}

// Same row-by-row snapshot as the fast Excel export, except that each cell is trimmed first.
void TFormPrice::MenuExpotCalcClick() {
  GridSnapshot s;
  s.rows = core.Grid.RowCount;
  s.cols = core.Grid.ColCount;
  for (const QStringList& r : core.Grid.Cells)
    for (const QString& c : r) s.texts << c.trimmed();
  s.widthsPx = core.Grid.Widths;
  LastFile = ExportGridToCalc(s, this);
}

// Replaces the file's content and ends every line, the last one too, with CR LF; an empty list
// leaves an empty file. It throws when the file can't be opened, and the callers here don't catch
// it, so their later steps, such as setting LastFile, are skipped.
void TFormPrice::writeLines(const QString& path, const QStringList& lines, bool utf8) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(("Ошибка записи файла: " + path).toStdString());
  for (const QString& l : lines) f.write((utf8 ? l.toUtf8() : cp::toCp1251(l)) + "\r\n");
}

void TFormPrice::SButSaveClick() {
  QWidget* w = PCPrice->currentWidget();
  // Only the three text pages have a memo; on any other page the pointer stays null and the click
  // does nothing.
  QPlainTextEdit* memo = w == SheetPrint ? MemoPrice : w == SheetPrintBlank ? MemoPrintBlank : w == SheetPrintSel ? MemoPrintSel : nullptr;
  if (!memo) return;
  const QString base = memo == MemoPrice ? QStringLiteral("ТоварныеОстатки") : QStringLiteral("ПрайсЛист");
  const QString file = askSave(this, base + shortToday() + ".txt");
  if (file.isEmpty()) return;
  writeLines(file, memo->toPlainText().split(QLatin1Char('\n')), false);
  LastFile = file;
}

void TFormPrice::MenuSaveUTFClick() {
  const QString file = askSave(this, QStringLiteral("ПрайсЛист_") + shortToday() + ".txt");
  if (file.isEmpty()) return;
  const QString t = MemoPrintBlank->toPlainText();
  // Splitting an empty string yields one empty line, which would be written as a lone CR LF, so
  // empty text is turned into an empty list.
  writeLines(file, t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')), true);
  LastFile = file;
}

// Writes the shown page twice under one stem in the temporary folder, as plain text and as a web
// page, and attaches both files to a new mail window.
void TFormPrice::SButSendClick() {
  QWidget* w = PCPrice->currentWidget();
  QPlainTextEdit* memo = w == SheetPrint ? MemoPrice : w == SheetPrintBlank ? MemoPrintBlank : w == SheetPrintSel ? MemoPrintSel : nullptr;
  if (!memo) return;
  const QString base = memo == MemoPrice ? QStringLiteral("ТоварныеОстатки") : QStringLiteral("ПрайсЛист");
  const QString stem = fs::joinPath(globals().DirTemp, "\\" + base + shortToday());
  const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
  writeLines(stem + ".txt", lines, false);
  QStringList html = {"<html>", "<head>",
                      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
                      "<meta http-equiv=\"Content-Language\" content=\"ru\">", "</head>", "<body>", "<pre>"};
  html += lines;
  html += QStringList{"</pre>", "</body>", "</html>"};
  // The code page must stay windows-1251 here because the meta tag above declares it; switching to
  // UTF-8 means changing both.
  writeLines(stem + ".htm", html, false);
  auto* mail = new TFormSendMail(this);
  // The window is made with new and deletes itself on close, so mail must not be used after exec.
  mail->setAttribute(Qt::WA_DeleteOnClose);
  mail->SetFile(QStringList{stem + ".txt", stem + ".htm"},
                memo == MemoPrice ? QStringLiteral("Товарные остатки") : QStringLiteral("Прайс-лист"), QString());
  mail->exec();
}

// The view's file of the shown page: the text report, or the ".bln" and
// ".bls" files of the print forms; empty on the other pages.
QString TFormPrice::ViewFile() const {
  QWidget* w = PCPrice->currentWidget();
  // completeBaseName drops only the last suffix: "a.b.txt" gives "a.b". The three views thus share
  // one stem and differ by extension.
  const QString stem = fs::joinPath(globals().DirTemp, "\\" + QFileInfo(core.PrintFN()).completeBaseName());
  if (w == SheetPrint) return stem + ".txt";
  if (w == SheetPrintBlank) return stem + ".bln";
  if (w == SheetPrintSel) return stem + ".bls";
  return {};
}

void TFormPrice::SButEditClick() {
  const QString file = ViewFile();
  if (file.isEmpty()) return;
  // Creates an empty file when the view has none yet, so that the editor is given a path that
  // exists.
  if (!QFile::exists(file)) {
    QFile f(file);
    f.open(QIODevice::WriteOnly);
  }
  QObject* ed = shell::windowRegistry().create({QStringLiteral("TEditForm"), 15, QString(), this, {file}});
  if (auto* d = qobject_cast<QDialog*>(ed)) d->exec();
}

void TFormPrice::MenuXMLClick() {
  if (PCPrice->currentWidget() != SheetPrintBlank) return;
  const QString file = askSave(this, QStringLiteral("ПрайсЛист") + shortToday() + ".xml");
  if (file.isEmpty()) return;
  // The text file goes beside the chosen XML file under the same base name: "list.v2.xml" gets
  // "list.v2.txt". It stays on disk afterwards.
  const QString txt = QFileInfo(file).path() + "/" + QFileInfo(file).completeBaseName() + ".txt";
  const QString t = MemoPrintBlank->toPlainText();
  // The text must be written and closed before the conversion, which takes it as its input.
  writeLines(txt, t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')), false);
  CsvHeadToXmlDataSet(txt, file);
  LastFile = file;
}

}  // namespace lmw::goods
