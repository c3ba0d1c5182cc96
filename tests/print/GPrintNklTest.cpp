/*
 * Prints invoice sheets with TGPrintNkl and checks the result in one of two ways: as a real PDF
 * read back with command line tools, or as the list of canvas calls kept by a recording printer of
 * 600 dots per inch. A test selects the printer by name before it builds TGPrintNkl, and the
 * drawing stands between beginDoc and endDoc. Positions are millimetres turned into pixels with
 * 0.039 inch to the millimetre. The printer is shared by the process, so TearDown takes the
 * fixture's folder and backend out again.
 */
#include <gtest/gtest.h>

#include "PrintTestSupport.h"

#include <QDir>
#include <QFontMetricsF>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "base/Dates.h"
#include <QTemporaryDir>

#include "BlankTestSupport.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/printer/RecordingCanvas.h"
#include "print/graphic/GPrintNkl.h"
#include "store/FileTable.h"

namespace lmw::print {
namespace {

using printer::CanvasCall;
using test::BlankFixture;
using printer::currentPrinter;

using test::tool;


class GPrintNklTest : public ::testing::Test {
 protected:
  void SetUp() override {
    currentPrinter().setPdfFolder(pdf.path());
    currentPrinter().installBackend(&rec);
    currentPrinter().refresh();
    // Settings left by an earlier job would otherwise carry over, as the printer outlives the
    // fixture.
    currentPrinter().settings = printer::JobSettings{};
    // The header below refers to this client by its code 1005; the printed sheet shows the name.
    fx.klients.add(1005, QStringLiteral("ИП Петров"));
    header.setN(77);
    header.setD(5);
    header.setM(3);
    header.setG(26);
    header.setKod(1005);
  }
  void TearDown() override {
    // The printer holds a pointer to rec, a member of this fixture, so it must be removed before
    // the fixture is destroyed.
    currentPrinter().removeBackend(&rec);
    currentPrinter().setPdfFolder({});
    currentPrinter().refresh();
  }
  // An invoice of `lines` lines, 31 a sheet, as the editors print it.
  void printInvoice(int lines) {
    TGPrintNkl g;
    ASSERT_TRUE(currentPrinter().beginDoc());
    // Rounds up to whole sheets: 31 lines give 61 / 31 = 1, 32 lines give 62 / 31 = 2. With 0
    // lines the loop does not run and nothing is drawn.
    const int sheets = (lines + 30) / 31;
    for (int s = 1; s <= sheets; ++s) {
      // beginDoc has already opened the first page, so a break is needed only from the second
      // sheet on.
      if (s > 1) currentPrinter().newPage();
      g.PrintTop(header, QStringLiteral("Расходная накладная"), QStringLiteral("Копия"));
      g.PrintColName();
      g.PrintLine();
      // The row starts again on each sheet while the printed number runs on. Of 32 lines the last
      // has i = 31 and stands in row 1 of sheet 2 with the number 32.
      int row = 0;
      for (int i = (s - 1) * 31; i < std::min(lines, s * 31); ++i) {
        ++row;
        g.PrintCell(1, row, QString::number(i + 1));
        g.PrintCell(2, row, QStringLiteral("Товар %1").arg(i + 1));
      }
      // The footer comes once, under the rows of the last sheet, so it needs the row count of that
      // sheet and not of the document.
      if (s == sheets) g.PrintBottom(row, false, 1234.5, 0, 0, 0, 0, 0, 0);
      // Takes the number of lines in the document, not of sheets; PrintListNum works out the sheet
      // count from it.
      g.PrintListNum(row, s, lines);
    }
    currentPrinter().endDoc();
  }
  BlankFixture fx;
  QTemporaryDir pdf;
  test::RecordingPrinters rec{600};
  Naklad_1 header;
};

TEST_F(GPrintNklTest, ThirtyTwoLinesGiveTwoLandscapeSheetsNumberedAtTheFifthColumn) {
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("PDF")));
  printInvoice(32);
  const auto journal = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].value(QStringLiteral("title")).toString(), QStringLiteral("Лисмар : графическая печать."));
  const QString file = journal[0].value(QStringLiteral("file")).toString();
  const QString info = tool("pdfinfo", {file});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2"))) << info.toStdString();
  const QRegularExpression size("Page size:\\s+([0-9.]+) x ([0-9.]+)");
  const auto m = size.match(info);
  ASSERT_TRUE(m.hasMatch());
  EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());  // landscape
  // "лист 1 из 2" stands at X[5] + 1 mm: 87 × 0.039 in = 3.393 in = 244.3 pt.
  const QString bbox = tool("pdftotext", {"-bbox", "-f", "1", "-l", "1", file, "-"});
  // With -bbox each word is listed apart, so xMin of "лист" is the left edge of the whole sheet
  // number. PDF coordinates are in points, 72 to the inch.
  const QRegularExpression word("<word xMin=\"([0-9.]+)\"[^>]*>лист</word>");
  const auto w = word.match(bbox);
  ASSERT_TRUE(w.hasMatch()) << bbox.left(2000).toStdString();
  EXPECT_NEAR(w.captured(1).toDouble(), 87 * 0.039 * 72, 1.5);
  EXPECT_TRUE(bbox.contains(QStringLiteral(">из</word>")));
  const QString page1 = tool("pdftotext", {"-f", "1", "-l", "1", file, "-"});
  EXPECT_TRUE(page1.contains(QStringLiteral("лист 1 из 2")));
  EXPECT_TRUE(page1.contains(QStringLiteral("Кому: ИП Петров")));
}

