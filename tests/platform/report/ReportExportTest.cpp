// The exports of a prepared report read back by the programs a user opens
// them in: poppler for PDF, openpyxl for xlsx, odfpy for ods, unrtf for RTF,
// Python's XML reader for SpreadsheetML; the CSV byte for byte.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>

#include "platform/PyCheck.h"
#include "platform/ini/IniFile.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTestUtil.h"
#include "platform/report/Samples.h"

using namespace lmw;
using namespace lmw::report;

namespace {

// The texts of the report in reading order: page by page, top to bottom,
// left to right.
QStringList readingOrder(const PreparedReport& r) {
  // Only text items that hold something are listed, so pictures, shapes, bars and empty memos
  // never reach the comparison. The items are sorted through pointers into r, which leaves the
  // report's own item order untouched.
  QStringList out;
  for (const PreparedPage& p : r.pages) {
    std::vector<const Item*> items;
    for (const Item& it : p.items)
      if (it.kind == Item::Text && !it.text.isEmpty()) items.push_back(&it);
    std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
      // Tops no more than 0.5 apart count as one row and go by their left edge: tops of 20 and
      // 20.3 are one row, 20 and 21 are two. Items equal in both keep the order they have on the
      // page, because the sort is stable.
      if (std::abs(a->rect.top() - b->rect.top()) > 0.5) return a->rect.top() < b->rect.top();
      return a->rect.left() < b->rect.left();
    });
    for (const Item* it : items) out << it->text;
  }
  return out;
}

// Each text found after the one before it.
void expectInOrder(const QString& haystack, const QStringList& texts) {
  // The search goes on from the end of the last match, so a text listed twice must occur twice.
  // Whatever the tool prints between two texts is passed over.
  qsizetype at = 0;
  for (const QString& t : texts) {
    const qsizetype found = haystack.indexOf(t, at);
    // A failed ASSERT leaves only the function it stands in, which must return void for it. The
    // loop stops at the first text not found, so one gap is reported once, while the calling test
    // goes on.
    ASSERT_GE(found, 0) << "missing or out of order: " << t.toStdString();
    at = found + t.size();
  }
}

}  // namespace

