/*
 * Checks the graphic printing from the shared printer object up to the print window. While
 * previewing, TMyPrinter records the drawing into the page list its Pages points to, which a
 * TMyPrev control pages through and zooms; with previewing off the same calls go to the current
 * printer. Pages does not own the list, so whoever sets it has to clear it before the list dies.
 * The printer objects and the print dialog hook outlive a test, and the fixture resets them on
 * both sides or afterwards.
 */
#include <gtest/gtest.h>

#include "PrintTestSupport.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QToolButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/printer/RecordingCanvas.h"
#include "print/graphic/GrafPrint.h"
#include "print/graphic/MyPrinter.h"
#include "print/ui/FormPrintGrid.h"
#include "print/ui/MyPrev.h"

namespace lmw::print {
namespace {

using printer::CanvasCall;
using printer::currentPrinter;

using test::tool;


class GraphicPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed resolution makes the page sizes in pixels the same on any screen.
    setScreenPpi(96);
    MyPrinter().Pages = nullptr;
    MyPrinter().SetPreviewing(true);
    MyPrinter().SetPapersize(TPapersize::PS_A4);
    MyPrinter().SetOrientation(printer::Orientation::Portrait);
    currentPrinter().setPdfFolder(pdf.path());
    currentPrinter().installBackend(&rec);
    currentPrinter().refresh();
    currentPrinter().settings = printer::JobSettings{};
  }
  void TearDown() override {
    // A page list local to the test body is already gone here, so the shared printer must not keep
    // pointing to it.
    MyPrinter().Pages = nullptr;
    setScreenPpi(0);
    currentPrinter().removeBackend(&rec);
    currentPrinter().setPdfFolder({});
    currentPrinter().refresh();
    // The hook is static and would otherwise answer the dialog for later tests as well.
    TFormPrintGrid::setPrintDialog(nullptr);
  }
  std::vector<CanvasCall> texts(const std::vector<CanvasCall>& calls) {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : calls)
      if (c.kind == CanvasCall::TextOut) out.push_back(c);
    return out;
  }
  ScopedGlobals saved;
  QTemporaryDir pdf;
  test::RecordingPrinters rec{600};
};

TEST_F(GraphicPrint, ThePreviewPrinterRecordsPagesOfThePaperAtScreenResolution) {
  TMyPrinter& mp = MyPrinter();
  // A4 is 210 × 297 mm: 210 / 25.4 × 96 = 793.7, so 794, and 297 / 25.4 × 96 = 1122.5, so 1123. In
  // the same way the 148 mm of A5 give 559.
  EXPECT_EQ(mp.PhyPageWidth, 794);
  EXPECT_EQ(mp.PhyPageHeight, 1123);
  mp.SetOrientation(printer::Orientation::Landscape);
  EXPECT_EQ(mp.PageWidth(), 1123);
  EXPECT_EQ(mp.PageHeight(), 794);
  mp.SetOrientation(printer::Orientation::Portrait);
  mp.SetPapersize(TPapersize::PS_A5);
  EXPECT_EQ(mp.PageWidth(), 559);
  mp.SetPapersize(TPapersize::PS_A4);

  mp.Pages = nullptr;
  // Previewing without a page list is an error at the first drawing, not a silent loss of it.
  EXPECT_THROW(mp.Canvas(), std::runtime_error);
  TPages pages;
  mp.Pages = &pages;
  mp.BeginDoc();
  mp.Canvas().textOut(10, 10, QStringLiteral("один"));  // the first drawing opens page 1
  mp.EndDoc();
  EXPECT_EQ(mp.PageCount(), 1);
  mp.BeginDoc();
  mp.Canvas().textOut(10, 10, QStringLiteral("раз"));
  mp.NewPage();
  mp.Canvas().textOut(10, 10, QStringLiteral("два"));
  mp.EndDoc();
  EXPECT_EQ(pages.pageCount(), 2);  // a new document frees the old pages
}

