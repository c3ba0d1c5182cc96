// Labels: barcode labels on label paper read back by a scanner, the bars of
// the price tag with a barcode, report labels of every symbology, notes on
// A4 and the layout editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/ini/IniFile.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/report/Report.h"
#include "print/PrintTestSupport.h"
#include "print/graphic/MyPrinter.h"
#include "print/tags/Labels.h"
#include "print/tags/TagDraw.h"
#include "print/tags/UserTags.h"
#include "common/ui/grids/StGGrid.h"
#include "print/tags/ui/LabelWindows.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "print/TagTestSupport.h"

using namespace lmw;
using namespace lmw::print;
using printer::currentPrinter;

namespace {

class Labels : public test::TagPrintFixture {
 protected:
  // Takes the last entry of the print journal, so its answer moves on with each further job. An
  // empty journal gives an empty string.
  QString lastFile() {
    const auto j = printer::readPdfJournal(pdf.path());
    return j.empty() ? QString() : j.back().value("file").toString();
  }
  // What the scanner reads on a page of a PDF.
  QStringList scan(const QString& file, int page) {
    const QString base = QDir(pdf.path()).filePath(QStringLiteral("scan"));
    // With -singlefile pdftoppm adds no page number to the name, so the picture is base + ".png"
    // and the next scan overwrites it. Equal -f and -l limit the run to one page, counted from 1.
    test::tool("pdftoppm", {"-r", "300", "-png", "-singlefile", "-f", QString::number(page), "-l", QString::number(page), file, base});
    const QString out = test::tool("zbarimg", {"-q", "--nodbus", base + ".png"});
    // zbarimg writes one "TYPE:data" line per code. Skipping empty parts drops the piece after the
    // last line end, so a page without a readable code gives an empty list.
    QStringList codes = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return codes;
  }
};

// The code goes into both Prim and BarCode, and qty into MaxSale, which the label counts use as
// the number of labels when the typed count is 0 or not a number.
TListCenElem label(const QString& name, const QString& ean, double qty) {
  TListCen r;
  r.setName(name);
  r.setPrim(ean);
  r.setBarCode(ean);
  r.setMaxSale(qty);
  r.setCen(12.5);
  return TListCenElem::CreateNew(r);
}

}  // namespace

TEST_F(Labels, BarcodeLabelsPrintOneAPageOnTheLabelPaperAndScan) {
  // Six goods: EAN-13, EAN-8 and goods with no code a label can carry.
  const std::vector<TListCenElem> items = {label("Молоко", "4600682000013", 2), label("Хлеб", " 96385074 ", 5),
                                           label("Соль", "", 1),                 label("Сыр", "5901234123457", 1),
                                           label("Чай", "4600A820", 1),
                                           label("Кофе", "12345", 1)};
  EXPECT_EQ(LabelItemsInfo(items), QStringLiteral("Товарных позиций - 6"));
  // With "0" the goods' own quantities add up: 2 + 5 + 1 = 8. The three goods without a usable
  // code would bring 3 more and are left out.
  EXPECT_EQ(LabelCountInfo(items, "0"), QStringLiteral("Этикеток - 8"));  // the EAN-8 goods count
  // A typed count replaces the quantities: 3 goods with a code × 4 = 12. Text that is no number
  // acts like "0" and gives 8 again.
  EXPECT_EQ(LabelCountInfo(items, "4"), QStringLiteral("Этикеток - 12"));
  EXPECT_EQ(LabelCountInfo(items, "abc"), QStringLiteral("Этикеток - 8"));
  // Length alone makes no code: "4600A820" has eight characters but a letter among them, and
  // "12345" is all digits but too short.
  EXPECT_EQ(LabelsWithoutBarcode(items), (QStringList{"Соль", "Чай", "Кофе"}));
  // The count "1" overrides the quantities 2, 5 and 1, so the three goods with a code make three
  // pages, in list order.
  ASSERT_TRUE(PrintBarcodeLabels(items, 0, 0, "1", currentPrinter()));
  const auto j = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0].value("title").toString(), QStringLiteral("Печать этикеток."));
  EXPECT_EQ(j[0].value("pages").toInt(), 3);  // no empty page after the last label
  const QString info = test::tool("pdfinfo", {lastFile()});
  const auto m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(info);
  ASSERT_TRUE(m.hasMatch()) << info.toStdString();
  // pdfinfo reports points, 72 to the inch: 85 is about 30 mm and 60 about 21 mm. Rounding absorbs
  // the fractions left by the conversion.
  EXPECT_EQ(qRound(m.captured(1).toDouble()), 85);
  EXPECT_EQ(qRound(m.captured(2).toDouble()), 60);
  // Each label's code read back by the scanner.
  EXPECT_EQ(scan(lastFile(), 1), QStringList{"EAN-13:4600682000013"});
  EXPECT_EQ(scan(lastFile(), 2), QStringList{"EAN-8:96385074"});
  EXPECT_EQ(scan(lastFile(), 3), QStringList{"EAN-13:5901234123457"});
  // The label paper held for the job only.
  EXPECT_EQ(currentPrinter().settings.paper, printer::Paper::a4());
  // The price and size templates also scan, EAN-8 too.
  for (int templ : {1, 2}) {
    // lastFile() follows the newest job, so each turn scans its own print and not the one made
    // with the other template.
    ASSERT_TRUE(PrintBarcodeLabels({items[0], items[1]}, 1, templ, "1", currentPrinter()));
    EXPECT_EQ(scan(lastFile(), 1), QStringList{"EAN-13:4600682000013"}) << templ;
    EXPECT_EQ(scan(lastFile(), 2), QStringList{"EAN-8:96385074"}) << templ;
  }
}