TEST(ReportExport, PdfHoldsEveryTextInOrderAndThePagesInTheirSizes) {
  QTemporaryDir dir;
  Report r;
  // 120 rows fill three pages, 51, 53 and 16 rows as the layout tests work out, so the export has
  // to carry on over page breaks.
  test::prepareTable(r, 120);
  const QString file = dir.filePath(QStringLiteral("остатки.pdf"));
  ASSERT_TRUE(r.exportTo(ExportFormat::Pdf, file)) << r.lastError().toStdString();
  const QString info = test::runTool(QStringLiteral("pdfinfo"), {file});
  // The word boundary keeps a count such as 30 from passing as 3.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << info.toStdString();
  // The run of blanks is pdfinfo's padding after its label and has to match exactly. The document
  // title is shorter than the heading printed on the first page.
  EXPECT_TRUE(info.contains(QStringLiteral("Title:           Остатки товаров"))) << info.toStdString();
  // A4 in points of 1/72 inch: 210 / 25.4 * 72 = 595.3 and 297 / 25.4 * 72 = 841.9.
  EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts (A4)"))) << info.toStdString();
  // With -layout pdftotext keeps the cells of a row on one line, as readingOrder lists them; the
  // last "-" sends the text to standard output instead of a file.
  expectInOrder(test::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}),
                readingOrder(r.prepared()));

  // A page in landscape keeps its own size.
  Report o;
  o.load(test::templatePath(QStringLiteral("orient.lrx")));
  // Pages count from 0, so this turns the second one. It has to come before prepare(), which fixes
  // each prepared page's size.
  o.page(1).orientation = Orientation::Landscape;
  ASSERT_TRUE(o.prepare());
  const QString of = dir.filePath(QStringLiteral("o.pdf"));
  ASSERT_TRUE(o.exportTo(ExportFormat::Pdf, of));
  // Given a page range, pdfinfo prints a size line for each page; without one it gives a single
  // size for the document, and the turned page would not show.
  const QString sizes = test::runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                  QStringLiteral("-l"), QStringLiteral("2"), of});
  EXPECT_TRUE(sizes.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595 x 842")))) << sizes.toStdString();
  EXPECT_TRUE(sizes.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+842 x 595")))) << sizes.toStdString();
}

TEST(ReportExport, XlsxCellsAreNumbersWhereTheTextsAreNumbers) {
  QTemporaryDir dir;
  Report r;
  test::prepareTable(r, 120);
  const QString file = dir.filePath(QStringLiteral("остатки.xlsx"));
  ASSERT_TRUE(r.exportTo(ExportFormat::Xlsx, file)) << r.lastError().toStdString();
  // Goods rows are known by a text starting with 'Товар', which leaves out title, headings and
  // summary. Empty cells are dropped, so the indexes below count filled cells, not sheet columns.
  const QJsonDocument doc = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = [[c.value for c in row] for row in ws.iter_rows()]
goods = [r for r in rows if any(isinstance(v, str) and v.startswith('Товар') for v in r)]
print(json.dumps({'goods': [[type(v).__name__ for v in r if v is not None] for r in goods[:2]],
                  'first': [v for v in goods[0] if v is not None], 'count': len(goods),
                  'title': rows[0][0], 'sheet': ws.title}))
)"),
                                                {file});
  const QJsonObject o = doc.object();
  EXPECT_EQ(o[QStringLiteral("count")].toInt(), 120);
  EXPECT_EQ(o[QStringLiteral("title")].toString(), QStringLiteral("Остатки товаров на складе № 1"));
  EXPECT_EQ(o[QStringLiteral("sheet")].toString(), QStringLiteral("Остатки товаров"));
  const QJsonArray types = o[QStringLiteral("goods")].toArray()[0].toArray();
  ASSERT_EQ(types.size(), 4);
  // Only "not a text" is asked, because openpyxl gives whole numbers as int and others as float:
  // the first row's price of 1.5 is a float, its quantity of 1 an int.
  EXPECT_NE(types[0].toString(), QStringLiteral("str"));  // the line number
  EXPECT_EQ(types[1].toString(), QStringLiteral("str"));
  EXPECT_NE(types[2].toString(), QStringLiteral("str"));
  EXPECT_NE(types[3].toString(), QStringLiteral("str"));
  const QJsonArray first = o[QStringLiteral("first")].toArray();
  EXPECT_EQ(first[1].toString(), QStringLiteral("Товар 001"));
  EXPECT_DOUBLE_EQ(first[3].toDouble(), 1.5);
}

TEST(ReportExport, OdsAndSpreadsheetXmlHoldTheSameCells) {
  QTemporaryDir dir;
  Report r;
  test::prepareTable(r, 5);
  // Both files come from one preparation, so a difference between them can only come from the
  // exporters.
  const QString ods = dir.filePath(QStringLiteral("t.ods")), xml = dir.filePath(QStringLiteral("t.xml"));
  ASSERT_TRUE(r.exportTo(ExportFormat::Ods, ods));
  ASSERT_TRUE(r.exportTo(ExportFormat::SpreadsheetXml, xml));
  // The script imports nothing: doc, table, teletype and json have to be supplied by
  // runOdfPythonJson. Cells with no value type are fillers and are skipped; a number is taken from
  // its value attribute, not from the text shown.
  const QJsonArray odsCells = test::runOdfPythonJson(QStringLiteral(R"(
out = []
for row in doc.spreadsheet.getElementsByType(table.TableRow):
    for c in row.getElementsByType(table.TableCell):
        t = c.getAttribute('valuetype')
        if t: out.append([t, c.getAttribute('value') if t == 'float' else teletype.extractText(c)])
print(json.dumps(out))
)"),
                                                               {ods})
                                    .array();
  // Number is renamed to float here, so that both lists name their types alike and one set of
  // checks serves both.
  const QJsonArray xmlCells = test::runPythonJson(QStringLiteral(R"(
import json, sys, xml.etree.ElementTree as ET
ns = {'ss': 'urn:schemas-microsoft-com:office:spreadsheet'}
out = []
for d in ET.parse(sys.argv[1]).getroot().iter('{urn:schemas-microsoft-com:office:spreadsheet}Data'):
    t = d.get('{urn:schemas-microsoft-com:office:spreadsheet}Type')
    out.append(['float' if t == 'Number' else 'string', d.text])
print(json.dumps(out))
)"),
                                                  {xml})
                                 .array();
  // Two empty lists would be equal in size, so the size check below means something only after
  // this one.
  ASSERT_FALSE(odsCells.isEmpty());
  EXPECT_EQ(odsCells.size(), xmlCells.size());
  // Gives the type of the first cell with this text. A missing cell gives an empty string, which
  // equals neither type name, so it fails the check too.
  auto find = [](const QJsonArray& cells, const QString& text) {
    for (const QJsonValue& c : cells)
      if (c.toArray()[1].toString() == text) return c.toArray()[0].toString();
    return QString();
  };
  for (const QJsonArray& cells : {odsCells, xmlCells}) {
    EXPECT_EQ(find(cells, QStringLiteral("Товар 003")), QStringLiteral("string"));
    EXPECT_EQ(find(cells, QStringLiteral("Наименование")), QStringLiteral("string"));
    EXPECT_EQ(find(cells, QStringLiteral("7.5")), QStringLiteral("float"));  // 5 * 1.5
  }
}