TEST_F(GraphicPrint, WithPreviewingOffEveryCallGoesToThePrinter) {
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("Rec")));
  TMyPrinter& mp = MyPrinter();
  mp.SetPreviewing(false);
  mp.SetOrientation(printer::Orientation::Landscape);
  mp.SetTitle(QStringLiteral("Ценники"));
  // With previewing off the resolution is that of the selected printer, no longer the 96 of the
  // screen.
  EXPECT_EQ(mp.PixelsPerInchHorizontal, 600);
  mp.BeginDoc();
  mp.Canvas().textOut(1, 1, QStringLiteral("раз"));
  mp.NewPage();
  mp.Canvas().textOut(1, 1, QStringLiteral("два"));
  mp.EndDoc();
  // Put back ahead of the ASSERT below, which can leave the test early.
  mp.SetPreviewing(true);
  mp.SetOrientation(printer::Orientation::Portrait);
  ASSERT_EQ(rec.port->jobs.size(), 1u);
  EXPECT_EQ(rec.port->jobs[0].pages, 2);
  EXPECT_EQ(rec.port->jobs[0].settings.title, QStringLiteral("Ценники"));
  EXPECT_EQ(rec.port->jobs[0].settings.orientation, printer::Orientation::Landscape);
  // Pages sent to the printer are not recorded for the preview.
  EXPECT_EQ(mp.PageCount(), 0);
}

TEST_F(GraphicPrint, ThePreviewControlPagesAndZoomsInItsSteps) {
  TMyPrev prev;
  MyPrinter().Pages = &prev.Pages();
  prev.LastPage();  // no pages: nothing
  EXPECT_EQ(prev.PageNumber(), 1);
  MyPrinter().BeginDoc();
  for (int i = 0; i < 3; ++i) {
    // The first drawing opens page 1 by itself, so a break before it is left out and three pages
    // result.
    if (i) MyPrinter().NewPage();
    MyPrinter().Canvas().textOut(5, 5, QString::number(i));
  }
  MyPrinter().EndDoc();
  prev.LastPage();
  EXPECT_EQ(prev.PageNumber(), 3);
  prev.NextPage();
  EXPECT_EQ(prev.PageNumber(), 3);
  // A number past the end leaves the last page showing.
  prev.SetPageNumber(7);
  EXPECT_EQ(prev.PageNumber(), 3);
  prev.FirstPage();
  prev.PrevPage();
  EXPECT_EQ(prev.PageNumber(), 1);

  prev.SetZoom(120);
  // SetZoom takes values between the steps, but ZoomIn moves only from one step to another and so
  // does nothing at 120.
  EXPECT_EQ(prev.Zoom(), 120);
  prev.ZoomIn();  // not a step value
  EXPECT_EQ(prev.Zoom(), 120);
  prev.SetZoom(300);
  // 300 is refused and the old zoom stays; it is not cut down to the largest step.
  EXPECT_EQ(prev.Zoom(), 120);
  prev.SetZoom(150);
  prev.ZoomIn();
  EXPECT_EQ(prev.Zoom(), 200);
  // The left button has no larger step to go to from 200; the right one steps down to 150.
  QTest::mouseClick(prev.pbxPage, Qt::LeftButton);
  EXPECT_EQ(prev.Zoom(), 200);
  QTest::mouseClick(prev.pbxPage, Qt::RightButton);
  EXPECT_EQ(prev.Zoom(), 150);
  // The page size at 150 percent: 794 × 1.5 = 1191 and 1123 × 1.5 = 1684.5, rounded up.
  EXPECT_EQ(prev.PageBoxSize(), QSize(1191, 1685));
  prev.SetZoom(50);
  prev.ZoomOut();
  EXPECT_EQ(prev.Zoom(), 50);
  // The shown page paints the recording.
  QImage img(prev.PageBoxSize(), QImage::Format_RGB32);
  QPainter p(&img);
  prev.paintPage(p);
  p.end();
  bool ink = false;
  // The text was drawn at (5, 5) and the zoom is 50, so its ink starts near (2, 2) and this corner
  // is enough to find it.
  for (int y = 0; y < 20 && !ink; ++y)
    for (int x = 0; x < 20 && !ink; ++x) ink = img.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_TRUE(ink);
}

