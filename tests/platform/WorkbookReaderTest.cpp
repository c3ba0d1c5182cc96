// Workbooks made by other programs' writers (openpyxl, xlwt, odfpy) read by
// our reader, cell by cell with their kinds.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>
#include <cstring>
#include <map>

#include "base/text/CodePage.h"
#include "platform/PyCheck.h"
#include "support/HeapMallocCount.h"
#include "support/TestUtil.h"
#include "platform/office/OdsWriter.h"
#include "platform/office/Sheet.h"
#include "platform/office/WorkbookReader.h"
#include "platform/office/XlsxWriter.h"

using namespace lmw;
using namespace lmw::office;

namespace {

// Writes the same small table as book.xlsx, book.xls and book.ods into the folder given as the
// argument. Row 4 is left empty and the last text stands in C5, so the used range is five rows in
// each. Only the xlsx and the ods carry a boolean in E2, and only the xlsx has a second sheet. The
// ods is also padded with repeated empty cells out to 1024 columns and past a million rows, which
// must not count as used. The empty JSON object at the end is there for runPythonJson, whose
// result is read as JSON.
const char* kMakeBooks = R"(
import sys, json, datetime
d = sys.argv[1]
import openpyxl
wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Заказ'
ws['A1'] = 'Код'; ws['B1'] = 'Цена'
ws['A2'] = 123; ws['B2'] = 12.5
ws['C2'] = datetime.date(2024, 3, 5); ws['C2'].number_format = 'DD.MM.YY'
ws['D2'] = datetime.datetime(2024, 3, 5, 9, 5, 0); ws['D2'].number_format = 'dd/mm/yyyy hh:mm'
ws['E2'] = True
ws['B3'] = 'a"b'
ws['C5'] = 'последняя'
wb.create_sheet('Второй')['A1'] = 'лист 2'
wb.save(d + '/book.xlsx')
import xlwt
wb = xlwt.Workbook(encoding='utf-8'); ws = wb.add_sheet('Заказ')
ws.write(0, 0, 'Код'); ws.write(0, 1, 'Цена')
ws.write(1, 0, 123); ws.write(1, 1, 12.5)
ws.write(1, 2, datetime.date(2024, 3, 5), xlwt.easyxf(num_format_str='DD.MM.YY'))
ws.write(1, 3, datetime.datetime(2024, 3, 5, 9, 5, 0), xlwt.easyxf(num_format_str='DD.MM.YYYY HH:MM'))
ws.write(2, 1, 'a"b')
ws.write(4, 2, 'последняя')
wb.save(d + '/book.xls')
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableRow, TableCell
from odf.text import P, S
doc = OpenDocumentSpreadsheet(); t = Table(name='Заказ')
def row(*cells, rep=None):
    r = TableRow() if rep is None else TableRow(numberrowsrepeated=rep)
    for c in cells: r.addElement(c)
    t.addElement(r)
def txt(s, **kw):
    c = TableCell(valuetype='string', **kw); c.addElement(P(text=s)); return c
row(txt('Код'), txt('Цена'))
row(TableCell(valuetype='float', value='123'), TableCell(valuetype='float', value='12.5'),
    TableCell(valuetype='date', datevalue='2024-03-05'), TableCell(valuetype='date', datevalue='2024-03-05T09:05:00'),
    TableCell(valuetype='boolean', booleanvalue='true'))
row(TableCell(), txt('a"b'))
row(TableCell(numbercolumnsrepeated=1024), rep=1)
p = P(text='после'); p.addElement(S(c=2)); p.addText('дняя')
c = TableCell(valuetype='string'); c.addElement(p)
row(TableCell(numbercolumnsrepeated=2), c, TableCell(numbercolumnsrepeated=1000))
row(TableCell(numbercolumnsrepeated=1024), rep=1048000)
doc.spreadsheet.addElement(t); doc.save(d + '/book.ods')
print(json.dumps({}))
)";

// The serial number a date cell holds: days since 30 December 1899, with the time as a fraction of
// a day. For 5 March 2024, 9:05, that is 45356 days plus 545 / 1440, about 45356.378.
double days(int y, int m, int d, int h = 0, int mi = 0) {
  return QDate(1899, 12, 30).daysTo(QDate(y, m, d)) + (h * 60 + mi) / 1440.0;
}

}  // namespace