TEST_F(Labels, TheBarcodeLayoutScansOnThePrintedPage) {
  TagDrawer d;
  d.CodePT = 75;
  // The drawer works in pixels per inch, so it takes the resolution of the canvas it draws on;
  // with another value the bars would come out at the wrong size.
  d.PixPerInX = d.PixPerInY = static_cast<int>(currentPrinter().ppiX());
  printer::Printer& p = currentPrinter();
  ASSERT_TRUE(p.beginDoc());
  d.DrawTag(p.canvas(), label("Товар", " 4600682000013 ", 1), 0, 0);
  d.DrawTag(p.canvas(), label("Товар", "96385074", 1), 1, 1);
  ASSERT_TRUE(p.endDoc());
  QStringList codes = scan(lastFile(), 1);
  // Both labels stand on one page and the reader's order is not fixed, hence the sort. "EAN-13"
  // comes before "EAN-8" because '1' sorts before '8'.
  codes.sort();
  EXPECT_EQ(codes, (QStringList{"EAN-13:4600682000013", "EAN-8:96385074"}));
}

TEST_F(Labels, ReportLabelsScanForEverySymbology) {
  // data goes into the label, read is the whole answer expected from the reader, symbology name
  // included. The EAN-128 types come back as CODE-128. In "Ab12" the small b is coded as the pair
  // +B, which gives A+B12. The last row has no data, and its label carries 0000.
  struct Case {
    const char* type;
    QString data, read;
  } cases[] = {// Code 39 without the optional check character, read as the goods code;
               // the extended set reads back in raw pairs.
               {"Code39", "ABC123", "CODE-39:ABC123"},       {"Code39Extended", "Ab12", "CODE-39:A+B12"},
               {"Code39", "4600682000013", "CODE-39:4600682000013"},
               {"Code128A", "ABC123", "CODE-128:ABC123"},    {"Code128B", "Ab-12", "CODE-128:Ab-12"},
               {"Code128C", "12345678", "CODE-128:12345678"}, {"Code93", "ABC123", "CODE-93:ABC123"},
               {"Code93Extended", "AB12", "CODE-93:AB12"},   {"CodeEAN128A", "ABC123", "CODE-128:ABC123"},
               {"CodeEAN128B", "Ab12", "CODE-128:Ab12"},     {"CodeEAN128C", "12345678", "CODE-128:12345678"},
               {"Code128B", "", "CODE-128:0000"}};
  for (const Case& k : cases) {
    auto rep = MakeSticReport({label("Товар", k.data, 1)}, QString::fromLatin1(k.type), "1");
    ASSERT_TRUE(rep->prepare()) << rep->lastError().toStdString();
    // The same file is written again for each case, so the scan has to follow the export within
    // the same turn.
    const QString file = QDir(pdf.path()).filePath("stic.pdf");
    ASSERT_TRUE(rep->exportTo(report::ExportFormat::Pdf, file));
    EXPECT_EQ(scan(file, 1), QStringList{k.read}) << k.type;
  }
  // Two goods with a quantity of 1 make two pages. The third argument is the zoom as text, which
  // arrives in the report's BarCode1 object as 0.5.
  auto two = MakeSticReport({label("А", "1", 1), label("Б", "2", 1)}, "Code128B", "0.5");
  ASSERT_TRUE(two->prepare());
  EXPECT_EQ(two->pageCount(), 2);
  EXPECT_DOUBLE_EQ(two->find("BarCode1")->zoom, 0.5);
  const QString file = QDir(pdf.path()).filePath("info.pdf");
  ASSERT_TRUE(two->exportTo(report::ExportFormat::Pdf, file));
  const auto m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(test::tool("pdfinfo", {file}));
  ASSERT_TRUE(m.hasMatch());
  // In points, 60 / 25.4 × 72 = 170.08 and 40 / 25.4 × 72 = 113.39, rounded to 170 and 113.
  EXPECT_EQ(qRound(m.captured(1).toDouble()), 170);  // 60 × 40 mm
  EXPECT_EQ(qRound(m.captured(2).toDouble()), 113);
}

