/*
 * Runs blanks whose scripts write text files, build workbooks, print files or make up a package,
 * and checks what came out: file bytes, a workbook read back in Python, or the jobs a recording
 * printer caught. A file or workbook opened by one script stays open for the next run, and the
 * text printing defaults also carry over. Tests that change this shared state therefore put it
 * back at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "BlankTestSupport.h"
#include "PrintTestSupport.h"
#include "common/office/OpenOfficeCalc.h"
#include "platform/PyCheck.h"
#include "platform/office/Handover.h"
#include "print/forms/BlankCommands.h"
#include "print/forms/BlankPackage.h"
#include "print/text/TextPrint.h"
#include "print/ui/BlankExcelWindow.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using test::BlankFixture;

// TearDown runs before the members are destroyed, so command objects are closed while the blank
// fixture and the launcher journal still exist. It also runs after a failed ASSERT, which keeps an
// open workbook or changed print defaults out of the next test.
class BlankCommands : public ::testing::Test {
 protected:
  void SetUp() override { print::installBlankExcel(); }
  void TearDown() override {
    BlankCloseCommandObjects();
    setBlankExcelFactory(nullptr);
    print::TextPrint().FormCreate();
  }
  BlankFixture fx;
  office::ScopedJournalLauncher shown;
};

TEST_F(BlankCommands, TheCommandTextFileTakesLinesBetweenOpenAndClose) {
  const QString file = fx.path("cmd.txt");
  // The first write comes before any file is open; it must be dropped without a caption and
  // without reaching the file opened after it.
  auto r = fx.run(QStringLiteral("x\r\nНАЧАЛО ТЕКСТ_В_ФАЙЛ(\"до\"); ОТКРЫТЬ_ФАЙЛ(\"%1\"); ТЕКСТ_В_ФАЙЛ(\"Строка\"); "
                                 "ТЕКСТ_В_ФАЙЛ(\"вторая \" + STR(2, 0, 0)); КОНЕЦ")
                      .arg(file));
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.captions.isEmpty()) << r.captions.join('|').toStdString();
  // The file stays open across runs until a blank closes it.
  r = fx.run(QStringLiteral("x\r\nНАЧАЛО ТЕКСТ_В_ФАЙЛ(\"потом\"); ЗАКРЫТЬ_ФАЙЛ; ТЕКСТ_В_ФАЙЛ(\"после\"); КОНЕЦ"));
  EXPECT_TRUE(r.captions.isEmpty()) << r.captions.join('|').toStdString();
  // Three lines from two runs: "до" came before the open and "после" after the close, so neither
  // is here. Each write ends its own line with CR LF, and the text is in Windows-1251.
  EXPECT_EQ(test::readFile(file), cp::toCp1251(QStringLiteral("Строка\r\nвторая 2\r\nпотом\r\n")));
}

TEST_F(BlankCommands, AnExcelBlankBuildsTheWorkbookTheOperatorGets) {
  auto r = fx.run(QStringLiteral(
      "x\r\nНАЧАЛО\r\n"
      "EX_ТЕКСТ_В_ЯЧЕЙКУ(1, 1, \"раньше\", 0, 0);\r\n"  // nothing open yet: nothing happens
      "ОТКРЫТЬ_EXCEL(0);\r\n"
      "EX_ТЕКСТ_В_ЯЧЕЙКУ(1, 1, \"Накладная\", 14, 1);\r\n"
      "EX_ТЕКСТ_В_ЯЧЕЙКУ(2, 2, \"Итого\", 0, 0);\r\n"
      "EX_КОЛОНКА_ШИРИНА(2, 20.5);\r\n"
      "EX_ЯЧЕЙКА_ТЕНЬ(2, 2);\r\n"
      "EX_ТАБЛИЦА(2, 1, 3, 2);\r\n"
      "EX_СТРАНИЦА_КОНЕЦ(3);\r\n"
      "EX_КОЛОНТИТУЛ(1, 2, 3);\r\n"
      "ПОКАЗАТЬ_EXCEL;\r\n"
      "КОНЕЦ"));
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.captions.isEmpty()) << r.captions.join('|').toStdString();
  // The script has ended without a close command, so a non-null result shows that the workbook
  // outlives the run that opened it.
  BlankExcel* first = BlankExcelOpen();
  ASSERT_NE(first, nullptr);
  // A later blank goes on with the same workbook; a second open changes nothing.
  r = fx.run(QStringLiteral("x\r\nНАЧАЛО ОТКРЫТЬ_EXCEL(0); EX_ЯЧЕЙКА_ФОРМАТ(2, 2, 9, 1); ЗАКРЫТЬ_EXCEL; "
                            "ЗАКРЫТЬ_EXCEL; КОНЕЦ"));
  EXPECT_TRUE(r.captions.isEmpty()) << r.captions.join('|').toStdString();
  EXPECT_EQ(BlankExcelOpen(), nullptr);
  // One show and two close commands ran over the two blanks, yet the document is handed over once.
  ASSERT_EQ(shown.journal.opened.size(), 1);
  // The saved file is read by openpyxl, so the checks see what was really stored and not the state
  // of the window. The helper b returns, for one cell, whether its left, top, right and bottom
  // borders are set.
  const auto j = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
c = ws.cell
b = lambda r, col: [getattr(c(r, col).border, s).style is not None for s in ('left', 'top', 'right', 'bottom')]
print(json.dumps({
 'a1': c(1, 1).value, 'a1bold': c(1, 1).font.b, 'a1size': c(1, 1).font.sz,
 'b2': c(2, 2).value, 'b2bold': c(2, 2).font.b, 'b2size': c(2, 2).font.sz, 'fill': c(2, 2).fill.fgColor.rgb,
 'wB': ws.column_dimensions['B'].width, 'breaks': [x.id for x in ws.row_breaks.brk],
 'gridA2': b(2, 1), 'gridB3': b(3, 2), 'gridC3': b(3, 3)}))
)"),
                                      {shown.journal.opened[0]});
  const auto o = j.object();
  EXPECT_EQ(o["a1"].toString(), QStringLiteral("Накладная"));
  EXPECT_TRUE(o["a1bold"].toBool());
  EXPECT_DOUBLE_EQ(o["a1size"].toDouble(), 14);
  EXPECT_EQ(o["b2"].toString(), QStringLiteral("Итого"));
  EXPECT_TRUE(o["b2bold"].toBool());
  // The first blank passed 0, 0 for this cell; size 9 and bold come from the second blank.
  // Together with the text "Итого" from the first, this proves both worked on one workbook.
  EXPECT_DOUBLE_EQ(o["b2size"].toDouble(), 9);
  EXPECT_EQ(o["fill"].toString(), "FFC0C0C0");
  // 20.5 / 0.254 is 80.709, and the nearest seventh is 565 / 7 = 80.714. The difference of about
  // 0.006 is why the tolerance is 0.01.
  EXPECT_NEAR(o["wB"].toDouble(), 80 + 5.0 / 7, 0.01);  // the window takes widths in 0.254 units
  // The script names row 3, while the file stores the row the break follows: 2 means that row 3
  // starts the new page.
  EXPECT_EQ(o["breaks"].toArray(), QJsonArray({2}));
  // The table was drawn from row 2, column 1 to row 3, column 2. A2 and B3 are its opposite
  // corners and must have all four borders; C3 lies just outside and must have none.
  EXPECT_EQ(o["gridA2"].toArray(), QJsonArray({true, true, true, true}));
  EXPECT_EQ(o["gridB3"].toArray(), QJsonArray({true, true, true, true}));
  EXPECT_EQ(o["gridC3"].toArray(), QJsonArray({false, false, false, false}));
}

// The width 3.5 becomes 3500 hundredths of a millimetre, that is 35 mm.
TEST_F(BlankCommands, ACalcColumnWidthIsTheValueTimesAThousandHundredthsOfAMillimetre) {
  const auto r = fx.run(QStringLiteral(
      "x\r\nНАЧАЛО ОТКРЫТЬ_CALC; CALC_ТЕКСТ_В_ЯЧЕЙКУ(1, 2, \"Цена\", 12); CALC_КОЛОНКА_ШИРИНА(2, 3.5); "
      "CALC_ЯЧЕЙКА_ТЕНЬ(1, 1); CALC_СТРАНИЦА_КОНЕЦ(2); ЗАКРЫТЬ_CALC; КОНЕЦ"));
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.captions.isEmpty()) << r.captions.join('|').toStdString();
  EXPECT_EQ(BlankCalcOpen(), nullptr);
  ASSERT_EQ(shown.journal.opened.size(), 1);
  // ODF can store neighbouring equal columns as one element with a repeat count. The script
  // unrolls the counts so that index 1 really is the second column, and caps each at 10 because
  // the last run may cover the rest of the sheet.
  const auto j = test::runOdfPythonJson(QStringLiteral(R"(
t = doc.spreadsheet.getElementsByType(table.Table)[0]
widths = []
for col in t.getElementsByType(table.TableColumn):
    n = int(col.getAttribute('numbercolumnsrepeated') or 1)
    w = props.get(col.getAttribute('stylename'), {}).get('column-width')
    widths += [w] * min(n, 10)
cells = []
for row in t.getElementsByType(table.TableRow)[:1]:
    for cell in row.getElementsByType(table.TableCell)[:2]:
        cells.append(teletype.extractText(cell))
print(json.dumps({'widths': widths[:2], 'cells': cells}))
)"),
                                          {shown.journal.opened[0]});
  const auto o = j.object();
  const QString w = o["widths"].toArray().at(1).toString();
  // The same length may be written in different units and precision, so three spellings are
  // accepted.
  EXPECT_TRUE(w == "35mm" || w == "3.5cm" || w == "35.00mm") << w.toStdString();
  EXPECT_EQ(o["cells"].toArray().at(1).toString(), QStringLiteral("Цена"));
}

TEST(BlankPackage, EveryListedBlankRunsIntoItsOwnFileAndTheLogEqualsItsGoldenFile) {
  BlankFixture fx;
  QDir().mkpath(fx.path("set"));
  // Text ahead of НАЧАЛО is what the blank prints. This blank sets nothing, so its log line shows
  // the defaults it started with, P and 10.
  fx.write("set/one.txt", cp::toCp1251(QStringLiteral("Первый бланк\r\nНАЧАЛО КОНЕЦ")));
  fx.write("set/two.txt", cp::toCp1251(QStringLiteral("Второй #X\r\nНАЧАЛО X = РАЗМЕР_ШРИФТА(12) + "
                                                      "БУМАГА_ОРИЕНТ(1); КОНЕЦ")));
  // The list mixes two real blanks with a missing file, an empty line and names padded with
  // spaces. Two results are expected, so padding must be trimmed and the other lines skipped.
  const QString pack = fx.write("set/docs.pd", cp::toCp1251(QStringLiteral("one.txt\r\n  нет.txt\r\n\r\n two.txt \r\n")));
  print::TextPrint().FormCreate();
  int32_t status = -1;
  const auto files = RunBlankPackage(pack, fx.path("pack.log"), status);
  // A copy, not a reference: the next line resets the shared defaults, and the size the last blank
  // left is checked further down.
  const print::TFormPrint after = print::TextPrint();
  print::TextPrint().FormCreate();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(files[0].second.Orient, QStringLiteral("P"));
  EXPECT_EQ(files[1].second.Orient, QStringLiteral("L"));
  EXPECT_EQ(files[1].second.Size, 12);
  EXPECT_EQ(after.DefSize, 12);
  QString log = cp::fromCp1251(test::readFile(fx.path("pack.log")));
  // The temporary folder differs from run to run, so its paths become fixed marks before the text
  // is compared with the golden file.
  log.replace(files[0].first, "<OUT1>").replace(files[1].first, "<OUT2>").replace(fx.path("set"), "<SET>");
  if (qEnvironmentVariableIsSet("LMW_WRITE_GOLDEN"))
    test::writeFile(qEnvironmentVariable("LMW_WRITE_GOLDEN"), log.replace("\r\n", "\n").toUtf8());
  EXPECT_EQ(log, QString::fromUtf8(test::readFile(test::fixturePath("print/fixtures/package.log.golden")))
                     .replace("\n", "\r\n"));
  for (const auto& f : files) EXPECT_TRUE(f.first.startsWith(fx.dir.path()));
  // The log by its rules: the title and an empty line, a line per blank run
  // (its path, its output, the orientation and size it left: the second
  // blank turned the paper and set 12), then each output after an empty
  // line, line by line; the missing blank and the empty line are passed over.
  QStringList want{QStringLiteral("Печать пакета документов."), QString(),
                   QStringLiteral("<SET>/one.txt -> <OUT1> P 10"), QStringLiteral("<SET>/two.txt -> <OUT2> L 12")};
  for (const auto& f : files) {
    want << QString();
    QStringList out = cp::fromCp1251(test::readFile(f.first)).split(QStringLiteral("\r\n"));
    // Splitting a text that ends in CR LF leaves an empty last element; it is not a line of the
    // output, so the log has none for it.
    if (out.last().isEmpty()) out.removeLast();
    want << out;
  }
  EXPECT_EQ(log.split(QStringLiteral("\r\n")).join(QLatin1Char('\n')).toStdString(),
            (want.join(QLatin1Char('\n')) + QLatin1Char('\n')).toStdString());
  EXPECT_TRUE(want.contains(QStringLiteral("Первый бланк")));
}

// An empty package still gets a log with its title, whereas a package file that does not exist
// leaves no log at all.
TEST(BlankPackage, AnEmptyPackageLogsTwoLinesAndAMissingOneNothing) {
  BlankFixture fx;
  const QString pack = fx.write("empty.pd", "");
  // 7 is a marker value. Neither call below runs a blank, so both must leave it unchanged, while
  // the package with real blanks above sets its status to 0.
  int32_t status = 7;
  EXPECT_TRUE(RunBlankPackage(pack, fx.path("e.log"), status).empty());
  EXPECT_EQ(test::readFile(fx.path("e.log")), cp::toCp1251(QStringLiteral("Печать пакета документов.\r\n\r\n")));
  EXPECT_TRUE(RunBlankPackage(fx.path("none.pd"), fx.path("n.log"), status).empty());
  EXPECT_FALSE(QFile::exists(fx.path("n.log")));
  EXPECT_EQ(status, 7);
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

TEST(BlankPrintFile, AFileGoesToTheNamedPrinterInItsSizeAndOrientation) {
  BlankFixture fx;
  test::RecordingPrinters rec;
  // The printer keeps a pointer to this local object, so the backend has to be removed before the
  // test returns. The refresh goes with each change of backend.
  printer::currentPrinter().installBackend(&rec);
  printer::currentPrinter().refresh();
  const QString before = printer::currentPrinter().printerName();
  const QString file = fx.write("doc.txt", cp::toCp1251(QStringLiteral("Строка печати\r\n")));
  // The last argument, 1, asks for landscape, which the recorded job confirms below.
  const auto r = fx.run(QStringLiteral("x\r\nНАЧАЛО ПЕЧАТЬ_ФАЙЛА(\"%1\", \"Rec\", 12, 1); КОНЕЦ").arg(file));
  EXPECT_TRUE(r.captions.isEmpty()) << r.captions.join('|').toStdString();
  ASSERT_EQ(rec.port->jobs.size(), 1u);
  EXPECT_EQ(rec.port->jobs[0].settings.orientation, printer::Orientation::Landscape);
  EXPECT_EQ(rec.port->jobs[0].settings.title, QStringLiteral("Лисмар : дополнительная печать."));
  EXPECT_EQ(printer::currentPrinter().printerName(), before);  // the chosen printer comes back
  printer::currentPrinter().removeBackend(&rec);
  printer::currentPrinter().refresh();
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// Package printing goes to the current printer, so the recording one is selected first. The
// defaults are reset as well, otherwise a landscape setting left by an earlier test would turn the
// first blank.
TEST(BlankPackage, AChosenPackagePrintsEveryOutputInItsOwnOrientation) {
  BlankFixture fx;
  test::RecordingPrinters rec;
  printer::currentPrinter().installBackend(&rec);
  printer::currentPrinter().refresh();
  ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("Rec")));
  print::TextPrint().FormCreate();
  fx.write("a.txt", cp::toCp1251(QStringLiteral("Первый\r\nНАЧАЛО КОНЕЦ")));
  fx.write("b.txt", cp::toCp1251(QStringLiteral("Второй #X\r\nНАЧАЛО X = БУМАГА_ОРИЕНТ(1); КОНЕЦ")));
  const QString pack = fx.write("set.pd", "a.txt\r\nb.txt\r\n");
  Naklad_1 h;
  // The package runs inside an open document. PrintDocBlank ends that document itself, so the test
  // has no End call of its own.
  BlankBeginNkl(h, nullptr);
  EXPECT_EQ(PrintDocBlank(pack, fx.path("out.txt"), false), BlankPrinted::Printed);
  EXPECT_EQ(BlankContext().BlankDocKind, kBlankNone);  // the document is ended
  ASSERT_EQ(rec.port->jobs.size(), 2u);
  // The second blank turns the paper after the first has run. Portrait here proves that each job
  // uses the orientation its own blank left, not the final default, which is landscape.
  EXPECT_EQ(rec.port->jobs[0].settings.orientation, printer::Orientation::Portrait);
  EXPECT_EQ(rec.port->jobs[1].settings.orientation, printer::Orientation::Landscape);
  // The defaults stay as the last blank left them, as after a single blank.
  EXPECT_EQ(print::TextPrint().DefOrient, printer::Orientation::Landscape);
  EXPECT_TRUE(QFile::exists(fx.path("package.log")));
  printer::currentPrinter().removeBackend(&rec);
  printer::currentPrinter().refresh();
  // Without this reset the landscape default checked above would carry over into later tests.
  print::TextPrint().FormCreate();
}

}  // namespace
}  // namespace lmw