// One set of expectations serves three formats; where the books themselves differ, the wanted
// value is chosen by file name. Indexes are zero-based, so at(1, 2) is C2.
TEST(WorkbookReader, ReadsBooksOfOtherWriters) {
  QTemporaryDir dir;
  test::runPythonJson(QString::fromUtf8(kMakeBooks), {dir.path()});
  for (const char* name : {"book.xlsx", "book.xls", "book.ods"}) {
    SCOPED_TRACE(name);
    const SheetData d = readWorkbookSheet(dir.filePath(name));
    EXPECT_EQ(d.rows, 5);
    // The xls has no boolean in E2, so its widest row ends at D2.
    EXPECT_EQ(d.cols, std::string(name) == "book.xls" ? 4 : 5);
    EXPECT_EQ(d.at(0, 0).text, QStringLiteral("Код"));
    EXPECT_EQ(d.at(1, 0).kind, ReadCell::Number);
    EXPECT_DOUBLE_EQ(d.at(1, 0).number, 123);
    EXPECT_DOUBLE_EQ(d.at(1, 1).number, 12.5);
    EXPECT_EQ(d.at(1, 2).kind, ReadCell::Date);
    EXPECT_NEAR(d.at(1, 2).number, days(2024, 3, 5), 1e-9);
    EXPECT_EQ(d.at(1, 3).kind, ReadCell::Date);
    // The time is a fraction that each writer rounds in its own way, hence the looser bound: 1e-6
    // of a day is under a tenth of a second.
    EXPECT_NEAR(d.at(1, 3).number, days(2024, 3, 5, 9, 5), 1e-6);
    EXPECT_EQ(d.at(2, 1).text, QStringLiteral("a\"b"));
    // Nothing was written to row 4, yet it lies inside the used range: such a place must read as
    // an empty cell, not fail.
    EXPECT_EQ(d.at(3, 0).kind, ReadCell::Empty);
    // The ods text is split by a text:s element standing for two blanks, so the reader has to join
    // both pieces and put the two blanks between them.
    EXPECT_EQ(d.at(4, 2).text,
              std::string(name) == "book.ods" ? QStringLiteral("после  дняя") : QStringLiteral("последняя"));
  }
  // The second argument is the sheet's zero-based index, 0 when left out; the book has two sheets,
  // so 5 names none and throws.
  EXPECT_EQ(readWorkbookSheet(dir.filePath("book.xlsx"), 1).at(0, 0).text, QStringLiteral("лист 2"));
  EXPECT_THROW(readWorkbookSheet(dir.filePath("book.xlsx"), 5), OfficeError);
}

// Names are listed without reading a sheet's cells into the test, and a missing file throws here
// just as it does for reading.
TEST(WorkbookReader, SheetNamesInWorkbookOrder) {
  QTemporaryDir dir;
  test::runPythonJson(QString::fromUtf8(kMakeBooks), {dir.path()});
  EXPECT_EQ(workbookSheetNames(dir.filePath("book.xlsx")), (QStringList{QStringLiteral("Заказ"), QStringLiteral("Второй")}));
  EXPECT_EQ(workbookSheetNames(dir.filePath("book.ods")), QStringList{QStringLiteral("Заказ")});
  // The script names this sheet Заказ, but for an xls the names come back as numbered ones. Code
  // that looks a sheet up by its name can't count on the stored name for this format.
  EXPECT_EQ(workbookSheetNames(dir.filePath("book.xls")), QStringList{QStringLiteral("Лист1")});
  EXPECT_THROW(workbookSheetNames(dir.filePath("none.xlsx")), OfficeError);
}