TEST_F(Labels, NotesGridFallsBackAndFillsTheA4Page) {
  PrimGrid g;
  g.PixPerInX = g.PixPerInY = 600;
  // The area is given in pixels: 8 × 10.5 inches at 600 per inch, or 203.2 × 266.7 mm. CountX is
  // not the plain quotient, as 203.2 / 50 is 4.06 and 3 is expected.
  g.SetCountXY("50", "80", "9", "14", 8 * 600, 10.5 * 600);
  EXPECT_EQ(g.CountX, 3);
  EXPECT_EQ(g.CountY, 3);
  // Empty text, zero and letters are all refused as sizes, which leaves 50, 80 and 9, the same
  // values the call above used.
  g.SetCountXY("", "0", "x", "y", 8 * 600, 10.5 * 600);
  EXPECT_EQ(g.SizeXmm, 50);
  EXPECT_EQ(g.SizeYmm, 80);
  EXPECT_EQ(g.FnS, 9);
}

TEST_F(Labels, NotesWindowPrintsTheListAndKeepsItsSettings) {
  {
    // The inner block ends the life of the file object before the window opens and reads the same
    // list.
    TypedFile<TListCen> f(fileTable().lcen);
    f.rewrite();
    for (int i = 0; i < 3; ++i) {
      TListCen r;
      r.setName(QStringLiteral("Изделие %1").arg(i));
      r.setPrim(QStringLiteral("Примечание %1").arg(i));
      r.setNN(10 + i);
      f.append(r);
    }
  }
  {
    TFormPrintPrim w;
    // The window lives on the stack. With delete-on-close left on, close() would lead to a second
    // destruction of the same object.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.StGListCen->Count(), 3);
    EXPECT_EQ(w.EdSX->text(), QStringLiteral("40"));
    ASSERT_TRUE(w.DrawItAllToPrint());
    const QString text = test::tool("pdftotext", {lastFile(), "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("Примечание 2"))) << text.toStdString();
    // The second entry of the box switches to the layout that prints "Код"; both prints are
    // separate jobs, which is why the journal holds two entries below.
    w.ComBoxVid->setCurrentIndex(1);
    ASSERT_TRUE(w.DrawItAllToPrint());
    EXPECT_TRUE(test::tool("pdftotext", {lastFile(), "-"}).contains(QStringLiteral("Код")));
    w.EdSX->setText("60");
    // Closing stores the settings. The size 60 and the box index 1 are looked for in a second
    // window, built after the first one is gone.
    w.close();
  }
  const auto j = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0].value("title").toString(), QStringLiteral("Лисмар : печать примечаний/этикеток."));
  TFormPrintPrim again;
  again.setAttribute(Qt::WA_DeleteOnClose, false);
  again.show();
  QApplication::processEvents();
  EXPECT_EQ(again.EdSX->text(), QStringLiteral("60"));
  EXPECT_EQ(again.ComBoxVid->currentIndex(), 1);
}