// The header's dates are dates: the payment date and the stamp in the short
// date format, no weekday names.
TEST_F(GPrintNklTest, TheHeaderWritesThePaymentDateAsADate) {
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("Rec")));
  header.setPtime(EncodeDateSafe(20, 3, 2026));
  TGPrintNkl g;
  ASSERT_TRUE(currentPrinter().beginDoc());
  g.PrintTop(header, QStringLiteral("Расходная накладная"), QStringLiteral("Копия"));
  currentPrinter().endDoc();
  QStringList texts;
  for (const CanvasCall& c : rec.port->jobs.at(0).calls)
    if (c.kind == CanvasCall::TextOut) texts << c.text;
  // One PrintTop call writes the payment line twice on the sheet.
  EXPECT_EQ(texts.filter(QStringLiteral("Срок оплаты : 20.03.26")).size(), 2) << texts.join('|').toStdString();
  // Catches a date written out in words, such as "Friday", or with its time zone.
  EXPECT_TRUE(texts.filter(QRegularExpression(QStringLiteral("day|UTC"))).isEmpty()) << texts.join('|').toStdString();
}

TEST_F(GPrintNklTest, CellsFollowTheTwoColumnTables) {
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("Rec")));
  TGPrintNkl g;
  EXPECT_EQ(g.PixPerInX, 600);
  ASSERT_TRUE(currentPrinter().beginDoc());
  g.PrintCell(2, 3, QStringLiteral("Сахар"));
  g.PrintCell2(7, 1, QStringLiteral("Соль"));
  g.PrintLabel(15, 3);
  currentPrinter().endDoc();
  std::vector<CanvasCall> rects, texts;
  for (const CanvasCall& c : rec.port->jobs.at(0).calls) {
    if (c.kind == CanvasCall::Rectangle) rects.push_back(c);
    if (c.kind == CanvasCall::TextOut) texts.push_back(c);
  }
  // One millimetre is 0.039 × 600 = 23.4 pixels, rounded after the multiplication: 16 mm give
  // 374.4 and so 374, 42 mm give 982.8 and so 983.
  const auto px = [](int mm) { return std::lround(mm * 0.039 * 600); };
  // Two cells give two frames; the label adds text without a frame.
  ASSERT_EQ(rects.size(), 2u);
  // Rows are 4 mm high and both cell methods use the same ones: row 1 starts at 34 mm, so row 3
  // starts at 34 + 2 × 4 = 42 mm.
  EXPECT_EQ(rects[0].rect, QRectF(QPointF(px(16), px(42)), QPointF(px(67), px(46))));
  EXPECT_EQ(rects[1].rect, QRectF(QPointF(px(112), px(34)), QPointF(px(162), px(38))));
  ASSERT_EQ(texts.size(), 3u);
  // Cell text starts 1 mm right of the frame's left edge, but the distance from the top is 3
  // pixels, not millimetres.
  EXPECT_EQ(texts[0].rect.topLeft(), QPointF(px(17), px(42) + 3));
  EXPECT_EQ(texts[2].text, QStringLiteral("*!*"));
  // The millimetres are added first and rounded once: 277 × 23.4 = 6481.8, so 6482. Rounding the
  // parts one by one could miss by a pixel.
  EXPECT_EQ(texts[2].rect.left(), px(265 + 11 + 1));
  EXPECT_EQ(TGPrintNkl::GroupEdge(3), 101);
  EXPECT_EQ(TGPrintNkl::GroupEdge(9), 0);
}