// Covers a sound book under the wrong extension, a file that only begins like a zip, and a path
// with no file. The last two must give the same exception type, so callers need a single catch.
TEST(WorkbookReader, KindIsToldByContentsAndBadFilesAreRefused) {
  QTemporaryDir dir;
  Workbook wb;
  wb.sheet(0).setText(0, 0, QStringLiteral("один"));
  const QString misnamed = dir.filePath("orders.xls");  // an xlsx under an old name
  writeXlsx(wb, misnamed);
  // Going by the extension would send this file to the xls reader, which can't read a zip package.
  EXPECT_EQ(detectWorkbookFormat(misnamed), WorkbookFormat::Xlsx);
  const SheetData d = readWorkbookSheet(misnamed);
  EXPECT_EQ(d.rows, 1);
  EXPECT_EQ(d.cols, 1);
  EXPECT_EQ(d.at(0, 0).text, QStringLiteral("один"));

  // The four leading bytes are a zip entry's signature, so telling the format by them succeeds and
  // the failure has to come from opening the archive.
  QFile junk(dir.filePath("junk.xlsx"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("PK\x03\x04 not really a zip");
  junk.close();
  EXPECT_THROW(readWorkbookSheet(junk.fileName()), OfficeError);
  EXPECT_THROW(readWorkbookSheet(dir.filePath("missing.xlsx")), OfficeError);
}

// Neither call names an encoding or a separator: the reader must tell windows-1251 with semicolons
// from UTF-8 with commas by the file alone.
TEST(WorkbookReader, TextWithSeparators) {
  QTemporaryDir dir;
  const QString a = dir.filePath("orders.csv");
  QFile f(a);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Three records in four lines of text, since the line break inside quotes belongs to its field.
  // The second record also has a separator and doubled quotes inside a quoted field, which must
  // give one cell and single quotes.
  f.write(cp::toCp1251(
      QStringLiteral("Код;Наименование;Кол\r\n123;\"Сок \"\"Лето\"\"; 1 л\";2.5\r\n;\"две\nстроки\";\"7\"\r\n")));
  f.close();
  const SheetData d = readWorkbookSheet(a);
  EXPECT_EQ(d.rows, 3);
  EXPECT_EQ(d.cols, 3);
  EXPECT_EQ(d.at(0, 1).text, QStringLiteral("Наименование"));
  // Unquoted digits become a number, while the quoted 7 in the last record stays text; quoting is
  // how a file keeps a code such as 007 from losing its zeros.
  EXPECT_EQ(d.at(1, 0).kind, ReadCell::Number);
  EXPECT_DOUBLE_EQ(d.at(1, 0).number, 123);
  EXPECT_EQ(d.at(1, 1).text, QStringLiteral("Сок \"Лето\"; 1 л"));
  EXPECT_DOUBLE_EQ(d.at(1, 2).number, 2.5);
  // The record begins with a separator, so its first field is empty but still holds its column:
  // the text after it must land in column 1.
  EXPECT_EQ(d.at(2, 0).kind, ReadCell::Empty);
  EXPECT_EQ(d.at(2, 1).text, QStringLiteral("две\nстроки"));
  EXPECT_EQ(d.at(2, 2).kind, ReadCell::Text);  // quoted: kept as written

  const QString b = dir.filePath("utf.txt");
  QFile g(b);
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  // No line break ends the last record; it must still be counted, giving two rows.
  g.write(QStringLiteral("имя,цена\nчай,10").toUtf8());
  g.close();
  const SheetData e = readWorkbookSheet(b);
  EXPECT_EQ(e.rows, 2);
  EXPECT_EQ(e.at(1, 0).text, QStringLiteral("чай"));
  EXPECT_DOUBLE_EQ(e.at(1, 1).number, 10);
}

// Takes a foreign book into memory, writes it as xlsx and as ods, and reads both back. A date is a
// number plus a format, so it survives only if the loader marks the format as a date and each
// writer stores it as one.
TEST(WorkbookReader, LoadedBookKeepsValuesAndDatesThroughBothWriters) {
  QTemporaryDir dir;
  test::runPythonJson(QString::fromUtf8(kMakeBooks), {dir.path()});
  const Workbook wb = loadWorkbook(dir.filePath("book.xlsx"));
  ASSERT_EQ(wb.sheetCount(), 2);
  // Checked before writing, so that a date lost on loading isn't mistaken for a writer's failure.
  EXPECT_TRUE(wb.sheet(0).formatOf(wb.sheet(0).cell(1, 2)).date);
  writeXlsx(wb, dir.filePath("again.xlsx"));
  writeOds(wb, dir.filePath("again.ods"));
  for (const char* name : {"again.xlsx", "again.ods"}) {
    SCOPED_TRACE(name);
    const SheetData d = readWorkbookSheet(dir.filePath(name));
    EXPECT_EQ(d.at(0, 0).text, QStringLiteral("Код"));
    EXPECT_DOUBLE_EQ(d.at(1, 1).number, 12.5);
    EXPECT_EQ(d.at(1, 2).kind, ReadCell::Date);
    EXPECT_NEAR(d.at(1, 3).number, days(2024, 3, 5, 9, 5), 1e-6);
    EXPECT_EQ(readWorkbookSheet(dir.filePath(name), 1).at(0, 0).text, QStringLiteral("лист 2"));
  }
  // openpyxl reads the result as a second judge: our reader and writer could agree on a mistake
  // that another program would not accept.
  const auto j = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([str(ws['C2'].value), ws['C2'].number_format]))
)"),
                                     {dir.filePath("again.xlsx")});
  EXPECT_EQ(j.array().at(0).toString(), "2024-03-05 00:00:00");
  // The source book had DD.MM.YY in capitals; the code comes out of the round trip in small
  // letters.
  EXPECT_EQ(j.array().at(1).toString(), "dd.mm.yy");
}