TEST(ReportExport, CsvMatchesByteForByte) {
  QTemporaryDir dir;
  Report r;
  test::prepareTable(r, 3);
  const QString file = dir.filePath(QStringLiteral("t.csv"));
  ASSERT_TRUE(r.exportTo(ExportFormat::Csv, file));
  // Setting the variable to 1 writes the current output over the golden file before the
  // comparison, which then matches by itself. The rows written out further down do not come from
  // that file and still test the result.
  if (qEnvironmentVariableIntValue("LMW_UPDATE_GOLDEN") == 1)
    test::writeFile(test::fixturePath(QStringLiteral("platform/report/golden/table-3.csv")), test::readFile(file));
  // Compared as hex, so that a failure shows the differing bytes of cp1251 text, which is not
  // valid UTF-8 for the test log.
  EXPECT_EQ(test::toHex(test::readFile(file)).toStdString(),
            test::toHex(test::readFile(test::fixturePath(QStringLiteral("platform/report/golden/table-3.csv")))).toStdString());
  // Python's csv reader finds the table's rows worked by hand: the title,
  // the headings, goods i with quantity i at i x 1.5, the count and the page.
  const QJsonArray rows = test::runPythonJson(QStringLiteral(R"(
import csv, json, sys
print(json.dumps(list(csv.reader(open(sys.argv[1], encoding="cp1251", newline=""), delimiter=";"))))
)"),
                                              {file})
                              .array();
  // Each row becomes one line with bars between its cells, so an empty cell shows as two bars
  // together.
  QStringList got;
  for (const QJsonValue& r : rows) {
    QStringList cells;
    for (const QJsonValue& c : r.toArray()) cells << c.toString();
    got << cells.join(QLatin1Char('|'));
  }
  // Five cells a row answer to the five left edges in the layout tests: 10, 25, 120, 130 and 165
  // mm. Only the page number starts at 120, so the third cell is empty in every other row.
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(),
            QStringList({QStringLiteral("Остатки товаров на складе № 1||||"), QStringLiteral("№|Наименование||Кол-во|Цена"),
                         QStringLiteral("1|Товар 001||1|1.5"), QStringLiteral("2|Товар 002||2|3"),
                         QStringLiteral("3|Товар 003||3|4.5"), QStringLiteral("|||Всего строк: 3|"),
                         QStringLiteral("||Страница 1 из 1||")})
                .join(QLatin1Char('\n'))
                .toStdString());
}

TEST(ReportExport, RtfReadsBackAsTheReportsTexts) {
  QTemporaryDir dir;
  Report r;
  test::prepareTable(r, 120);
  const QString file = dir.filePath(QStringLiteral("t.rtf"));
  ASSERT_TRUE(r.exportTo(ExportFormat::Rtf, file));
  // unrtf's text output knows no Unicode; its HTML output does, and breaks
  // lines where alignment starts, so blanks are left out on both sides.
  QTextDocument html;
  html.setHtml(test::runTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), file}));
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  QStringList texts = readingOrder(r.prepared());
  for (QString& t : texts) t.remove(blanks);
  // With blanks gone from both sides, "Товар 001" is looked for as "Товар001", wherever the HTML
  // broke the line.
  expectInOrder(html.toPlainText().remove(blanks), texts);
}