TEST_F(GraphicPrint, CellTextIsPlacedByItsAlignmentBitsAndWrapsAtBlanks) {
  printer::RecordingCanvas c(600, 600);
  TGridCanvas g;
  g.canvas = &c;
  g.PixPerInX = g.PixPerInY = 600;
  // The origin is in millimetres, as are the columns and rows added after it: 10 and 20 mm become
  // 234 and 468 pixels.
  g.NewGrid(10, 20);
  g.GridAddX(30);
  g.GridAddX(15);
  g.GridAddY(10);
  g.GridAddY(3);
  EXPECT_EQ(g.px(30), 702);  // 30 × 0.039 × 600
  g.PrintGrid();
  std::vector<QRectF> rects;
  for (const CanvasCall& k : c.calls())
    if (k.kind == CanvasCall::Rectangle) rects.push_back(k.rect);
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[0], QRectF(QPointF(234, 468), QPointF(936, 702)));
  // The last cell starts where column 0 and row 0 end. It is 15 × 23.4 = 351 pixels wide and 3 ×
  // 23.4 = 70.2, so 70, high.
  EXPECT_EQ(rects[3], QRectF(QPointF(936, 702), QPointF(1287, 772)));

  c.clear();
  const QString st = QStringLiteral("12,50");
  // The last argument is a set of bits. 0 leaves the text 5 pixels inside the cell's corner; 3 is
  // 1 + 2 and centres it both ways.
  g.PrintTextGrid(0, 0, st, 8, 0);
  g.PrintTextGrid(0, 0, st, 8, 3);
  g.PrintTextGrid(0, 0, st, 8, 9);
  g.PrintTextGrid(1, 0, QStringLiteral("очень длинный текст ячейки"), 8, 1);
  const auto t = texts(c.calls());
  ASSERT_EQ(t.size(), 4u);
  const int w = static_cast<int>(c.textWidth(st)), w1 = static_cast<int>(c.textWidth(QStringLiteral("1")));
  const int h = static_cast<int>(c.textHeight(QStringLiteral("***")));
  EXPECT_EQ(t[0].rect.topLeft(), QPointF(239, 473));
  EXPECT_EQ(t[1].rect.topLeft(), QPointF(239 + (702 - w) / 2, 473 + (234 - h) / 2));
  // 9 is 1 + 8, and the shifts add up instead of one replacing the other: half the spare width for
  // 1, then the whole spare width less one digit for 8.
  EXPECT_EQ(t[2].rect.left(), 239 + (702 - w) / 2 + 702 - w - w1);
  EXPECT_EQ(t[3].rect.left(), 941);  // wider than the cell: at the start point

  // Four three-letter words in a cell two words wide and three lines high.
  c.clear();
  // Turns the measured width back into whole millimetres, rounded up with one to spare, so that
  // two words and their blanks fit and a third does not.
  const int two = static_cast<int>(std::ceil(c.textWidth(QStringLiteral("абв где ")) / (0.039 * 600))) + 1;
  g.NewGrid(0, 0);
  g.GridAddX(two);
  g.GridAddY(static_cast<int>(3.5 * h / (0.039 * 600)));
  g.PrintTextGrid(0, 0, QStringLiteral("абв где жзи клм"), 8, 4);
  auto lines = texts(c.calls());
  ASSERT_EQ(lines.size(), 2u);
  // The blank at which the line breaks stays at its end.
  EXPECT_EQ(lines[0].text, QStringLiteral("абв где "));
  EXPECT_EQ(lines[1].text, QStringLiteral("жзи клм"));
  // The distance between lines is 104 percent of the text height, in whole pixels.
  EXPECT_EQ(lines[1].rect.top() - lines[0].rect.top(), h * 104 / 100);

  // A cell lower than one line still gets one; a word wider than the cell is cut at its edge.
  c.clear();
  g.NewGrid(0, 0);
  g.GridAddX(5);
  g.GridAddY(1);
  g.PrintTextGrid(0, 0, QStringLiteral("Сверхдлинноеслово и ещё"), 8, 4);
  lines = texts(c.calls());
  // The cell is 5 mm, or 117 pixels, wide. The rest of the long word and the words after it are
  // dropped, as there is no room for a second line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].text.isEmpty());
  EXPECT_LE(c.textWidth(lines[0].text), g.px(5));
  EXPECT_TRUE(QStringLiteral("Сверхдлинноеслово").startsWith(lines[0].text));
}