namespace {

// Small hand-made books that name far corners of a sheet.
const char* kMakeFarBooks = R"(
import sys, json, zipfile
d = sys.argv[1]
def xlsx(name, sheet):
    with zipfile.ZipFile(d + '/' + name, 'w') as z:
        z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
        z.writestr('xl/workbook.xml', '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                   'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                   '<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
        z.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                   '<sheetData>' + sheet + '</sheetData></worksheet>')
xlsx('corner.xlsx', '<row r="1"><c r="A1" t="inlineStr"><is><t>a</t></is></c></row>'
                    '<row r="1048576"><c r="XFD1048576"><v>7</v></c></row>')
xlsx('letters.xlsx', '<row r="1"><c r="' + 'Z' * 40 + '1"><v>1</v></c></row>')
xlsx('column.xlsx', '<row r="1"><c r="XFE1"><v>1</v></c></row>')
xlsx('row.xlsx', '<row r="99999999999999999999"><c><v>1</v></c></row>')
def ods(name, rows):
    with zipfile.ZipFile(d + '/' + name, 'w') as z:
        z.writestr('mimetype', 'application/vnd.oasis.opendocument.spreadsheet')
        z.writestr('content.xml', '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
                   'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
                   'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>'
                   '<table:table>' + rows + '</table:table></office:spreadsheet></office:body></office:document-content>')
v = '<table:table-cell office:value-type="float" office:value="1"%s/>'
ods('repeated.ods', '<table:table-row table:number-rows-repeated="1048576">' + v % ' table:number-columns-repeated="16384"' + '</table:table-row>')
ods('wide.ods', '<table:table-row><table:table-cell table:number-columns-repeated="16383"/>' + v % ' table:number-columns-repeated="2"' + '</table:table-row>')
ods('deep.ods', '<table:table-row table:number-rows-repeated="4294967300"><table:table-cell/></table:table-row>'
                '<table:table-row>' + v % '' + '</table:table-row>')
ods('blanks.ods', '<table:table-row><table:table-cell office:value-type="string"><text:p>a<text:s text:c="2000000000"/></text:p>'
                  '</table:table-cell></table:table-row>')
ods('edges.ods', '<table:table-row table:number-rows-repeated="600000"><table:table-cell table:number-columns-repeated="16383"/>'
                 + v % '' + '</table:table-row>')
ods('nested.ods', '<table:table-row><table:table-cell office:value-type="string"><text:p>' + '<text:span>' * 200000 + 'x'
                  + '</text:span>' * 200000 + '</text:p></table:table-cell></table:table-row>')
ods('groups.ods', '<table:table-row-group>' * 200000 + '</table:table-row-group>' * 200000)
open(d + '/wide.csv', 'w').write(';' * 16384 + 'x\n')
open(d + '/deep.csv', 'w').write('\n' * 1048576 + 'x\n')
open(d + '/edge.csv', 'w').write('\n' * 1048575 + ';' * 16383 + 'x\n')
print(json.dumps({}))
)";

}  // namespace

// Positions in a file are only claims, so a few bytes can name a cell at the far end of a sheet.
// The full sheet is 1048576 rows by 16384 columns, 2^34 places, far too many to allocate. The test
// holds the reader to storing just the cells present, to accepting the very last place, and to
// refusing the first one after it, along with nesting too deep to follow.
TEST(WorkbookReader, FarCornersKeepOnlyTheCellsPresentAndBeyondTheSheetIsRefused) {
  QTemporaryDir dir;
  test::runPythonJson(QString::fromUtf8(kMakeFarBooks), {dir.path()});
  const SheetData corner = readWorkbookSheet(dir.filePath("corner.xlsx"));
  EXPECT_EQ(corner.rows, 1048576);
  EXPECT_EQ(corner.cols, 16384);
  // Just A1 and XFD1048576 are stored, though rows and cols report the whole sheet. Code that
  // walks a sheet by rows and cols instead of cells() would visit 2^34 places here.
  EXPECT_EQ(corner.cells().size(), 2u);
  EXPECT_EQ(corner.at(1048575, 16383).number, 7);
  EXPECT_EQ(corner.at(0, 0).text, QStringLiteral("a"));
  // The in-memory workbook must take the same corner, here with one long row at the bottom and a
  // short one at the top.
  EXPECT_EQ(loadWorkbook(dir.filePath("corner.xlsx")).sheet(0).cell(1048575, 16383).number, 7);
  // 1048575 line breaks and then 16383 separators put x at row index 1048575, column index 16383:
  // the last place allowed. The files wide.csv and deep.csv each go one step further and are
  // refused below.
  const SheetData edge = readWorkbookSheet(dir.filePath("edge.csv"));
  EXPECT_EQ(edge.at(1048575, 16383).text, QStringLiteral("x"));
  EXPECT_EQ(edge.cells().size(), 1u);

  // Each book passes the edge in its own way. XFE is column 16385, one after XFD. Forty letters,
  // or a row of twenty digits, overflow an integer if added up unchecked. In wide.ods 16383 empty
  // cells and a value repeated twice reach column 16385. The repeat of 4294967300 in deep.ods
  // would become 4 if cut to 32 bits and put its value on a valid row.
  for (const char* name :
       {"letters.xlsx", "column.xlsx", "row.xlsx", "wide.ods", "deep.ods", "wide.csv", "deep.csv"}) {
    // EXPECT_THROW would accept an OfficeError for any reason; catching it here lets the message
    // show that the position was what got refused. Without a throw, ADD_FAILURE names the book.
    try {
      readWorkbookSheet(dir.filePath(name));
      ADD_FAILURE() << name;
    } catch (const OfficeError& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Ячейка за пределами листа"))) << e.what();
    }
  }
  // A value at the right edge of many rows reads as the cells present, but
  // a workbook in memory would hold every row to its edge: refused.
  EXPECT_EQ(readWorkbookSheet(dir.filePath("edges.ods")).cells().size(), 600000u);
  // In numbers: 600000 rows of 16384 cells are almost ten thousand million cells in memory, for
  // 600000 values.
  EXPECT_THROW(loadWorkbook(dir.filePath("edges.ods")), OfficeError);
  // Nesting beyond any spreadsheet's own would run out of stack.
  EXPECT_THROW(readWorkbookSheet(dir.filePath("nested.ods")), OfficeError);
  // Here the row groups are nested, above any row, while nested.ods nests spans inside one cell's
  // text: two separate places where the depth needs a limit.
  EXPECT_THROW(readWorkbookSheet(dir.filePath("groups.ods")), OfficeError);
  // One value repeated over the whole sheet: refused before it is filled.
  EXPECT_THROW(readWorkbookSheet(dir.filePath("repeated.ods")), OfficeError);
  // Two thousand million repeated blanks are cut to what a cell can hold.
  EXPECT_EQ(readWorkbookSheet(dir.filePath("blanks.ods")).at(0, 0).text.size(), 32767);
}

