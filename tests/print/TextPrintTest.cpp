/*
 * Prints short texts, print forms and stored invoice views through TextPrint and checks the result
 * from outside. The PDF printer's journal gives title, pages, orientation and duplex, the
 * pdftotext, pdffonts and pdfinfo tools read the PDF itself, and recording printers give the
 * single draw calls. The globals choose the way of printing and must be set before PrintFile; the
 * current printer is one shared object, which the fixture points at a temporary folder. A test
 * with its own backend installs it, refreshes, picks the printer by name, and removes it at the
 * end, because the backend lives on that test's stack.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "PrintTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "BlankTestSupport.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/DocProcs.h"
#include "platform/fs/IoError.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/printer/RecordingCanvas.h"
#include "print/PrintBlank.h"
#include "print/text/PrinterSettings.h"
#include "print/text/TextPrint.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using printer::currentPrinter;

using test::tool;

// The PDF printer in a folder of the test, the text printing's defaults
// from the settings.
class TextPrintTest : public ::testing::Test {
 protected:
  // The job settings are replaced by fresh ones because the printer is shared: an orientation or
  // duplex left by an earlier test would otherwise show up in this one's journal. FormCreate comes
  // last and takes the text printing's defaults from the globals.
  void SetUp() override {
    currentPrinter().setPdfFolder(pdf.path());
    currentPrinter().refresh();
    ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("PDF")));
    currentPrinter().settings = printer::JobSettings{};
    print::TextPrint().FormCreate();
  }
  // Runs before the fixture's members are destroyed, so the printer lets go of the folder while
  // the folder still exists.
  void TearDown() override {
    currentPrinter().setPdfFolder({});
    print::TextPrint().FormCreate();
  }
  // Writes the lines in code page 1251, each one ended by CR LF, the last included. The path is
  // the same on every call, so a second call in a test replaces the first text; print it before
  // asking for another.
  QString file(const QStringList& lines) {
    const QString path = QDir(dir.path()).filePath(QStringLiteral("print.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(cp::toCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return path;
  }
  // Read from the disk again at each call, one entry for each job, so its size tells how many jobs
  // a test has printed so far.
  std::vector<QJsonObject> journal() const { return printer::readPdfJournal(pdf.path()); }
  // Needs at least one printed job: back() of an empty journal is undefined. Check PrintFile's
  // result or the journal's size before calling it.
  QString lastPdf() const { return journal().back().value(QStringLiteral("file")).toString(); }

  ScopedGlobals saved;
  // Takes the place of the user at message boxes: answers are queued in advance, and the boxes
  // shown are kept in a journal to be compared.
  ScopedRecordingPresenter box;
  QTemporaryDir dir, pdf;
};

TEST_F(TextPrintTest, TheStandardWayPrintsTheLinesInOrderInAFixedPitchFont) {
  const QStringList lines{QStringLiteral("Накладная N 12"), QStringLiteral("  1  Сахар        2.500"),
                          QStringLiteral("  2  Соль         1")};
  ASSERT_TRUE(print::TextPrint().PrintFile(file(lines), true));
  ASSERT_EQ(journal().size(), 1u);
  EXPECT_EQ(journal()[0].value(QStringLiteral("title")).toString(), QStringLiteral("Лисмар : стандартная печать."));
  EXPECT_EQ(journal()[0].value(QStringLiteral("duplex")).toString(), QStringLiteral("none"));
  const QStringList text = tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), lastPdf(), QStringLiteral("-")})
                               .split(QLatin1Char('\n'));
  // simplified() runs the blanks together, so "  1  Сахар        2.500" is compared as "1 Сахар
  // 2.500". The words and the order of the lines are checked here, not the width of the gaps.
  QStringList found;
  for (const QString& l : text)
    if (!l.trimmed().isEmpty() && l.trimmed() != QStringLiteral("\f")) found << l.simplified();
  EXPECT_EQ(found, (QStringList{QStringLiteral("Накладная N 12"), QStringLiteral("1 Сахар 2.500"),
                                QStringLiteral("2 Соль 1")}));
  // Only "Mono" in a font's name is asked for, so the test holds with different fixed pitch
  // families on different machines.
  const QString fonts = tool(QStringLiteral("pdffonts"), {lastPdf()});
  EXPECT_TRUE(fonts.contains(QStringLiteral("Mono"))) << fonts.toStdString();
  EXPECT_TRUE(tool(QStringLiteral("pdfinfo"), {lastPdf()}).contains(QStringLiteral("Лисмар : стандартная печать.")));
}

// A text too wide for a readable size on portrait A4 (a turnover sheet of
// nineteen columns) turns landscape, then runs to sheets across at 8
// points; the text keeps 10 mm from the sheet's edges. Sizes and places are
// read from the PDF's word boxes.
TEST_F(TextPrintTest, AWideTextTurnsLandscapeThenRunsAcrossAtAReadableSize) {
  // The widths stand on both sides of the limits. With characters 0.6 of the font size wide, as in
  // common fixed pitch fonts, 8 points give 4.8 points a character. Portrait A4 less 20 mm of
  // margins is about 539 points, or 112 characters, so 60 fits and 120 does not. Landscape is
  // about 785 points, or 163 characters, so 120 fits and 239 needs a second sheet.
  const struct {
    int width;
    const char* orientation;
    int pages;
  } cases[] = {{60, "portrait", 1}, {120, "landscape", 1}, {239, "landscape", 2}};
  for (const auto& c : cases) {
    QStringList lines;
    for (int r = 1; r <= 20; ++r) {
      // The row number is padded to two digits, so the ending is 8 characters long in every row
      // and the whole line comes out exactly c.width wide. The ending is the text nearest the
      // right edge, the first to be lost if a line were cut.
      const QString end = QStringLiteral(" конец%1").arg(r, 2, 10, QLatin1Char('0'));
      lines << QStringLiteral("строка%1").arg(r).leftJustified(c.width - end.size(), QLatin1Char('.')) + end;
    }
    // Set back in each pass, so that a landscape left by the case before cannot pass for a turn
    // made by this one.
    currentPrinter().settings.orientation = printer::Orientation::Portrait;
    ASSERT_TRUE(print::TextPrint().PrintFile(file(lines), false));
    const QJsonObject j = journal().back();
    EXPECT_EQ(j.value(QStringLiteral("orientation")).toString(), QString::fromLatin1(c.orientation)) << c.width;
    EXPECT_EQ(j.value(QStringLiteral("pages")).toInt(), c.pages) << c.width;
    // Only the last page is read. For the 239 character text that is the second sheet across, so
    // finding the ending there shows that the right part of the lines was carried over.
    const QString last = tool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(c.pages), QStringLiteral("-l"),
                                                            QString::number(c.pages), lastPdf(), QStringLiteral("-")});
    EXPECT_TRUE(last.contains(QStringLiteral("конец20"))) << c.width << last.toStdString();
    const QString boxes = tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), lastPdf(), QStringLiteral("-")});
    // The captures are the left, top, right and bottom of a word's box, in points. Left edges are
    // measured with the first, and a box's height is the fourth less the second.
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\""));
    double left = 1e9, height = 1e9;
    for (auto m = word.globalMatch(boxes); m.hasNext();) {
      const auto w = m.next();
      left = std::min(left, w.captured(1).toDouble());
      height = std::min(height, w.captured(4).toDouble() - w.captured(2).toDouble());
    }
    // 10 mm are 10 / 25.4 * 72 = 28.35 points; half a point is allowed for rounding, so the
    // leftmost word may start at 27.85.
    EXPECT_GE(left, 10 / 25.4 * 72 - 0.5) << c.width;
    EXPECT_GE(height, 8.0) << c.width << " points of the smallest word's box";
  }
}

TEST_F(TextPrintTest, APaperOrientationSetByAPrintFormPrintsLandscape) {
  test::BlankFixture fx;
  // Running the form already changes the text printing's defaults, before anything is printed: the
  // size is 12 right after the run, and the PrintFile that follows takes the orientation from
  // there too.
  const auto r = fx.run(QStringLiteral("строка\r\nНАЧАЛО x = БУМАГА_ОРИЕНТ(1); y = РАЗМЕР_ШРИФТА(12); КОНЕЦ"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(print::TextPrint().DefSize, 12);
  ASSERT_TRUE(print::TextPrint().PrintFile(fx.path(QStringLiteral("out.txt")), false));
  EXPECT_EQ(journal().back().value(QStringLiteral("orientation")).toString(), QStringLiteral("landscape"));
  // A4 on its side is 297 by 210 mm, that is 841.89 by 595.28 points; both the rounded and the
  // exact spelling of the tool are accepted.
  const QString info = tool(QStringLiteral("pdfinfo"), {lastPdf()});
  EXPECT_TRUE(info.contains(QStringLiteral("842 x 595")) || info.contains(QStringLiteral("841.89 x 595.2")))
      << info.toStdString();
  // Once landscape is set, a call with 2 does not bring portrait back.
  print::TextPrint().SetPaperOrient(2);
  EXPECT_EQ(print::TextPrint().DefOrient, printer::Orientation::Landscape);
}

TEST_F(TextPrintTest, TheExtendedWayBreaksPagesAtStCountAndAtControlLines) {
  // Despite its name, StandartPrint set to true selects the extended way, as the job's title below
  // confirms; false leaves the standard one.
  globals().StandartPrint = true;
  globals().StCount = 5;
  QStringList lines;
  // The forced break after L3 starts the count of lines anew. Page 2 therefore takes five lines,
  // L4 to L8, and not just the two that were left of the first five.
  for (int i = 1; i <= 3; ++i) lines << QStringLiteral("L%1").arg(i);
  lines << QStringLiteral("</NP");
  for (int i = 4; i <= 10; ++i) lines << QStringLiteral("L%1").arg(i);
  // A control line with an unknown code is swallowed: "</XX" is not printed and breaks no page, so
  // L11 follows L10 on the third page.
  lines << QStringLiteral("</XX") << QStringLiteral("L11") << QStringLiteral("</NP");
  ASSERT_TRUE(print::TextPrint().PrintFile(file(lines), true));
  const QJsonObject j = journal().back();
  EXPECT_EQ(j.value(QStringLiteral("title")).toString(), QStringLiteral("Лисмар : расширенная печать."));
  // L1-L3 | L4-L8 | L9-L11, and the closing "</NP" starts no empty page.
  ASSERT_EQ(j.value(QStringLiteral("pages")).toInt(), 3);
  // The text lines of page n alone, got by giving the tool the same first and last page. Each call
  // reads the newest PDF, so nothing else may be printed between the calls.
  auto page = [this](int n) {
    QStringList words;
    for (const QString& l : tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                               QString::number(n), QStringLiteral("-l"),
                                                               QString::number(n), lastPdf(), QStringLiteral("-")})
                                .split(QLatin1Char('\n')))
      if (!l.trimmed().isEmpty() && l.trimmed() != QStringLiteral("\f")) words << l.trimmed();
    return words;
  };
  EXPECT_EQ(page(1), (QStringList{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")}));
  EXPECT_EQ(page(2), (QStringList{QStringLiteral("L4"), QStringLiteral("L5"), QStringLiteral("L6"),
                                  QStringLiteral("L7"), QStringLiteral("L8")}));
  EXPECT_EQ(page(3), (QStringList{QStringLiteral("L9"), QStringLiteral("L10"), QStringLiteral("L11")}));
}

TEST_F(TextPrintTest, TheExtendedWayOfAnEmptyFileBeginsAndEndsTheJob) {
  globals().StandartPrint = true;
  // Made by hand, since file() with no lines would still write one line end and the text would not
  // be empty.
  const QString path = QDir(dir.path()).filePath(QStringLiteral("empty.txt"));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.close();
  // Nothing to print is no failure: the result is true and a job is journaled, just as for a text
  // with lines.
  ASSERT_TRUE(print::TextPrint().PrintFile(path, true));
  EXPECT_EQ(journal().size(), 1u);
}

TEST_F(TextPrintTest, DuplexFollowsTheSettingsAndTheShortEdgeWins) {
  struct Row {
    bool v, h;
    const char* duplex;
  };
  // The settings are changed with no FormCreate after them, and the next PrintFile still follows
  // them. With both set the journal says "short", the value DuplexPrintH gives alone.
  for (const Row& row : {Row{true, false, "long"}, Row{false, true, "short"}, Row{true, true, "short"},
                         Row{false, false, "none"}}) {
    globals().DuplexPrintV = row.v;
    globals().DuplexPrintH = row.h;
    ASSERT_TRUE(print::TextPrint().PrintFile(file({QStringLiteral("x")}), true));
    EXPECT_EQ(journal().back().value(QStringLiteral("duplex")).toString(), QString::fromLatin1(row.duplex));
  }
}

TEST_F(TextPrintTest, TheQuestionIsAskedOnlyWhenBothAllowIt) {
  globals().PrintQ = true;
  // The answer has to be queued before the print that asks. "No" makes PrintFile return false
  // before a job is begun, hence the empty journal.
  box.rec.queueAnswer(MsgResult::No);
  EXPECT_FALSE(print::TextPrint().PrintFile(file({QStringLiteral("x")}), true));
  ASSERT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(box.rec.journal[0].text, QStringLiteral("Начать печать документа ?"));
  EXPECT_EQ(box.rec.journal[0].caption, QStringLiteral("Вопрос"));
  EXPECT_TRUE(journal().empty());
  // PrintQ is still on, but false as the second argument keeps the question away: the box journal
  // stays at one entry and the text is printed.
  EXPECT_TRUE(print::TextPrint().PrintFile(file({QStringLiteral("x")}), false));
  EXPECT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(journal().size(), 1u);
}

TEST_F(TextPrintTest, AFileThatCannotBeReadRaises) {
  // An unreadable text raises, while a refused question returns false, so a caller has to handle
  // both.
  EXPECT_THROW(print::TextPrint().PrintFile(QDir(dir.path()).filePath(QStringLiteral("нет.txt")), false), FileIoError);
}

TEST_F(TextPrintTest, TheReportEngineWayPrintsTheFileInOneMemo) {
  globals().UseFRPrint = true;
  globals().DuplexPrintV = true;
  ASSERT_TRUE(print::TextPrint().PrintFile(file({QStringLiteral("первая"), QStringLiteral("вторая")}), true));
  EXPECT_EQ(journal().back().value(QStringLiteral("duplex")).toString(), QStringLiteral("long"));
  const QString text = tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), lastPdf(), QStringLiteral("-")});
  EXPECT_LT(text.indexOf(QStringLiteral("первая")), text.indexOf(QStringLiteral("вторая")));
  // indexOf gives -1 for a missing word, and -1 would satisfy the comparison of order above; this
  // check makes sure that the first line was really printed.
  EXPECT_GE(text.indexOf(QStringLiteral("первая")), 0);
  QVariant v = QStringLiteral("как было");
  // Asked for a name it does not know, the text print must leave the caller's value alone instead
  // of clearing it.
  print::TextPrint().FRDSetGetValue(QStringLiteral("other"), v);
  EXPECT_EQ(v.toString(), QStringLiteral("как было"));
}

// Named printers of a machine, printing into their own folder.
class NamedPrinters : public printer::Backend {
 public:
  // The port is a second PDF printer with a folder and journal of its own, so a job's journal
  // shows which of the two printers it went to.
  explicit NamedPrinters(const QString& folder) : kassa_(printer::makePdfPort(folder, QStringLiteral("Kassa"), QStringLiteral("USB001"))) {}
  std::vector<std::shared_ptr<printer::PrinterPort>> printers() override { return {kassa_}; }

 private:
  std::shared_ptr<printer::PrinterPort> kassa_;
};

TEST_F(TextPrintTest, PrintingOnANamedPrinterGivesThePreviousPrinterBack) {
  QTemporaryDir kassaDir;
  NamedPrinters named(kassaDir.path());
  currentPrinter().installBackend(&named);
  currentPrinter().refresh();
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("PDF")));
  // Taken after the refresh and the choice of the PDF printer, since the extra backend may change
  // the places in the list.
  const int before = currentPrinter().printerIndex();
  // No printer is called "kassa" in small letters, so the job goes to the printer already chosen:
  // the entry appears in the PDF folder's journal.
  print::TextPrint().PrintFileToPrinter(file({QStringLiteral("чек")}), QStringLiteral("kassa"), 10, 1);  // case matters
  EXPECT_EQ(journal().size(), 1u);
  // The size 8 and the orientation 2, which prints portrait, hold for this job only; afterwards
  // DefSize still equals the size in the settings.
  print::TextPrint().PrintFileToPrinter(file({QStringLiteral("чек")}), QStringLiteral("Kassa"), 8, 2);
  const auto k = printer::readPdfJournal(kassaDir.path());
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0].value(QStringLiteral("title")).toString(), QStringLiteral("Лисмар : дополнительная печать."));
  EXPECT_EQ(k[0].value(QStringLiteral("orientation")).toString(), QStringLiteral("portrait"));
  EXPECT_TRUE(tool(QStringLiteral("pdftotext"), {k[0].value(QStringLiteral("file")).toString(), QStringLiteral("-")})
                  .contains(QStringLiteral("чек")));
  // Both the place and the name are compared, as the next ordinary print must go to the printer
  // that was chosen before.
  EXPECT_EQ(currentPrinter().printerIndex(), before);
  EXPECT_EQ(currentPrinter().printerName(), QStringLiteral("PDF"));
  EXPECT_EQ(print::TextPrint().DefSize, globals().PrintFontSize);  // the defaults stay
  currentPrinter().removeBackend(&named);
  currentPrinter().refresh();
}

TEST_F(TextPrintTest, TheMoneyNoticePrintsThroughItsPrintForm) {
  test::BlankFixture fx;
  // FileSend holds the path of the notice's print form. In it #ДОК_НОМ(0) becomes the account's
  // number, 77, and #ДОК_ПОЛС(0) its name.
  globals().FileSend = fx.write(QStringLiteral("notice.bln"),
                                cp::toCp1251(QStringLiteral("Извещение N #ДОК_НОМ(0)  #ДОК_ПОЛС(0)\r\nНАЧАЛО КОНЕЦ")));
  TAccountRec a;
  a.setN(77);
  a.setNameP(QStringLiteral("Сидоров"));
  ASSERT_TRUE(PrintAccountNotice(a));
  // The document handed to the form is let go after the print; a kind left set here would carry
  // over into the next form.
  EXPECT_EQ(BlankContext().BlankDocKind, kBlankNone);
  ASSERT_EQ(journal().size(), 1u);
  const QString text = tool(QStringLiteral("pdftotext"), {lastPdf(), QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("Извещение N 77"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Сидоров")));
  // A form that cannot be read prints nothing.
  globals().FileSend = fx.path(QStringLiteral("нет.bln"));
  EXPECT_FALSE(PrintAccountNotice(a));
  EXPECT_EQ(journal().size(), 1u);
}


TEST_F(TextPrintTest, TheExtendedWayDrawsEachLineAsWrittenOneLineStepApart) {
  test::RecordingPrinters rec;
  currentPrinter().installBackend(&rec);
  currentPrinter().refresh();
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("Rec")));
  globals().StandartPrint = true;
  // The leading blanks and the tab are there on purpose: the recorded text must equal the source
  // line character for character, while the "</NP" between them becomes a page break and is not
  // drawn.
  const QStringList lines{QStringLiteral("  Итого:   1 234.50 руб."), QStringLiteral("</NP"), QStringLiteral("\t* конец *")};
  ASSERT_TRUE(print::TextPrint().PrintFile(file(lines), true));
  ASSERT_EQ(rec.port->jobs.size(), 1u);
  const auto& job = rec.port->jobs[0];
  EXPECT_EQ(job.pages, 2);
  QStringList drawn;
  // A negative top means that no text has been met yet. The first text drawn sets the value, and
  // the one on the second page has to match it.
  double top = -1;
  for (const auto& c : job.calls)
    if (c.kind == printer::CanvasCall::TextOut) {
      drawn << c.text;
      if (top < 0) top = c.rect.top();
      EXPECT_EQ(c.rect.top(), top);  // each page starts at the top margin
      EXPECT_GT(c.rect.left(), 0);   // and the left one
      EXPECT_TRUE(c.font.fixedPitch);
    }
  EXPECT_GT(top, 0);
  EXPECT_EQ(drawn, (QStringList{lines[0], lines[2]}));
  currentPrinter().removeBackend(&rec);
  currentPrinter().refresh();
}

TEST_F(TextPrintTest, AFormFeedOfAPrintFormStartsANewSheetInTheStandardWay) {
  test::BlankFixture fx;
  // The form feed that #КОН_СТРАН(0) puts out stands at the start of the second line, so "лист 2",
  // written right behind it, is the first text of the second sheet.
  const auto r = fx.run(QStringLiteral("лист 1\r\n#КОН_СТРАН(0)лист 2\r\nНАЧАЛО КОНЕЦ"));
  ASSERT_TRUE(r.ok);
  ASSERT_TRUE(print::TextPrint().PrintFile(fx.path(QStringLiteral("out.txt")), false));
  EXPECT_EQ(journal().back().value(QStringLiteral("pages")).toInt(), 2);
  const QString second = tool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                            QStringLiteral("2"), lastPdf(), QStringLiteral("-")});
  EXPECT_TRUE(second.contains(QStringLiteral("лист 2"))) << second.toStdString();
  EXPECT_FALSE(second.contains(QStringLiteral("лист 1")));
}

class SimplexPort : public printer::RecordingPort {
 public:
  SimplexPort() : RecordingPort(QStringLiteral("Simplex")) {}
  // The one difference from the plain recording port: this printer reports that it cannot print on
  // both sides.
  bool canDuplex() const override { return false; }
};
class SimplexPrinters : public printer::Backend {
 public:
  // Kept under its own type so that a test can read the recorded jobs; printers() hands out the
  // same port each time.
  std::shared_ptr<SimplexPort> port = std::make_shared<SimplexPort>();
  std::vector<std::shared_ptr<printer::PrinterPort>> printers() override { return {port}; }
};

TEST_F(TextPrintTest, APrinterWithoutTwoSidedPrintingPrintsAsItIs) {
  SimplexPrinters simplex;
  currentPrinter().installBackend(&simplex);
  currentPrinter().refresh();
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("Simplex")));
  globals().DuplexPrintV = true;
  ASSERT_TRUE(print::TextPrint().PrintFile(file({QStringLiteral("x")}), true));
  ASSERT_EQ(simplex.port->jobs.size(), 1u);
  // The setting asks for two sides, but the job is sent with none and PrintFile still succeeds: a
  // printer that lacks the feature must not stop a print.
  EXPECT_EQ(simplex.port->jobs[0].settings.duplex, printer::Duplex::None);
  currentPrinter().removeBackend(&simplex);
  currentPrinter().refresh();
}

TEST_F(TextPrintTest, AnInvoicePrintsThroughItsFormAndTheDocumentEnds) {
  test::BlankFixture fx;
  const QString blank = fx.write(QStringLiteral("nkl.bln"),
                                 cp::toCp1251(QStringLiteral("N #ДОК_НОМ(0) строк #КОЛ_СТР(0) из #ДОК_ДОП_НОМ(5, 0)\r\nНАЧАЛО КОНЕЦ")));
  Naklad_1 h, src;
  // The numbers differ so that the output tells them apart: 31 is the invoice's own, 30 the source
  // document's, which #ДОК_ДОП_НОМ(5, 0) prints. The two lines passed give the count of 2.
  h.setN(31);
  src.setN(30);
  Prihod_2 l;
  EXPECT_EQ(PrintBlankNkl(blank, h, {l, l}, true, {BlankSourceDoc{src, {l}}}), BlankPrinted::Printed);
  EXPECT_EQ(BlankContext().BlankDocKind, kBlankNone);
  const QString text = tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), lastPdf(), QStringLiteral("-")});
  EXPECT_EQ(text.simplified(), QStringLiteral("N 31 строк 2 из 30"));
  const QString html =
      fx.write(QStringLiteral("h.bln"), cp::toCp1251(QStringLiteral("<p>\r\nBEGIN x = ВИД_БЛАНКА(\"H\"); END")));
  // A form that declares itself HTML is reported as such and not sent to the printer, and an
  // unreadable one gives NotPrinted. That is why the journal still holds only the first job at the
  // end.
  EXPECT_EQ(PrintBlankNkl(html, h, {}, true), BlankPrinted::Html);
  EXPECT_EQ(PrintBlankNkl(fx.path(QStringLiteral("нет.bln")), h, {}, true), BlankPrinted::NotPrinted);
  EXPECT_EQ(journal().size(), 1u);
}

TEST_F(TextPrintTest, TheChosenPdfPrinterIsKeptAsTheDefaultBesideItsJournal) {
  // A comma is set first to show that choosing a printer leaves the decimal separator at a point,
  // whatever it was before.
  globals().DecimalSeparator = QLatin1Char(',');
  print::ChoosePrinter(currentPrinter().printerIndex());
  QFile f(QDir(pdf.path()).filePath(QStringLiteral("defaults.jsonl")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().trimmed(), QByteArray(R"({"default":"PDF"})"));
  EXPECT_EQ(globals().DecimalSeparator, QLatin1Char('.'));
}

// The lines a reader finds in a text: blanks run together, empty lines and
// page breaks left out.
QStringList readLines(const QString& text) {
  QStringList out;
  for (const QString& l : text.split(QLatin1Char('\n'))) {
    // pdftotext ends each page with a form feed, character 12, which then sticks to the first line
    // of the next page.
    const QString s = QString(l).remove(QChar(12)).simplified();
    if (!s.isEmpty()) out << s;
  }
  return out;
}

QString invoiceView(const char* name) {
  return test::fixturePath(QStringLiteral("docs/fixtures/nakl/") + QString::fromLatin1(name));
}

enum class Way { Standard, Extended, Report };

// The text printing's settings for one way of printing, at 10 points.
void useWay(Way way, bool landscape = false) {
  // The standard way is the one with both flags off. FormCreate has to come after the assignments,
  // because it copies the font size and the other defaults from the globals.
  globals().StandartPrint = way == Way::Extended;
  globals().UseFRPrint = way == Way::Report;
  globals().UseFRPrev = false;
  globals().PrintLand = landscape;
  globals().PrintFontSize = 10;
  print::TextPrint().FormCreate();
}

// A text print fits its page: the sales invoice's views (the one with every
// column is 204 characters wide) printed every way, read back from the PDF,
// keep every line whole, the "Сумма" columns and the total's sum included.
TEST_F(TextPrintTest, EveryLineOfAWideInvoiceViewIsOnThePageEveryWay) {
  struct Case {
    const char* view;
    const char* header;  // the last words of the column header
    const char* total;   // the total line's sums
    bool across;         // too wide for 8 points on landscape: the drawn ways run to sheets across
  };
  const Case views[] = {
      {"all_columns.txt", "Цена Сумма %НДС Сумма НДС т. Ж20 П20 П30 Наценка",
       "Итого : 17.500 5.00 1500.00 250.00 2000.00 323.86 2077.50 335.83 38.5", true},
      {"long_names_dpp.txt", "Количество Цена Сумма Дата реал.", "Итого : 17.500 2077.50", false},
  };
  // The words of lines, in reading order per sheet, sorted: what the sheets
  // across hold together.
  // The rules ("-" and "=" lines) run across the sheets and are left out.
  auto words = [](const QStringList& lines) {
    QStringList w;
    // A word made of one repeated "-" or "=" is a rule, or a piece of one, and is dropped; "-5"
    // stays. Cut between two sheets, a rule would give two shorter words that are not in the view.
    // Skipping empty parts also makes sure that x[0] exists.
    for (const QString& x : lines.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts))
      if (x.count(x[0]) != x.size() || (x[0] != QLatin1Char('-') && x[0] != QLatin1Char('='))) w << x;
    w.sort();
    return w;
  };
  const struct {
    Way way;
    bool landscape;
    const char* name;
  } ways[] = {{Way::Standard, false, "standard"},
              {Way::Extended, false, "extended"},
              {Way::Report, false, "report"},
              {Way::Standard, true, "standard, landscape"}};
  for (const Case& c : views) {
    // The view goes through the same readLines as the printed text, so both sides lose the same
    // blanks and empty lines before they are compared.
    const QStringList want = readLines(cp::fromCp1251(test::readFile(invoiceView(c.view))).remove(QLatin1Char('\r')));
    ASSERT_FALSE(want.isEmpty()) << c.view;
    for (const auto& w : ways) {
      SCOPED_TRACE(std::string(c.view) + ", " + w.name);
      useWay(w.way, w.landscape);
      ASSERT_TRUE(print::TextPrint().PrintFile(invoiceView(c.view), false));
      const QString printed = tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), lastPdf(), QStringLiteral("-")});
      const QStringList got = readLines(printed);
      // The report engine is left out here: it keeps even the widest view's lines whole, so it has
      // to pass the strict comparison of lines below.
      if (c.across && w.way != Way::Report) {
        // Every word of the view on one of the sheets, none cut in two.
        EXPECT_GT(journal().back().value(QStringLiteral("pages")).toInt(), 1);
        EXPECT_EQ(journal().back().value(QStringLiteral("orientation")).toString(), QStringLiteral("landscape"));
        // removeOne takes away a single occurrence, so repeats are counted: a sum that stands
        // three times in the view has to be printed three times. A word cut at a sheet's edge
        // shows up in both lists, its pieces as extra and the whole as missing.
        QStringList extra = words(got), missing = words(want);
        for (const QString& x : words(want)) extra.removeOne(x);
        for (const QString& x : words(got)) missing.removeOne(x);
        EXPECT_TRUE(extra.isEmpty() && missing.isEmpty())
            << "printed, not in the view: " << extra.join(' ').toStdString()
            << "\nin the view, not printed: " << missing.join(' ').toStdString();
        // Lines cannot be compared in this case, as the parts of one line lie on different sheets.
        continue;
      }
      EXPECT_EQ(got, want) << printed.toStdString();
      const QString all = got.join(QLatin1Char('\n'));
      // With the lines already equal, these two checks watch over the stored view: it must still
      // contain the last columns and the sums that the test is about.
      EXPECT_TRUE(all.contains(QString::fromUtf8(c.header))) << c.header;
      EXPECT_TRUE(all.contains(QString::fromUtf8(c.total))) << c.total;
    }
  }
}

// The geometry on a recording printer: the wide view's lines end inside the
// page in a smaller font; a view that fits keeps the font size set.
TEST_F(TextPrintTest, TheFontShrinksOnlyWhereALineWouldPassTheEdge) {
  test::RecordingPrinters rec;
  currentPrinter().installBackend(&rec);
  currentPrinter().refresh();
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("Rec")));
  useWay(Way::Extended);
  struct Case {
    const char* view;
    bool shrinks;
  };
  for (const Case c : {Case{"all_columns.txt", true}, Case{"plain.txt", false}}) {
    SCOPED_TRACE(c.view);
    // Drops the jobs of the case before, so that jobs[0] is the print just made.
    rec.port->jobs.clear();
    ASSERT_TRUE(print::TextPrint().PrintFile(invoiceView(c.view), false));
    ASSERT_EQ(rec.port->jobs.size(), 1u);
    const double pageWidth = currentPrinter().pageSize().width();
    int texts = 0;
    for (const printer::CanvasCall& call : rec.port->jobs[0].calls) {
      if (call.kind != printer::CanvasCall::TextOut || call.text.trimmed().isEmpty()) continue;
      ++texts;
      // The ink ends where the last character that is not a blank does.
      QString ink = call.text;
      while (ink.endsWith(QLatin1Char(' '))) ink.chop(1);
      // The font is measured at the port's own resolution, which gives the width in the units of
      // the recorded rectangle and of the page. Half a unit is allowed for rounding.
      const QFontMetricsF fm(printer::makeQFont(call.font, rec.port->ppiX()));
      EXPECT_LE(call.rect.left() + fm.horizontalAdvance(ink), pageWidth + 0.5) << call.text.toStdString();
      // 10 is the size useWay sets. A view that fits must keep exactly this size, so shrinking
      // every text to be sure would fail on the narrow view.
      if (c.shrinks)
        EXPECT_LT(call.font.size, 10);
      else
        EXPECT_EQ(call.font.size, 10);
    }
    // Guards the loop above, whose checks would all pass if hardly anything had been drawn.
    EXPECT_GT(texts, 10);
  }
  currentPrinter().removeBackend(&rec);
  currentPrinter().refresh();
}

}  // namespace
}  // namespace lmw