TEST_F(Labels, ReportLabelWindowListsAndAnEmptyListCloses) {
  // No list has been written yet, so showing the window brings one message and the window closes
  // by itself while the events are processed.
  TFormPrintStic empty;
  empty.setAttribute(Qt::WA_DeleteOnClose, false);
  empty.show();
  QApplication::processEvents();
  ASSERT_EQ(msg.rec.journal.size(), 1);
  EXPECT_EQ(msg.rec.journal[0].text, QStringLiteral("Список для печати этикеток пустой !"));
  EXPECT_FALSE(empty.isVisible());
  {
    TypedFile<TListCen> f(fileTable().lcen);
    f.rewrite();
    TListCen r;
    r.setName("Товар");
    r.setBarCode("4600682000013");
    f.append(r);
  }
  TFormPrintStic w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.StGListCen->Count(), 1);
  EXPECT_EQ(w.ComBoxType->currentText(), QStringLiteral("CodeEAN128B"));
  ASSERT_TRUE(w.Prepare());
  EXPECT_EQ(w.FRRep02->pageCount(), 1);
}

TEST_F(Labels, TheEditorSavesTheNewLayoutWithItsKeys) {
  TFormVDCen w;
  w.Dir = store.base() + "/FormCen";
  // An empty name makes LoadOfFile() create a layout under the default name, with a tag size of 40
  // × 50.
  w.ComBoxName->setCurrentText(QString());
  w.LoadOfFile();
  const QString file = w.Dir + QStringLiteral("/Новый ценник.fc");
  ASSERT_TRUE(QFile::exists(file));
  w.CBoxVideo->setChecked(true);
  w.ComBoxAlignF->setCurrentIndex(2);
  ASSERT_TRUE(w.SaveInFile());
  ini::IniFile ini(file);
  EXPECT_EQ(ini.readInteger("Global", "CenSizeX", 0), 40);
  EXPECT_EQ(ini.readInteger("Global", "CenSizeY", 0), 50);
  for (const char* k : {"Video", "SizeX", "SizeY", "Left", "Top", "SizeF", "StyleF", "AlignF", "WrapF", "ColorF"})
    EXPECT_TRUE(ini.valueExists("1", k)) << k;
  EXPECT_EQ(ini.readInteger("1", "AlignF", 0), 2);
  w.VideoPrev();
  EXPECT_FALSE(w.Image->pixmap().isNull());
  // One bad field stops the whole save: "x" in the top position also keeps the valid new width 70
  // out of the file. The reload is needed because ini still holds what it read earlier.
  w.EdTop->setText("x");
  w.EdCenSizeX->setText("70");
  EXPECT_FALSE(w.SaveInFile());
  ini.reload();
  EXPECT_EQ(ini.readInteger("Global", "CenSizeX", 0), 40);
  // The name would lead out of the FormCen folder into its parent, so TestFile() must refuse it
  // and nothing may appear there.
  w.ComBoxName->setCurrentText("../вне");
  EXPECT_FALSE(w.TestFile());
  EXPECT_FALSE(QFile::exists(store.base() + "/вне.fc"));
}

TEST_F(Labels, AListThatCannotBeReadIsNotEmptiedForTheOthers) {
  // Something that is no record file stands at the list's name.
  QFile::remove(fileTable().lcen.path);
  // A folder takes the place of the list file. The file put inside shows afterwards whether the
  // window cleared or replaced what it could not read.
  ASSERT_TRUE(QDir().mkpath(fileTable().lcen.path));
  QFile keep(fileTable().lcen.path + "/keep");
  ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
  keep.close();
  TFormPrintStic w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.show();
  QApplication::processEvents();
  ASSERT_EQ(msg.rec.journal.size(), 1);
  EXPECT_EQ(msg.rec.journal[0].text, QStringLiteral("Список для печати этикеток пустой !"));
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(QFile::exists(fileTable().lcen.path + "/keep"));
}