// The crash must stay out of the calling process: if it did not, the whole test program would end
// here and the later checks would never run.
TEST(WorkbookReader, AnXlsThatCrashesTheLibraryIsUnreadableAndTheProgramGoesOn) {
  // Found by fuzzing: libfreexl reads past its buffer on it and dies.
  const QString bad = test::fixturePath(QStringLiteral("fuzz/corpus/workbook_xls/regress-freexl-segfault"));
  // Stops the test if the file isn't taken for an xls, since it would then be refused by some
  // other reader and prove nothing about the crash.
  ASSERT_EQ(detectWorkbookFormat(bad), WorkbookFormat::Xls);
  // The second round shows that a crash leaves the reader able to take the next request and to
  // give the same answer.
  for (int i = 0; i < 2; ++i) {
    try {
      readWorkbookSheet(bad);
      ADD_FAILURE() << "read";
    } catch (const OfficeError& e) {
      // The message carries the full path, so the user can tell which file failed.
      EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Не удалось прочитать файл ") + bad);
    }
  }
  EXPECT_THROW(loadWorkbook(bad), OfficeError);
  // The reader is still there for a sound book, and a sheet it lacks is told
  // as such, not as a crash.
  const QString good = test::fixturePath(QStringLiteral("fuzz/corpus/workbook_xls/seed-xlwt"));
  // Comes after three failed reads of the bad file, so it also shows that nothing of them is left
  // over in the next result.
  const SheetData d = readWorkbookSheet(good);
  EXPECT_EQ(d.at(0, 0).text, QStringLiteral("Код"));
  EXPECT_DOUBLE_EQ(d.at(1, 1).number, 12.5);
  try {
    // The index is zero-based and the message counts from one: index 3 is reported as sheet 4.
    readWorkbookSheet(good, 3);
    ADD_FAILURE() << "sheet 4";
  } catch (const OfficeError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("В книге нет листа с номером 4"));
  }
}

namespace {

// A book of one sheet whose sheetData holds `cells` as written, with the
// shared strings and the styles parts given (none where empty).
void writeOneSheetBook(const QString& path, const QString& cells, const QString& strings = {},
                       const QString& styles = {}) {
  // The script takes the path, cells, strings and styles as arguments 1 to 4 and leaves out a part
  // whose argument is empty. The XML is pasted in as it is, with no escaping, so tests can write
  // forms that a spreadsheet library would never produce. The namespace is declared on the root
  // elements, so cells need no prefix. All the cells travel in a single argument, which the system
  // limits in length.
  const QString script = QStringLiteral(
      "import sys, zipfile, json\n"
      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
      "    z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>')\n"
      "    z.writestr('xl/workbook.xml', '<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" '\n"
      "               'xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">'\n"
      "               '<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>')\n"
      "    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">'\n"
      "               '<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>')\n"
      "    z.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">'\n"
      "               '<sheetData>' + sys.argv[2] + '</sheetData></worksheet>')\n"
      "    main = ' xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">'\n"
      "    if sys.argv[3]: z.writestr('xl/sharedStrings.xml', '<sst' + main + sys.argv[3] + '</sst>')\n"
      "    if sys.argv[4]: z.writestr('xl/styles.xml', '<styleSheet' + main + sys.argv[4] + '</styleSheet>')\n"
      "print(json.dumps({}))\n");
  test::runPythonJson(script, {path, cells, strings, styles});
}

}  // namespace

