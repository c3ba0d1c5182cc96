// The receipt on the printer: three column groups on the PDF printer, read
// back with pdftotext as a person reads the sheets; the printer button's
// refusal of an unposted receipt.
#include <QProcess>
#include <QTemporaryDir>

#include "DocsFixture.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/ui/FormPrh.h"
#include <QPushButton>
#include "model/docs/NkElem.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"

namespace lmw::test {

namespace {

// Text of a single page: first and last page are the same number, the layout option keeps the
// columns side by side, and the final dash sends the result to standard output. If the tool cannot
// start or does not finish in 30 seconds, the text may be empty, so a check that something is
// absent needs another beside it that something is present.
QString prhPrinterPdfText(const QString& file, int page) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                        QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Sends the shared printer into a temporary folder, builds a bare receipt without a window and
// reads the resulting file back page by page.
class PrhPrinter : public DocsFile {
 protected:
  QTemporaryDir pdf;
  std::unique_ptr<TPrh> prh;

  void SetUp() override {
    DocsFile::SetUp();
    source.add(1002, QStringLiteral("Поставщик"));
    // The folder is set and the printer refreshed before "PDF" is selected by name. If the
    // selection fails, the ASSERT ends the set-up and the test body is not run.
    printer::currentPrinter().setPdfFolder(pdf.path());
    printer::currentPrinter().refresh();
    ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
    prh = std::make_unique<TPrh>(QStringLiteral("FormPrh"));
    prh->CreateCore();
    prh->zp.setN(17);
    prh->zp.setK_p(1002);
  }
  void TearDown() override {
    // The printer object outlives the test, so it must let go of the folder before the folder is
    // removed with the fixture.
    printer::currentPrinter().setPdfFolder({});
    printer::currentPrinter().refresh();
    DocsFile::TearDown();
  }
  // The number is padded to two digits, so that searching for one item does not hit the beginning
  // of another. Section 0 leaves the line out of the section copies.
  void line(int i, double kol, int sek) {
    Prihod_2 t;
    t.setNn(1000 + i);
    t.setName(QStringLiteral("Товар%1").arg(i, 2, 10, QLatin1Char('0')) + QString(20, QLatin1Char('_')));
    t.setKol(kol);
    t.setCz(10);
    t.setCen(12);
    t.setKmp(6);
    t.setSek(static_cast<uint8_t>(sek));
    prh->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  // The one printed file, with its page count.
  QString printed(int& pages) const {
    const auto journal = printer::readPdfJournal(pdf.path());
    // Anything but exactly one printed file gives an empty name and leaves the page count alone,
    // so the callers' check for emptiness also catches a job printed twice.
    if (journal.size() != 1) return QString();
    pages = journal[0].value(QStringLiteral("pages")).toInt();
    return journal[0].value(QStringLiteral("file")).toString();
  }
};

TEST_F(PrhPrinter, FortyLinesWithASectionOfTenOnTwoSheets) {
  // Thirty lines fit on a sheet: the receipt's 40 need two, the ten of section 2 only one.
  for (int i = 1; i <= 40; ++i) line(i, 2, i <= 10 ? 2 : 0);
  prh->PrintToPrinter();
  int pages = 0;
  const QString file = printed(pages);
  ASSERT_FALSE(file.isEmpty());
  EXPECT_EQ(pages, 2);
  const QString one = prhPrinterPdfText(file, 1), two = prhPrinterPdfText(file, 2);
  EXPECT_TRUE(one.contains(QStringLiteral("Приходная накладная N 17"))) << one.toStdString();
  EXPECT_TRUE(one.contains(QStringLiteral("сек. 2")));
  EXPECT_TRUE(one.contains(QStringLiteral("Товар30")));
  EXPECT_FALSE(one.contains(QStringLiteral("Товар31")));
  EXPECT_FALSE(one.contains(QStringLiteral("Всего")));  // the receipt goes on
  EXPECT_TRUE(one.contains(QStringLiteral("лист 1 из 2")));
  // The receipt's own footer is on the second sheet, so this single one belongs to the section
  // copy.
  EXPECT_EQ(one.count(QStringLiteral("Отпустил")), 1);  // the section copy ends here
  // The second sheet: the rest of the receipt with its footer; the section
  // group has its header, headings, footer and sheet line, and no lines.
  EXPECT_TRUE(two.contains(QStringLiteral("Товар31")));
  EXPECT_TRUE(two.contains(QStringLiteral("Товар40")));
  EXPECT_FALSE(two.contains(QStringLiteral("Товар01")));
  EXPECT_TRUE(two.contains(QStringLiteral("Всего")));
  EXPECT_TRUE(two.contains(QStringLiteral("лист 2 из 2")));
  EXPECT_TRUE(two.contains(QStringLiteral("сек. 2")));
  EXPECT_TRUE(two.contains(QStringLiteral("Кол.МП")));
  EXPECT_TRUE(two.contains(QStringLiteral("Отпустил")));
  // The sheet number is the page's, but the total is the group's own: ten lines make one sheet,
  // though the group is drawn on the second page too.
  EXPECT_TRUE(two.contains(QStringLiteral("лист 2 из 1")));
  // Goods names print without their underscores.
  EXPECT_FALSE(one.contains(QStringLiteral("Товар01_")));
}

TEST_F(PrhPrinter, SectionsBeyondTheFirstGoOnSheetsOfTheirOwn) {
  // One line in each of four sections. The first section shares the sheet with the receipt; the
  // other three fill the three columns of the second.
  for (int sek : {2, 5, 7, 9}) line(sek, 1, sek);
  prh->PrintToPrinter();
  int pages = 0;
  const QString file = printed(pages);
  ASSERT_FALSE(file.isEmpty());
  EXPECT_EQ(pages, 2);
  const QString one = prhPrinterPdfText(file, 1), two = prhPrinterPdfText(file, 2);
  EXPECT_TRUE(one.contains(QStringLiteral("сек. 2")));
  EXPECT_FALSE(one.contains(QStringLiteral("сек. 5")));
  for (const char* s : {"сек. 5", "сек. 7", "сек. 9"}) EXPECT_TRUE(two.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(two.contains(QStringLiteral("Приходная накладная N 17     Дата")));
  // One footer for each section on this sheet, and none from the receipt.
  EXPECT_EQ(two.count(QStringLiteral("Отпустил")), 3);
}

// Both lines are negative, so the total is too; the title changes and the quantities lose their
// minus.
TEST_F(PrhPrinter, ANegativeTotalPrintsAsAReturnWithQuantitiesReversed) {
  line(1, -3, 0);
  line(2, -1, 0);
  prh->PrintToPrinter();
  int pages = 0;
  const QString file = printed(pages);
  ASSERT_FALSE(file.isEmpty());
  const QString one = prhPrinterPdfText(file, 1);
  EXPECT_TRUE(one.contains(QStringLiteral("Накладная на возврат N 17"))) << one.toStdString();
  EXPECT_FALSE(one.contains(QStringLiteral("Приходная накладная")));
  // Both the left and the middle group show 3 and its sum 30.00.
  EXPECT_EQ(one.count(QStringLiteral("30.00")), 2);
  EXPECT_FALSE(one.contains(QStringLiteral("-3 ")));
  EXPECT_TRUE(one.contains(QStringLiteral("Всего : ")));
}

// With both settings on, the button prints only once the header's F1 is set. The same click is
// repeated after setting it, so the single file at the end must come from the second click.
TEST_F(PrhPrinter, PrinterButtonRefusesAnUnpostedReceiptWhenAsked) {
  line(1, 2, 0);
  globals().StPrint3 = true;
  globals().StopPrint = true;
  prh->BitBtnPrinterClick();
  EXPECT_TRUE(printer::readPdfJournal(pdf.path()).empty());
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_TRUE(boxes.rec.journal.back().text.contains(QStringLiteral("Печать запрещена !")));
  prh->zp.setF1(true);
  prh->BitBtnPrinterClick();
  EXPECT_EQ(printer::readPdfJournal(pdf.path()).size(), 1u);
  globals().StPrint3 = false;
  globals().StopPrint = false;
}

TEST_F(PrhPrinter, PrinterButtonPrintsTheTextViewOrSaysThereIsNone) {
  line(1, 2, 0);
  // StPrint3 is off here, so the button sends the text made by Print, which has to be called
  // first.
  prh->BitBtnPrinterClick();  // no view made yet: told, nothing printed
  EXPECT_TRUE(printer::readPdfJournal(pdf.path()).empty());
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_EQ(boxes.rec.journal.back().caption, QStringLiteral("Ошибка !"));
  prh->Print();
  prh->BitBtnPrinterClick();
  int pages = 0;
  const QString file = printed(pages);
  ASSERT_FALSE(file.isEmpty());
  EXPECT_TRUE(prhPrinterPdfText(file, 1).contains(QStringLiteral("Приходная накладная N 17")));
}

// Uses the window's own receipt, not the fixture's. Its number is 5 where the fixture's is 17, so
// the printed heading shows which one went out.
TEST_F(PrhPrinter, TheWindowsPrinterButtonPrintsInThreeColumns) {
  globals().StPrint3 = true;
  TFormPrh w;
  w.Prh().zp.setN(5);
  Prihod_2 t;
  t.setNn(1013);
  t.setName(QStringLiteral("Вода"));
  t.setKol(1);
  t.setCz(10);
  w.Prh().StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  w.BitBtnPrinter->click();
  // Reset before the first ASSERT, which would leave the test early and keep the setting on for
  // later ones.
  globals().StPrint3 = false;
  int pages = 0;
  const QString file = printed(pages);
  ASSERT_FALSE(file.isEmpty());
  EXPECT_TRUE(prhPrinterPdfText(file, 1).contains(QStringLiteral("Приходная накладная N 5")));
}

}  // namespace lmw::test