TEST_F(GPrintNklTest, TheAdvertisementFileFillsTheRowsLeftAboveRow37) {
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("Rec")));
  globals().Public = true;
  fileTable().FilePub.path = fx.path("FilePub.txt");
  QByteArray pub;
  for (int i = 1; i <= 10; ++i) pub += cp::toCp1251(QStringLiteral("Реклама %1\r\n").arg(i));
  fx.write("FilePub.txt", pub);
  const auto adverts = [this](int rowCount) {
    // Dropping the earlier jobs makes at(0) the job of this run.
    rec.port->jobs.clear();
    TGPrintNkl g;
    currentPrinter().beginDoc();
    g.PrintBottom(rowCount, true, 10, 1.0, -2.5, 0, 0, 0, 1.5);
    currentPrinter().endDoc();
    QStringList out;
    for (const CanvasCall& c : rec.port->jobs.at(0).calls)
      if (c.kind == CanvasCall::TextOut) out << c.text;
    return out;
  };
  QStringList t = adverts(20);
  // After 20 rows there is room for seven of the ten lines, taken from the start of the file.
  // After 23 rows none is printed.
  EXPECT_EQ(t.filter(QStringLiteral("Реклама")).size(), 7);
  EXPECT_TRUE(t.contains(QStringLiteral("Реклама 7")));
  EXPECT_FALSE(t.contains(QStringLiteral("Реклама 8")));
  EXPECT_TRUE(t.filter(QStringLiteral("с учетом СКИДКИ")).size() == 1);
  EXPECT_TRUE(t.filter(QStringLiteral("Вес нетто")).value(0).contains(QStringLiteral("2.5")));
  EXPECT_TRUE(t.contains(QStringLiteral("Внимание ! Имеется просроченный долг !")));
  EXPECT_TRUE(t.contains(QStringLiteral("Товар получен без оплаты")));
  EXPECT_TRUE(adverts(23).filter(QStringLiteral("Реклама")).isEmpty());
  // The file table is shared, and the file behind this path goes with the fixture.
  fileTable().FilePub.path.clear();
}

TEST_F(GPrintNklTest, DiscountAndBonusThresholds) {
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("Rec")));
  const auto footer = [this](double discount, double debt) {
    rec.port->jobs.clear();
    TGPrintNkl g;
    currentPrinter().beginDoc();
    g.PrintBottom(3, false, 100, discount, 0, 0, 0, 0, debt);
    currentPrinter().endDoc();
    QStringList out;
    for (const CanvasCall& c : rec.port->jobs.at(0).calls)
      if (c.kind == CanvasCall::TextOut) out << c.text;
    return out;
  };
  EXPECT_TRUE(footer(0.99, 1).filter(QStringLiteral("СКИДКИ")).isEmpty());
  EXPECT_TRUE(footer(0.99, 1).filter(QStringLiteral("баллов")).isEmpty());  // the bonus block is skipped
  // A discount of exactly 1 is enough for its line, while 0.99 is not. The bonus line appears
  // along with it, even with zero points.
  const QStringList t = footer(1.0, 1.5);
  EXPECT_EQ(t.filter(QStringLiteral("СКИДКИ")).size(), 1);
  EXPECT_EQ(t.filter(QStringLiteral("Начислено 0 баллов. Общее количество баллов 0 .")).size(), 1);
  EXPECT_EQ(t.filter(QStringLiteral("просроченный долг")).size(), 1);
}

TEST_F(GPrintNklTest, SheetCountsAndDocumentNumbers) {
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("Rec")));
  const auto sheetText = [this](auto op, int count) {
    rec.port->jobs.clear();
    TGPrintNkl g;
    currentPrinter().beginDoc();
    (g.*op)(5, 1, count);
    currentPrinter().endDoc();
    // Relies on the sheet number being the last call recorded in the job.
    return rec.port->jobs.at(0).calls.back().text;
  };
  EXPECT_EQ(sheetText(&TGPrintNkl::PrintListNum, 31), QStringLiteral("лист 1 из 1"));
  // A sheet holds 31 lines for PrintListNum but 30 for PrintListNumPrh, so 31 lines fit one sheet
  // here and need two there.
  EXPECT_EQ(sheetText(&TGPrintNkl::PrintListNum, 32), QStringLiteral("лист 1 из 2"));
  EXPECT_EQ(sheetText(&TGPrintNkl::PrintListNumPrh, 30), QStringLiteral("лист 1 из 1"));
  EXPECT_EQ(sheetText(&TGPrintNkl::PrintListNumPrh, 31), QStringLiteral("лист 1 из 2"));
  // The header now has two numbers, 77 and 4. The day number is the one printed, until the
  // configuration code set below switches to the document's own.
  header.setN_day(4);
  EXPECT_EQ(GraphicDocNumber(header), 4);
  globals().ConfigCode = QStringLiteral("Tarin");
  EXPECT_EQ(GraphicDocNumber(header), 77);
}

}  // namespace
}  // namespace lmw::print