// Number cells as other writers may put them: each reads as the general text
// conversion reads its value (the same bits), and what that conversion
// refuses stays the cell's text.
TEST(WorkbookReader, NumberCellsReadAsTheirTextConvertsWhateverTheirForm) {
  // The list holds plain values, both ends of the double range and beyond, odd but common
  // spellings such as "1." and "+5", and strings like "1e" and "0x10" that are no decimal numbers.
  const std::vector<const char*> values{"12",     "-2.5",  "1E-3",      "2.675",  "0.1",   "-0",
                                        "1e+300", "1e999", "4.9e-324",  "1e-400", "1.",    ".5",
                                        " 5",     "+5",    "0x10",      "1e",     "-",     "00012.50",
                                        "123456789012345678901234567890.123456789", "2.2250738585072014E-308"};
  // Value number i goes to A(i + 1), one per row, so the loop below finds it at row i, column 0.
  QString cells;
  for (size_t i = 0; i < values.size(); ++i)
    cells += QStringLiteral("<row r=\"%1\"><c r=\"A%1\"><v>%2</v></c></row>").arg(i + 1).arg(QString::fromLatin1(values[i]));
  QTemporaryDir dir;
  writeOneSheetBook(dir.filePath("n.xlsx"), cells);
  const SheetData sh = readWorkbookSheet(dir.filePath("n.xlsx"));
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i]);
    bool ok = false;
    const double want = QString::fromLatin1(values[i]).toDouble(&ok);
    const ReadCell& c = sh.at(int(i), 0);
    if (ok) {
      EXPECT_EQ(c.kind, ReadCell::Number);
      // Bits are compared because == is too weak: -0 equals 0 by value, and only the sign bit
      // tells them apart.
      EXPECT_EQ(std::memcmp(&c.number, &want, sizeof want), 0) << c.number << " " << want;
    } else {
      // A refused value must not turn into 0 or vanish: "0x10" stays readable to the user as the
      // file has it.
      EXPECT_EQ(c.kind, ReadCell::Text);
      EXPECT_EQ(c.text, QString::fromLatin1(values[i]));
    }
  }
}

// Cells as a hand-written sheet may hold them: out of order in a row and
// across rows, one named twice (the later value stands), attributes in any
// order, names that only begin like r, t or s, prefixed names, and cells
// with no reference at all.
TEST(WorkbookReader, CellsOutOfOrderNamedTwiceOrWithOddAttributesReadAsWritten) {
  // Ten cell elements for eight places: A2 is named twice in one row, and A1 again in a second row
  // 1 at the end. In row 4 the names tt, rr and ss only look like the real ones; matching by first
  // letter would make the value a text or move it to C9. Row 6 gives no references, so its cells
  // take A6 and B6 by their order.
  const QString cells = QStringLiteral(
      "<row r=\"1\"><c s=\"0\" r=\"B1\"><v>2</v></c><c r=\"A1\"><v>1</v></c></row>"
      "<row r=\"3\"><c t=\"str\" r=\"A3\"><v>x</v></c></row>"
      "<row r=\"2\"><c r=\"A2\"><v>5</v></c><c r=\"A2\"><v>6</v></c></row>"
      "<row r=\"4\"><c tt=\"str\" r=\"A4\" rr=\"C9\" ss=\"1\"><v>7</v></c></row>"
      "<row r=\"5\"><x:c xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" x:r=\"B5\" "
      "x:t=\"str\"><x:v>y</x:v></x:c></row>"
      "<row r=\"6\"><c><v>8</v></c><c><v>9</v></c></row>"
      "<row r=\"1\"><c r=\"A1\"><v>3</v></c></row>");
  QTemporaryDir dir;
  writeOneSheetBook(dir.filePath("o.xlsx"), cells);
  const SheetData sh = readWorkbookSheet(dir.filePath("o.xlsx"));
  // Reading rr="C9" as a reference would give 9 rows and 3 columns, so the size alone would betray
  // it.
  EXPECT_EQ(sh.rows, 6);
  EXPECT_EQ(sh.cols, 2);
  EXPECT_EQ(sh.cells().size(), 8u);
  // Wanted values in row and column order. A1 is 3 from the second row 1, not the 1 given first,
  // and A2 is 6, the later of its two values.
  const struct {
    int r, c;
    ReadCell::Kind kind;
    double number;
    const char* text;
  } want[] = {{0, 0, ReadCell::Number, 3, ""},  {0, 1, ReadCell::Number, 2, ""}, {1, 0, ReadCell::Number, 6, ""},
              {2, 0, ReadCell::Text, 0, "x"},   {3, 0, ReadCell::Number, 7, ""}, {4, 1, ReadCell::Text, 0, "y"},
              {5, 0, ReadCell::Number, 8, ""},  {5, 1, ReadCell::Number, 9, ""}};
  for (const auto& w : want) {
    SCOPED_TRACE(std::to_string(w.r) + "," + std::to_string(w.c));
    const ReadCell& c = sh.at(w.r, w.c);
    EXPECT_EQ(c.kind, w.kind);
    EXPECT_EQ(c.number, w.number);
    EXPECT_EQ(c.text, QString::fromUtf8(w.text));
  }
}