TEST_F(Labels, BarcodeLabelWindowCountsAndPrints) {
  TFormPrintBarCode w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  // The third goods has no code: it counts as a position but adds no labels, so 2 + 3 = 5. Its
  // name ends in blanks and underscores, which the closing message leaves off.
  w.ListCen = {label("Молоко", "4600682000013", 2), label("Хлеб", "5901234123457", 3), label("Соль  __", "", 2)};
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.LabInfo1->text(), QStringLiteral("Товарных позиций - 3"));
  EXPECT_EQ(w.LabInfo2->text(), QStringLiteral("Этикеток - 5"));
  // The typed count applies to the two goods with a code: 2 × 4 = 8.
  w.EdCount->setText("4");
  EXPECT_EQ(w.LabInfo2->text(), QStringLiteral("Этикеток - 8"));
  w.EdCount->setText("abc");  // not a number: the counts stay
  EXPECT_EQ(w.LabInfo2->text(), QStringLiteral("Этикеток - 8"));
  w.ComBoxSize->setCurrentIndex(3);
  ASSERT_TRUE(w.PrintLabels());
  const auto j = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0].value("pages").toInt(), 5);  // the quantities, "abc" counting as 0
  // Page 5 is the last one: pages 1 and 2 belong to the first goods, 3 to 5 to the second.
  EXPECT_EQ(scan(lastFile(), 5), QStringList{"EAN-13:5901234123457"});
  // The goods that got no label are named.
  ASSERT_FALSE(msg.rec.journal.empty());
  EXPECT_EQ(msg.rec.journal.back().text,
            QStringLiteral("Без штрих-кода EAN-13 или EAN-8, этикетки не напечатаны:\r\nСоль"));
}

TEST_F(Labels, PrintedTagsCarryTheirTextsInThePdf) {
  // In the third row the discount follows from the old price 2500 set below: (2500 − 1990) / 2500
  // = 20.4 %, shown as 20. In the fourth, 10 pieces at 4.50 make 45.00.
  struct Case {
    int code;
    double price;
    QStringList texts;
  } cases[] = {{24, 1234.5, {"1234-50"}},
               {47, 100, {"100", "80", "75"}},
               {74, 1990, {"500 р.", "Скидка - 20%", "990 р."}},
               {56, 5, {"10 шт. Х 4.50 руб.", "45.00 руб."}}};
  printer::Printer& p = currentPrinter();
  ASSERT_TRUE(p.beginDoc());
  for (size_t i = 0; i < std::size(cases); ++i) {
    // beginDoc() already opens the first page, so a new one is started from the second case on.
    // Case i then stands on page i + 1, which the reading loop relies on.
    if (i > 0) p.newPage();
    TagDrawer d;
    d.CodePT = cases[i].code;
    d.PixPerInX = d.PixPerInY = static_cast<int>(p.ppiX());
    TListCenElem e = label("Товар", "", 1);
    e.RecL.setCen(cases[i].price);
    e.RecL.setMip(10);
    e.RecL.setZCen(4.5);
    e.RecL.setACen2(7, 2500);
    d.DrawTag(p.canvas(), e, 0, 0);
  }
  ASSERT_TRUE(p.endDoc());
  // Drawing must leave the program-wide decimal separator as a point, even after a layout that
  // writes 1234-50.
  EXPECT_EQ(globals().DecimalSeparator, QLatin1Char('.'));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const QString page = QString::number(i + 1);
    // Non-breaking spaces in the extracted text are turned into plain ones, or the expected texts
    // with ordinary blanks would not match.
    const QString text = test::tool("pdftotext", {"-layout", "-f", page, "-l", page, lastFile(), "-"}).replace(QChar(0x00A0), QLatin1Char(' '));
    for (const QString& t : cases[i].texts) EXPECT_TRUE(text.contains(t)) << cases[i].code << " " << t.toStdString() << "\n" << text.toStdString();
  }
}