TEST(ReportExport, PicturesOneFilePerPage) {
  QTemporaryDir dir;
  Report r;
  test::prepareTable(r, 120);
  const QString file = dir.filePath(QStringLiteral("t.png"));
  ASSERT_TRUE(r.exportTo(ExportFormat::Png, file));
  const QStringList files = pictureFiles(file, 3);
  // The number in the name counts from 1, so the file at index 2 ends in _3.
  EXPECT_EQ(QFileInfo(files[2]).fileName(), QStringLiteral("t_3.png"));
  for (const QString& f : files) {
    const QImage img(f);
    ASSERT_FALSE(img.isNull()) << f.toStdString();
    // 210 / 25.4 * 150 = 1240.2 and 297 / 25.4 * 150 = 1753.9, rounded to whole pixels.
    EXPECT_EQ(img.size(), QSize(1240, 1754));  // A4 at 150 dpi
  }
  ASSERT_TRUE(r.exportTo(ExportFormat::Jpeg, dir.filePath(QStringLiteral("t.jpg"))));
  EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("t_2.jpg"))).isNull());
  // A report not prepared exports nothing.
  Report empty;
  EXPECT_FALSE(empty.exportTo(ExportFormat::Png, dir.filePath(QStringLiteral("e.png"))));
  // Beyond returning false, the refused export must leave no file behind.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("e.png"))));
}

TEST(ReportExport, ExportFolderIsRememberedInTheWorkstationSettings) {
  QTemporaryDir dir;
  ini::IniFile ini(dir.filePath(QStringLiteral("lmw.ini")));
  // Nothing is remembered yet, so the folder passed in comes back.
  EXPECT_EQ(exportFolder(ini, QStringLiteral("/data/EXPORT")), QStringLiteral("/data/EXPORT"));
  // Only the folder part of the path is kept. Neither "sub" nor the file exists here, so
  // remembering must not depend on them.
  rememberExportFolder(ini, dir.filePath(QStringLiteral("sub/отчет.pdf")));
  // A second object reads the file while the first is still alive, so the setting must already be
  // on disk and not wait for the first one's destructor.
  ini::IniFile again(dir.filePath(QStringLiteral("lmw.ini")));
  EXPECT_EQ(exportFolder(again, QStringLiteral("/data/EXPORT")), dir.filePath(QStringLiteral("sub")));
}

TEST(ReportPrint, APageInLandscapePrintsOnItsOwnSheetOfTheCurrentPrinter) {
  QTemporaryDir dir;
  printer::Printer& p = printer::currentPrinter();
  // The folder is set before printing because the journal is read back from it below.
  p.setPdfFolder(dir.path());
  ASSERT_TRUE(p.setPrinterName(QStringLiteral("PDF")));
  Report r;
  r.load(test::templatePath(QStringLiteral("orient.lrx")));
  r.page(1).orientation = Orientation::Landscape;
  ASSERT_TRUE(r.prepare());
  ASSERT_TRUE(r.print());
  const auto journal = printer::readPdfJournal(dir.path());
  // Both pages belong to one job: one journal entry with two sheets, not an entry a page.
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0][QStringLiteral("title")].toString(), QStringLiteral("Ведомость"));
  const QJsonArray sheets = journal[0][QStringLiteral("sheets")].toArray();
  ASSERT_EQ(sheets.size(), 2);
  EXPECT_EQ(sheets[0].toArray()[2].toString(), QStringLiteral("portrait"));
  EXPECT_EQ(sheets[1].toArray()[2].toString(), QStringLiteral("landscape"));
  const QString sizes = test::runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                                  QStringLiteral("2"), journal[0][QStringLiteral("file")].toString()});
  // The journal only says how the sheet was meant to lie; the page size in the PDF itself shows
  // that it was turned.
  EXPECT_TRUE(sizes.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+842 x 595")))) << sizes.toStdString();
  // The printer object is shared and outlives this test, while the temporary folder is deleted at
  // its end, so the printer must not go on pointing there.
  p.setPdfFolder(QString());
  // Nothing prepared: nothing printed.
  Report none;
  EXPECT_FALSE(none.print());
}