namespace {

// Every cell present, in the order the sheet hands them out.
std::vector<std::string> listedCells(const SheetData& sh) {
  // One line per cell as "row,col kind number text". The kind is printed as the enum's number, so
  // a reordering of ReadCell::Kind changes these lines. A cell without text ends in a blank, which
  // the wanted lines must keep. The text is put in last, so a percent sign with a digit in it is
  // not taken for a place to fill.
  std::vector<std::string> out;
  for (const SheetCell& x : sh.cells())
    out.push_back(QStringLiteral("%1,%2 %3 %4 %5")
                      .arg(x.row)
                      .arg(x.col)
                      .arg(int(x.value.kind))
                      .arg(x.value.number)
                      .arg(x.value.text)
                      .toStdString());
  return out;
}

}  // namespace

// The cells of a sheet come out by row and then column whatever order the
// file gives them in: shared strings (plain and in runs), inline strings,
// dates by a built-in and by a custom format, a cell named again later (the
// later value stands, unless it is empty), shared string indexes written
// oddly, and a far corner with a cell given after it.
TEST(WorkbookReader, CellsComeOutByRowAndColumnWithTheirValues) {
  // Four strings by index: 0 is первая, 1 is рич joined from two runs, 2 is empty, 3 is три.
  const QString strings = QStringLiteral(
      "<si><t>первая</t></si><si><r><t>ри</t></r><r><t>ч</t></r></si><si><t></t></si><si><t>три</t></si>");
  // A cell's s attribute picks an entry of cellXfs by its place: 1 is format 14, a built-in date;
  // 2 is the custom dd.mm.yyyy; 3 is the custom 0.00. So 45000.5 under s="2" is a date, while 2.5
  // under s="3" must stay a plain number although its format is custom as well.
  const QString styles = QStringLiteral(
      "<numFmts><numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy\"/><numFmt numFmtId=\"165\" formatCode=\"0.00\"/>"
      "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
      "</cellXfs>");
  // Row 2 carries the odd string indexes. 03, " 3" and +3 all mean index 3; 9 and -1 lie outside
  // the four strings and leave no cell; 3x falls back to index 0. 4294967299 is 2^32 + 3, which
  // would pass for index 3 if cut to 32 bits, but it too reads as the first string. Row 1 comes
  // back later with a new B1 and an empty A1: B1 changes and A1 keeps рич. A4 is given twice, and
  // the number replaces the text along with its kind.
  const QString cells = QStringLiteral(
      "<row r=\"3\"><c r=\"C3\" t=\"s\"><v>0</v></c><c r=\"A3\" s=\"1\"><v>45000</v></c></row>"
      "<row r=\"1\"><c r=\"B1\" t=\"inlineStr\"><is><t>в строке</t></is></c><c r=\"A1\" t=\"s\"><v>1</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" s=\"2\"><v>45000.5</v></c><c r=\"B2\" s=\"3\"><v>2.5</v></c>"
      "<c r=\"C2\" t=\"s\"><v>2</v></c><c r=\"D2\" t=\"s\"><v>9</v></c><c r=\"E2\" t=\"b\"><v>1</v></c>"
      "<c r=\"F2\" t=\"e\"><v>#N/A</v></c><c r=\"G2\" t=\"s\"><v>03</v></c><c r=\"H2\" t=\"s\"><v> 3</v></c>"
      "<c r=\"I2\" t=\"s\"><v>+3</v></c><c r=\"J2\" t=\"s\"><v>-1</v></c><c r=\"K2\" t=\"s\"><v>3x</v></c>"
      "<c r=\"L2\" t=\"s\"><v>4294967299</v></c></row>"
      "<row r=\"1\"><c r=\"B1\" t=\"str\"><v>позже</v></c><c r=\"A1\" t=\"str\"><v></v></c></row>"
      "<row r=\"1048576\"><c r=\"XFD1048576\"><v>7</v></c></row>"
      "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>3</v></c><c r=\"A4\"><v>4</v></c></row>");
  QTemporaryDir dir;
  writeOneSheetBook(dir.filePath("p.xlsx"), cells, strings, styles);
  const SheetData sh = readWorkbookSheet(dir.filePath("p.xlsx"));
  EXPECT_EQ(sh.rows, 1048576);
  EXPECT_EQ(sh.cols, 16384);
  // An index that is no whole number reads as the first string, as it always has.
  const std::vector<std::string> want{"0,0 2 0 рич",     "0,1 2 0 позже",  "1,0 4 45000.5 ", "1,1 1 2.5 ",
                                      "1,4 3 1 ",        "1,5 5 0 #N/A",   "1,6 2 0 три",    "1,7 2 0 три",
                                      "1,8 2 0 три",     "1,10 2 0 первая", "1,11 2 0 первая", "2,0 4 45000 ",
                                      "2,2 2 0 первая",  "3,0 1 4 ",       "1048575,16383 1 7 "};
  // Comparing the whole listing catches a wrong order, an extra cell and a duplicate at once, none
  // of which single lookups would show.
  EXPECT_EQ(listedCells(sh), want);
  EXPECT_EQ(sh.at(1, 6).text, QStringLiteral("три"));
  EXPECT_EQ(sh.at(1048575, 16383).number, 7);
  // Places that must be empty: C2 names the empty string, D2 and J2 name strings that don't exist,
  // and the rest were never written, among them the left neighbour of the far corner.
  for (const auto& [r, c] : {std::pair{1, 2}, {1, 3}, {1, 9}, {1, 12}, {0, 2}, {4, 0}, {1048575, 16382}})
    EXPECT_EQ(sh.at(r, c).kind, ReadCell::Empty) << r << "," << c;

  // Without the far corner, with empty rows between: every place of the
  // used range and one beyond it looks up what the listing holds.
  QString near = cells;
  // Moves the last cell from XFD1048576 to B41. The used range shrinks to 41 by 12, L2 now being
  // the rightmost cell, and can be walked place by place, with rows 5 to 40 empty.
  near.replace(QStringLiteral("r=\"1048576\"><c r=\"XFD1048576\""), QStringLiteral("r=\"41\"><c r=\"B41\""));
  writeOneSheetBook(dir.filePath("q.xlsx"), near, strings, styles);
  const SheetData nearSheet = readWorkbookSheet(dir.filePath("q.xlsx"));
  ASSERT_EQ(nearSheet.rows, 41);
  ASSERT_EQ(nearSheet.cols, 12);
  // The corner sorts last, so dropping the final line and adding B41 gives the new listing.
  std::vector<std::string> wantNear(want.begin(), want.end() - 1);
  wantNear.push_back("40,1 1 7 ");
  EXPECT_EQ(listedCells(nearSheet), wantNear);
  // The listing keyed by place, with text and number joined into one string, so that each lookup
  // can be checked by a single comparison.
  std::map<std::pair<int, int>, QString> listed;
  for (const SheetCell& x : nearSheet.cells()) listed[{x.row, x.col}] = x.value.text + QString::number(x.value.number);
  // Runs from -1 up to rows and cols themselves, one step outside on every side: 43 by 14 places.
  // at() must answer Empty out there too, so callers need no bounds check of their own.
  for (int r = -1; r <= nearSheet.rows; ++r)
    for (int c = -1; c <= nearSheet.cols; ++c) {
      const ReadCell& v = nearSheet.at(r, c);
      // A place missing from the listing must look empty through at(), and a listed one must give
      // the same value: the two ways into the sheet may not disagree.
      const auto it = listed.find({r, c});
      if (it == listed.end()) {
        EXPECT_EQ(v.kind, ReadCell::Empty) << r << "," << c;
      } else {
        EXPECT_EQ(v.text + QString::number(v.number), it->second) << r << "," << c;
      }
    }
}

