// The sales invoice on the printer: the three-column layout, the return
// layout and the invoice with certificates, on the PDF printer, their pages
// counted from the printer's job journal and read back with pdftotext; the
// special section's split quantities and the sections left out.
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <QTemporaryDir>

#include "DocsFixture.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklPrint.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/ini/IniFile.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "shell/Config.h"

namespace lmw::test {

namespace {

// Reads a single page: the same number, counted from 1, is given as the first and the last page.
QString pdfText(const QString& file, int page) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                        QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Prints one invoice to PDF files in a temporary folder and counts jobs and pages from the
// printer's journal there. SetUp() leaves the invoice without lines; each test adds its own and
// then prints.
class NaklPrinter : public DocsFile {
 protected:
  QTemporaryDir pdf;
  std::unique_ptr<TNakl> nk;
  // Borrowed from the print object that belongs to nk; it is not freed here.
  TNaklPrint* pr = nullptr;

  void SetUp() override {
    DocsFile::SetUp();
    source.add(1005, QStringLiteral("Покупатель"));
    // The folder is set first, then the printer list is refreshed, and then the printer can be
    // chosen by name. TearDown() empties the folder and refreshes again.
    printer::currentPrinter().setPdfFolder(pdf.path());
    printer::currentPrinter().refresh();
    ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
    // The ini outlives the test, so the switch is turned off both here and in TearDown().
    GlobalIni().writeBool(QStringLiteral("Modific"), QStringLiteral("UseSek31"), false);
    globals().StPrint4 = false;
    nk = std::make_unique<TNakl>(QStringLiteral("FormNakl"));
    nk->CreateCore();
    pr = &NaklPrint(*nk);
    nk->zn.setN(125);
    nk->zn.setKod(1005);
    nk->zn.setD(14);
    nk->zn.setM(3);
    nk->zn.setG(24);
  }
  void TearDown() override {
    GlobalIni().writeBool(QStringLiteral("Modific"), QStringLiteral("UseSek31"), false);
    printer::currentPrinter().setPdfFolder({});
    printer::currentPrinter().refresh();
    DocsFile::TearDown();
  }
  // Lines are numbered from 1001, so 62 of them end at "Товар1062"; the page checks rely on this.
  void lines(int count, double kol, int sek = 0) {
    for (int i = 1; i <= count; ++i) add(1000 + i, kol, sek);
  }
  // Both names carry the line's number, which lets a test tell from the page text which lines
  // landed there. The section is narrowed to one byte, so it must stay within 0 to 255.
  void add(double nn, double kol, int sek, int sn = 0) {
    Prihod_2 t = line(nn, QStringLiteral("Товар%1").arg(static_cast<int>(nn)), kol, 10);
    t.setSek(static_cast<uint8_t>(sek));
    t.setSn(sn);
    t.setKmp(6);
    t.setName2(QStringLiteral("Сертификат %1").arg(static_cast<int>(nn)));
    nk->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  // Pages of each job printed so far.
  std::vector<int> jobs(QStringList* files = nullptr) const {
    // Reads the whole journal anew on each call, so results are cumulative: a second print adds an
    // element and doesn't replace the first. File names are appended in the same order, so
    // files[i] belongs to job i.
    std::vector<int> out;
    for (const auto& j : printer::readPdfJournal(pdf.path())) {
      out.push_back(j.value(QStringLiteral("pages")).toInt());
      if (files) *files << j.value(QStringLiteral("file")).toString();
    }
    return out;
  }
};

TEST_F(NaklPrinter, SixtyTwoLinesByLayout) {
  lines(62, 2);
  pr->PrintToPrinter();
  // The first page takes 31 lines, 1001 to 1031, and the second the other 31, which is why 1031 is
  // looked for on page 1 and 1032 must be missing there.
  EXPECT_EQ(jobs(), (std::vector<int>{2}));
  pr->PrintToPrinter2();
  EXPECT_EQ(jobs(), (std::vector<int>{2, 4}));
  // A return: the total is negative.
  for (int i = 0; i < nk->StGBody().Count(); ++i) nk->BodyItem(i)->tl.setKol(-2);
  pr->PrintToPrinter();
  QStringList files;
  EXPECT_EQ(jobs(&files), (std::vector<int>{2, 4, 3}));
  ASSERT_EQ(files.size(), 3);
  const QString ret = pdfText(files[2], 1);
  EXPECT_TRUE(ret.contains(QStringLiteral("Требование возврат"))) << ret.toStdString();
  EXPECT_TRUE(pdfText(files[2], 3).contains(QStringLiteral("Товар1062")));
  const QString first = pdfText(files[0], 1);
  EXPECT_TRUE(first.contains(QStringLiteral("Товарный чек"))) << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("Товар1031")));
  EXPECT_FALSE(first.contains(QStringLiteral("Товар1032")));
  const QString cert = pdfText(files[1], 1);
  EXPECT_TRUE(cert.contains(QStringLiteral("Накладная N 125"))) << cert.toStdString();
  EXPECT_TRUE(cert.contains(QStringLiteral("Сертификат 1001")));
  EXPECT_TRUE(pdfText(files[1], 4).contains(QStringLiteral("Лист 4 из 4")));
}

TEST_F(NaklPrinter, SpecialSectionSplitsQuantities) {
  // The last argument decides whether a line can be split: the first two lines have 100 there, the
  // third has 0.
  add(1001, 3, 2, 100);
  add(1002, 0.5, 2, 100);
  add(1003, 4, 2, 0);
  auto lists = pr->SectionLists(false);
  // count() is used because indexing a map would create the missing section.
  EXPECT_EQ(lists.count(31), 0u);
  GlobalIni().writeBool(QStringLiteral("Modific"), QStringLiteral("UseSek31"), true);
  lists = pr->SectionLists(false);
  ASSERT_EQ(lists[31].size(), 2u);
  // Section 31 takes at most one unit of a line and the rest stays: 3 splits into 1 and 2, 0.5
  // goes over whole and leaves 0. The line without the mark keeps its 4. Lines left with 0 still
  // hold their place in section 2, so it has three entries.
  EXPECT_DOUBLE_EQ(lists[31][0].kol, 1);
  EXPECT_DOUBLE_EQ(lists[31][1].kol, 0.5);
  ASSERT_EQ(lists[2].size(), 3u);
  EXPECT_DOUBLE_EQ(lists[2][0].kol, 2);
  EXPECT_DOUBLE_EQ(lists[2][1].kol, 0);
  EXPECT_DOUBLE_EQ(lists[2][2].kol, 4);
  // Sections without quantity control keep their lines out of 31; a
  // return never has it.
  globals().SetSekNCK[0] = 1 << 2;
  EXPECT_EQ(pr->SectionLists(false).count(31), 0u);
  globals().SetSekNCK[0] = 0;
  // The mask is cleared again first, so section 31 is missing here because of the return flag
  // alone.
  EXPECT_EQ(pr->SectionLists(true).count(31), 0u);
}

TEST_F(NaklPrinter, TwentiethSectionIsNotPrintedAndNamed) {
  // One line for each section, so the section number is also the position on the sheets.
  for (int s = 1; s <= 20; ++s) add(1000 + s, 1, s);
  // Positions 2 to 19 are 18 sections, three to a sheet, which makes six sheets; with the invoice
  // sheet that is seven pages. Section 20 has no place left and must be reported to the user.
  pr->PrintToPrinter();
  // The first section on the invoice sheet, six sheets for positions 2..19.
  EXPECT_EQ(jobs(), (std::vector<int>{7}));
  EXPECT_EQ(pr->SkippedSections, (std::vector<int>{20}));
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(boxes.rec.journal.back().text.contains(QStringLiteral("секций: 20")));
}

TEST_F(NaklPrinter, LinesWithoutSectionsLeaveTheThirdCopyEmpty) {
  // The section argument is left at 0, so there is nothing to put on the third copy and its
  // heading must not appear.
  lines(3, 1);
  pr->PrintToPrinter();
  QStringList files;
  EXPECT_EQ(jobs(&files), (std::vector<int>{1}));
  EXPECT_FALSE(pdfText(files[0], 1).contains(QStringLiteral("Требование на отпуск")));
}

TEST_F(NaklPrinter, PrintButtonWithTheGraphicPrintByRights) {
  Globals& g = globals();
  g.StPrint3 = true;
  g.PrintFlag = true;
  g.FlagVideoS = true;
  g.CurOperCode = 5;
  // Replaces the operator list with one operator whose code matches CurOperCode. It has to be
  // called again after each change to the rights string.
  auto rights = [](const QString& dop) {
    TOperElem op;
    op.Oper.setKod(5);
    op.Oper.setDopUR(dop);
    operList().Clear();
    operList().Add(op);
  };
  // One character for each right, all denied. Right n sits at index n - 1, so right 111 is
  // character 110.
  QString dop(200, QLatin1Char('0'));
  rights(dop);
  lines(2, 1);
  // The invoice counts as posted and stored, so the rights and the printed mark decide the
  // outcome.
  nk->zn.setF1(true);
  nk->zn.setF2(true);
  pr->BitBtnPrinterClick();
  EXPECT_TRUE(jobs().empty());  // no right 111
  dop[111 - 1] = QLatin1Char('1');
  rights(dop);
  pr->BitBtnPrinterClick();
  EXPECT_EQ(jobs(), (std::vector<int>{1}));
  // A printed invoice needs right 121 as well as 111, so the job count stays at one until that
  // right is granted.
  nk->zn.setFprint(true);
  pr->BitBtnPrinterClick();
  EXPECT_EQ(jobs().size(), 1u);  // printed already, no right 121
  dop[121 - 1] = QLatin1Char('1');
  rights(dop);
  pr->BitBtnPrinterClick();
  EXPECT_EQ(jobs().size(), 2u);
  operList().Clear();
  g.StPrint3 = false;
  g.PrintFlag = false;
  g.FlagVideoS = false;
}

TEST_F(NaklPrinter, SectionDocumentsOfTheCertificateLayout) {
  // Two sections and one line without a section give three jobs: the invoice, then section 3, then
  // section 5. The line in section 0 gets no document of its own.
  add(1001, 1, 3);
  add(1002, 1, 5);
  add(1003, 1, 0);
  pr->PrintToPrinter2();
  QStringList files;
  EXPECT_EQ(jobs(&files), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(pdfText(files[1], 1).contains(QStringLiteral("секция 3")));
  EXPECT_TRUE(pdfText(files[2], 1).contains(QStringLiteral("Всего по секции")));
}

}  // namespace lmw::test

namespace lmw::test {

// The standard print a clerk hands the buyer: the view on screen keeps the
// document's marks, the paper has none; purchase prices are off unless
// ticked; the rules reach under the last column; the text keeps 10 mm from
// the sheet's left edge (read from the PDF's word boxes).
TEST_F(NaklPrinter, TheStandardPrintOnPaperIsTheBuyersCopy) {
  globals().StPrint3 = globals().StPrint2 = false;
  lines(2, 3);
  EXPECT_FALSE(pr->CBoxZC);
  pr->CBoxUC = pr->CBoxNDS = true;  // a wide table: three price columns with VAT
  pr->Print();
  // Taken before the button is clicked, so the view that is checked doesn't depend on what the
  // paper print does to MemoDoc.
  const QStringList view = pr->MemoDoc;
  ASSERT_FALSE(view.isEmpty());
  EXPECT_TRUE(view[0].contains(QStringLiteral("печать-НЕТ"))) << view[0].toStdString();
  EXPECT_FALSE(view.join('\n').contains(QStringLiteral("Зак.цена")));
  // Every rule as wide as the widest line of the table.
  const qsizetype first = view.indexOf(QRegularExpression(QStringLiteral("^-+$")));
  ASSERT_GE(first, 0);
  qsizetype widest = 0;
  // Measures from the first rule to the next line that starts with a dash. Trailing blanks are cut
  // off, since padding would make the table seem wider than its text.
  for (qsizetype i = first + 1; i < view.size() && !view[i].startsWith(QLatin1Char('-')); ++i)
    widest = std::max<qsizetype>(widest, QString(view[i]).remove(QRegularExpression("\\s+$")).size());
  // Makes sure the ticked price columns really widened the table; a narrow one would not test the
  // rule width.
  EXPECT_GT(widest, 71);
  for (const QString& l : view) {
    // Empty lines are excluded first: they hold zero dashes in zero characters and would pass as
    // rules.
    if (!l.isEmpty() && (l.count(QLatin1Char('-')) == l.size() || l.count(QLatin1Char('=')) == l.size())) {
      EXPECT_EQ(l.size(), widest) << l.toStdString();
    }
  }

  pr->BitBtnPrinterClick();
  QStringList files;
  ASSERT_EQ(jobs(&files).size(), 1u);
  const QString paper = pdfText(files[0], 1);
  EXPECT_TRUE(paper.contains(QStringLiteral("Накладная N 125"))) << paper.toStdString();
  EXPECT_FALSE(paper.contains(QStringLiteral("печать-"))) << paper.toStdString();
  EXPECT_FALSE(paper.contains(QStringLiteral("#7#")));
  QProcess p;
  // The bbox option prints a box for each word, with coordinates in points from the sheet's
  // corner.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("1"), files[0], QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString boxes = QString::fromUtf8(p.readAllStandardOutput());
  // The start value survives if no word matches; the last check catches that case, which the
  // margin check alone would let pass.
  double left = 1e9;
  const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\""));
  for (auto m = word.globalMatch(boxes); m.hasNext();) left = std::min(left, m.next().captured(1).toDouble());
  // 10 mm is 10 / 25.4 * 72, about 28.35 points; half a point is allowed for rounding, so the
  // limit is about 27.85.
  EXPECT_GE(left, 10 / 25.4 * 72 - 0.5) << "points from the sheet's left edge";
  EXPECT_LT(left, 1e9);
}

}  // namespace lmw::test
