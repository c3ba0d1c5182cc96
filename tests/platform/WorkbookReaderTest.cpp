// Workbooks made by other programs' writers (openpyxl, xlwt, odfpy) read by
// our reader, cell by cell with their kinds.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "base/CodePage.h"
#include "platform/PyCheck.h"
#include "platform/office/OdsWriter.h"
#include "platform/office/Sheet.h"
#include "platform/office/WorkbookReader.h"
#include "platform/office/XlsxWriter.h"

using namespace lmw;
using namespace lmw::office;

namespace {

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

double days(int y, int m, int d, int h = 0, int mi = 0) {
  return QDate(1899, 12, 30).daysTo(QDate(y, m, d)) + (h * 60 + mi) / 1440.0;
}

}  // namespace

TEST(WorkbookReader, ReadsBooksOfOtherWriters) {
  QTemporaryDir dir;
  test::runPythonJson(QString::fromUtf8(kMakeBooks), {dir.path()});
  for (const char* name : {"book.xlsx", "book.xls", "book.ods"}) {
    SCOPED_TRACE(name);
    const SheetData d = readWorkbookSheet(dir.filePath(name));
    EXPECT_EQ(d.rows, 5);
    EXPECT_EQ(d.cols, std::string(name) == "book.xls" ? 4 : 5);
    EXPECT_EQ(d.at(0, 0).text, QStringLiteral("Код"));
    EXPECT_EQ(d.at(1, 0).kind, ReadCell::Number);
    EXPECT_DOUBLE_EQ(d.at(1, 0).number, 123);
    EXPECT_DOUBLE_EQ(d.at(1, 1).number, 12.5);
    EXPECT_EQ(d.at(1, 2).kind, ReadCell::Date);
    EXPECT_NEAR(d.at(1, 2).number, days(2024, 3, 5), 1e-9);
    EXPECT_EQ(d.at(1, 3).kind, ReadCell::Date);
    EXPECT_NEAR(d.at(1, 3).number, days(2024, 3, 5, 9, 5), 1e-6);
    EXPECT_EQ(d.at(2, 1).text, QStringLiteral("a\"b"));
    EXPECT_EQ(d.at(3, 0).kind, ReadCell::Empty);
    EXPECT_EQ(d.at(4, 2).text,
              std::string(name) == "book.ods" ? QStringLiteral("после  дняя") : QStringLiteral("последняя"));
  }
  EXPECT_EQ(readWorkbookSheet(dir.filePath("book.xlsx"), 1).at(0, 0).text, QStringLiteral("лист 2"));
  EXPECT_THROW(readWorkbookSheet(dir.filePath("book.xlsx"), 5), OfficeError);
}

TEST(WorkbookReader, KindIsToldByContentsAndBadFilesAreRefused) {
  QTemporaryDir dir;
  Workbook wb;
  wb.sheet(0).setText(0, 0, QStringLiteral("один"));
  const QString misnamed = dir.filePath("orders.xls");  // an xlsx under an old name
  writeXlsx(wb, misnamed);
  EXPECT_EQ(detectWorkbookFormat(misnamed), WorkbookFormat::Xlsx);
  const SheetData d = readWorkbookSheet(misnamed);
  EXPECT_EQ(d.rows, 1);
  EXPECT_EQ(d.cols, 1);
  EXPECT_EQ(d.at(0, 0).text, QStringLiteral("один"));

  QFile junk(dir.filePath("junk.xlsx"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("PK\x03\x04 not really a zip");
  junk.close();
  EXPECT_THROW(readWorkbookSheet(junk.fileName()), OfficeError);
  EXPECT_THROW(readWorkbookSheet(dir.filePath("missing.xlsx")), OfficeError);
}

TEST(WorkbookReader, TextWithSeparators) {
  QTemporaryDir dir;
  const QString a = dir.filePath("orders.csv");
  QFile f(a);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(cp::toCp1251(
      QStringLiteral("Код;Наименование;Кол\r\n123;\"Сок \"\"Лето\"\"; 1 л\";2.5\r\n;\"две\nстроки\";\"7\"\r\n")));
  f.close();
  const SheetData d = readWorkbookSheet(a);
  EXPECT_EQ(d.rows, 3);
  EXPECT_EQ(d.cols, 3);
  EXPECT_EQ(d.at(0, 1).text, QStringLiteral("Наименование"));
  EXPECT_EQ(d.at(1, 0).kind, ReadCell::Number);
  EXPECT_DOUBLE_EQ(d.at(1, 0).number, 123);
  EXPECT_EQ(d.at(1, 1).text, QStringLiteral("Сок \"Лето\"; 1 л"));
  EXPECT_DOUBLE_EQ(d.at(1, 2).number, 2.5);
  EXPECT_EQ(d.at(2, 0).kind, ReadCell::Empty);
  EXPECT_EQ(d.at(2, 1).text, QStringLiteral("две\nстроки"));
  EXPECT_EQ(d.at(2, 2).kind, ReadCell::Text);  // quoted: kept as written

  const QString b = dir.filePath("utf.txt");
  QFile g(b);
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write(QStringLiteral("имя,цена\nчай,10").toUtf8());
  g.close();
  const SheetData e = readWorkbookSheet(b);
  EXPECT_EQ(e.rows, 2);
  EXPECT_EQ(e.at(1, 0).text, QStringLiteral("чай"));
  EXPECT_DOUBLE_EQ(e.at(1, 1).number, 10);
}

TEST(WorkbookReader, LoadedBookKeepsValuesAndDatesThroughBothWriters) {
  QTemporaryDir dir;
  test::runPythonJson(QString::fromUtf8(kMakeBooks), {dir.path()});
  const Workbook wb = loadWorkbook(dir.filePath("book.xlsx"));
  ASSERT_EQ(wb.sheetCount(), 2);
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
  const auto j = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([str(ws['C2'].value), ws['C2'].number_format]))
)"),
                                     {dir.filePath("again.xlsx")});
  EXPECT_EQ(j.array().at(0).toString(), "2024-03-05 00:00:00");
  EXPECT_EQ(j.array().at(1).toString(), "dd.mm.yy");
}