TEST_F(GraphicPrint, AGridOf39RowsPreviewsAndPrintsAsTwoPages) {
  TStGCollect grid;
  grid.SetColCount(3);
  grid.SetRowCount(39);
  grid.SetColWidth(0, 100);
  grid.SetColWidth(1, 100);
  grid.SetColWidth(2, 200);
  for (int r = 0; r < 39; ++r)
    for (int c = 0; c < 3; ++c) grid.SetCells(c, r, QStringLiteral("к%1р%2").arg(c).arg(r));
  auto* w = new TFormPrintGrid;
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Печать"));
  w->PrintSG(&grid, QStringLiteral("Остатки"), QStringLiteral("склад 1"), QStringLiteral("на 01.03.26"));
  // The widths 100, 100 and 200 keep their proportions when turned into millimetres.
  EXPECT_EQ(w->ColumnsMm(), (std::vector<int>{50, 50, 100}));
  EXPECT_EQ(w->Prev->PageCount(), 2);
  EXPECT_EQ(w->Prev->PageNumber(), 1);
  w->ButNext->click();
  EXPECT_EQ(w->Prev->PageNumber(), 2);
  w->ButZoomOut->click();
  EXPECT_EQ(w->Prev->Zoom(), 75);

  // Printed on the PDF printer with the same drawing.
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("PDF")));
  bool asked = false;
  // The assignment is also the return value, so the hook notes the question and accepts it. It
  // stays in place for the second print below.
  TFormPrintGrid::setPrintDialog([&](QWidget*) { return asked = true; });
  w->ButPrintClick();
  EXPECT_TRUE(asked);
  const auto journal = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(journal.size(), 1u);
  const QString file = journal[0].value(QStringLiteral("file")).toString();
  EXPECT_TRUE(tool("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+2")));
  const QString page2 = tool("pdftotext", {"-f", "2", "-l", "2", file, "-"});
  EXPECT_TRUE(page2.contains(QStringLiteral("Остатки страница 2 из 2"))) << page2.toStdString();
  // Rows count from 0: the first page takes rows 0 to 37, and row 38 is left alone on the second.
  EXPECT_TRUE(page2.contains(QStringLiteral("к2р38")));
  EXPECT_FALSE(page2.contains(QStringLiteral("к2р37")));

  // On the recording printer: the second page's table is one row of 7 mm.
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("Rec")));
  w->ButPrintClick();
  ASSERT_EQ(rec.port->jobs.size(), 1u);
  EXPECT_EQ(rec.port->jobs[0].pages, 2);
  int afterBreak = 0;
  bool second = false;
  for (const CanvasCall& c : rec.port->jobs[0].calls) {
    if (c.kind == CanvasCall::NewPage) second = true;
    if (second && c.kind == CanvasCall::Rectangle) ++afterBreak;
  }
  // One row of three columns gives three frames after the page break.
  EXPECT_EQ(afterBreak, 3);
  // A cancelled dialog prints nothing.
  TFormPrintGrid::setPrintDialog([](QWidget*) { return false; });
  w->ButPrintClick();
  EXPECT_EQ(rec.port->jobs.size(), 1u);
  delete w;
}

// A print window's pages are where the program's printer records while the
// window lives; once it is gone the printer must not record into them.
TEST_F(GraphicPrint, APrintWindowGoneLeavesThePrinterNoPagesOfIt) {
  TStGCollect grid;
  grid.SetColCount(1);
  grid.SetRowCount(2);
  auto* w = new TFormPrintGrid;
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->PrintSG(&grid, {}, {}, {});
  ASSERT_EQ(MyPrinter().Pages, &w->Prev->Pages());
  delete w;
  EXPECT_EQ(MyPrinter().Pages, nullptr);
  // A later print with previewing on records into no freed pages.
  MyPrinter().BeginDoc();
  MyPrinter().EndDoc();
  EXPECT_EQ(MyPrinter().PageCount(), 0);

  // Pages the printer was pointed at by someone else are left to them.
  TMyPrev kept;
  {
    TMyPrev other;
    MyPrinter().Pages = &kept.Pages();
  }
  // The control that died was not the one in use, so its end must not clear the pointer.
  EXPECT_EQ(MyPrinter().Pages, &kept.Pages());
  MyPrinter().Pages = nullptr;
}

TEST_F(GraphicPrint, ThirtyEightRowsAreOnePage) {
  TStGCollect grid;
  grid.SetColCount(1);
  // The limit itself: 38 rows fill the page without starting an empty second one.
  grid.SetRowCount(38);
  TFormPrintGrid w;
  // The window is on the stack here, so closing it must not delete it.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.PrintSG(&grid, {}, {}, {});
  EXPECT_EQ(w.Prev->PageCount(), 1);
}

}  // namespace
}  // namespace lmw::print