// An inline text takes one block of the heap, its own: none for texts of
// the cell's type or value made and dropped.
TEST(WorkbookReader, AnInlineTextCellTakesOneBlockOfTheHeap) {
  // At roughly 80 bytes a row the XML comes to some 80 KB, under the 128 KB that Linux allows a
  // single argument. Raising the count much further would keep the script from starting.
  constexpr int kRows = 1000;  // the cells go to the writer as one argument
  QString cells;
  for (int r = 1; r <= kRows; ++r)
    cells += QStringLiteral("<row r=\"%1\"><c r=\"B%1\" t=\"inlineStr\"><is><t>Товар %1</t></is></c></row>").arg(r);
  // With no references, this row follows row 1000 and its cell lands in A1001. It holds both a
  // value and an inline text, and the text must win over the 9; xml:space="preserve" keeps the
  // blanks at its ends.
  cells += QStringLiteral("<row><c t=\"inlineStr\"><v>9</v><is><t xml:space=\"preserve\"> с краю </t></is></c></row>");
  QTemporaryDir dir;
  const QString path = dir.filePath("t.xlsx");
  writeOneSheetBook(path, cells);
  // Memory that is kept for the thread and reused is taken in this unmeasured read; otherwise it
  // would be counted against the texts below.
  readWorkbookSheet(path);  // the thread's spare block of cells and inflater made
  SheetData sh;
  // sh lives outside the lambda so the result can be checked after counting. The bound below is
  // 1400 blocks for 1001 texts: a second block for every text would make over 2000 and fail, while
  // the fixed costs still fit.
  const long mallocs = test::heap::mallocsOf([&] { sh = readWorkbookSheet(path); });
  // A read that returned few rows would also use few blocks, so the size is settled before the
  // count is trusted.
  ASSERT_EQ(sh.rows, kRows + 1);
  EXPECT_EQ(sh.at(6, 1).text, QStringLiteral("Товар 7"));
  EXPECT_EQ(sh.at(kRows, 0).text, QStringLiteral(" с краю "));
  // Beside the texts: the parts' bytes, their documents' pages, the archive's
  // handles, a few hundred at most.
  EXPECT_LT(mallocs, kRows + 400) << mallocs << " blocks for " << kRows + 1 << " texts";
}
