// The spreadsheet window: its operations arrive in the workbook the user is
// shown, and workbooks are converted to the CSV the imports read.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/ui/windows/FormExcel2021.h"
#include "platform/PyCheck.h"
#include "platform/office/Handover.h"
#include "platform/office/Sheet.h"
#include "platform/office/XlsxWriter.h"

using namespace lmw;

// Applies the window's operations, lets close() hand the workbook over, then reads the resulting
// file with openpyxl. The expectations therefore hold for the written file, not for the window's
// own state.
TEST(FormExcel2021, OperationsReachTheWorkbookShownOnClose) {
  ScopedGlobals g;
  QTemporaryDir dir;
  globals().DirTemp = dir.path();
  office::ScopedJournalLauncher shown;
  QWidget owner;
  // The owner's title becomes the beginning of the name of the file that is shown.
  owner.setWindowTitle(QStringLiteral("Накладная"));
  auto* w = new TFormExcel2021(&owner);
  EXPECT_TRUE(w->FlagOpen);
  w->OpenNew(0);
  // The two width calls take different units: 1.19 here and 3 below are both expected to come out
  // as 11 + 5/7, about 11.71, in the file.
  w->SetWithInch(1, 1.19);
  w->SetWith(2, 3);
  w->SetHeight(5, 13.5);
  // The last argument is the number of rows to skip: with 1, the first list lands in row 2 and the
  // second in row 3. Lists may differ in length, and an invalid QVariant leaves its cell empty.
  w->InsertArray({{QVariant(), 12.5, 7, QStringLiteral("=СУММ")}, {QStringLiteral("текст")}}, 1);
  w->TypeCell(1, 1, QStringLiteral("Заголовок"), 14, 1);
  w->TypeCell(4, 1, QStringLiteral("=1+1"));
  w->TypePrim(1, 1, QStringLiteral("Примечание"));
  // A note of blanks creates no comment, so B1 is expected to have none.
  w->TypePrim(1, 2, QStringLiteral("   "));
  w->CellInterior(1, 1);
  // Sets both directions: the cell reads back as top vertically and justified horizontally.
  w->CellVA(4, 1);
  // The file stores the row after which the page ends, so a break before row 6 reads back as 5.
  w->PageBreakBefore(6);
  // The order is left, right, top, bottom, header, footer, in points. The file keeps inches, so
  // the script multiplies by 72 before comparing.
  w->SetPageParam(20, 21, 22, 23, 8, 9);
  // Frames the block from A2 to C3 with medium lines outside and hair lines inside. A2 is the top
  // left corner, so its left and top are medium; C3 is the bottom right corner, so its right and
  // bottom are.
  w->TypeGrid(2, 1, 3, 3);
  EXPECT_TRUE(shown.journal.opened.isEmpty());  // nothing is shown while it fills
  w->close();
  ASSERT_EQ(shown.journal.opened.size(), 1);
  const QString path = shown.journal.opened[0];
  EXPECT_EQ(w->HandedOver, path);
  EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("Накладная")));
  delete w;
  EXPECT_EQ(shown.journal.opened.size(), 1);  // closing again shows nothing twice

  // The script gets the workbook path as its first argument and prints one JSON object. Its helper
  // b returns a cell's border styles in the order left, top, right, bottom, which the grid checks
  // rely on.
  const auto j = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
c = ws.cell
b = lambda r, col: [getattr(c(r, col).border, s).style for s in ('left', 'top', 'right', 'bottom')]
print(json.dumps({
 'a1': c(1, 1).value, 'bold': c(1, 1).font.b, 'size': c(1, 1).font.sz, 'fill': c(1, 1).fill.fgColor.rgb,
 'comment': c(1, 1).comment.text, 'b1comment': c(1, 2).comment is not None,
 'row2': [c(2, k).value for k in range(1, 5)], 'a3': c(3, 1).value, 'a4': c(4, 1).value,
 'valign': c(4, 1).alignment.vertical, 'halign': c(4, 1).alignment.horizontal,
 'wA': ws.column_dimensions['A'].width, 'wB': ws.column_dimensions['B'].width, 'h5': ws.row_dimensions[5].height,
 'breaks': [x.id for x in ws.row_breaks.brk], 'margins': [ws.page_margins.left * 72, ws.page_margins.right * 72,
 ws.page_margins.top * 72, ws.page_margins.bottom * 72, ws.page_margins.header * 72, ws.page_margins.footer * 72],
 'gridA2': b(2, 1), 'gridB2': b(2, 2), 'gridC3': b(3, 3)}))
)"),
                                     {path});
  const auto o = j.object();
  EXPECT_EQ(o["a1"].toString(), QStringLiteral("Заголовок"));
  EXPECT_TRUE(o["bold"].toBool());
  EXPECT_DOUBLE_EQ(o["size"].toDouble(), 14);
  EXPECT_EQ(o["fill"].toString(), "FFC0C0C0");
  EXPECT_EQ(o["comment"].toString(), QStringLiteral("Примечание"));
  EXPECT_FALSE(o["b1comment"].toBool());
  // The empty first cell arrives as JSON null, and the text beginning with "=" comes back
  // unchanged.
  EXPECT_EQ(o["row2"].toArray(), QJsonArray({QJsonValue(), 12.5, 7, QStringLiteral("=СУММ")}));
  EXPECT_EQ(o["a3"].toString(), QStringLiteral("текст"));
  EXPECT_EQ(o["a4"].toString(), "=1+1");  // a typed text stays text
  EXPECT_EQ(o["valign"].toString(), "top");
  EXPECT_EQ(o["halign"].toString(), "justify");
  EXPECT_NEAR(o["wA"].toDouble(), 11 + 5.0 / 7, 0.01);
  EXPECT_NEAR(o["wB"].toDouble(), 11 + 5.0 / 7, 0.01);
  EXPECT_DOUBLE_EQ(o["h5"].toDouble(), 53);
  EXPECT_EQ(o["breaks"].toArray(), QJsonArray({5}));
  const auto m = o["margins"].toArray();
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(m.at(i).toDouble(), QList<double>({20, 21, 22, 23, 8, 9})[i], 1e-6);
  EXPECT_EQ(o["gridA2"].toArray(), QJsonArray({"medium", "medium", "hair", "hair"}));
  EXPECT_EQ(o["gridB2"].toArray(), QJsonArray({"hair", "medium", "hair", "hair"}));
  EXPECT_EQ(o["gridC3"].toArray(), QJsonArray({"hair", "hair", "medium", "medium"}));
}

TEST(FormExcel2021, SaveAsWritesACopyAndShowsNothing) {
  ScopedGlobals g;
  QTemporaryDir dir;
  globals().DirTemp = dir.path();
  office::ScopedJournalLauncher shown;
  {
    TFormExcel2021 w;
    w.Test();
    // SaveAs also ends the work on this workbook: the following TypeCell has no effect, so A1
    // reads back as null, and the destructor has nothing left to show.
    w.SaveAs(dir.filePath("copy.xlsx"));
    w.TypeCell(1, 1, "after");  // the workbook is closed: nothing happens
  }
  EXPECT_TRUE(shown.journal.opened.isEmpty());
  const auto j = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([ws['E3'].value, ws['E3'].font.sz, ws['E3'].comment.text, ws['A1'].value]))
)"),
                                     {dir.filePath("copy.xlsx")});
  EXPECT_EQ(j.array(), QJsonArray({QStringLiteral("Проба пера !"), 20, QStringLiteral("Примечание"), QJsonValue()}));

  // Opening an existing workbook keeps its values; the changes are shown in a new file.
  {
    TFormExcel2021 w;
    // No close() is called in this block: leaving the scope is enough to hand the changed workbook
    // over. It goes to another path, so the source file is not the one shown.
    w.OpenOld(0, dir.filePath("copy.xlsx"));
    w.TypeCell(1, 1, QStringLiteral("добавлено"));
  }
  ASSERT_EQ(shown.journal.opened.size(), 1);
  EXPECT_NE(shown.journal.opened[0], dir.filePath("copy.xlsx"));
  const auto k = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([ws['A1'].value, ws['E3'].value]))
)"),
                                     {shown.journal.opened[0]});
  EXPECT_EQ(k.array(), QJsonArray({QStringLiteral("добавлено"), QStringLiteral("Проба пера !")}));
}

TEST(FormExcel2021, ConvertToCsv) {
  ScopedGlobals g;
  QTemporaryDir dir;
  globals().DirTemp = dir.path();
  // The source workbooks are built by openpyxl. A2 and C2 stay empty inside the used range, and
  // the dates carry four-digit year formats, to show what the conversion makes of them.
  test::runPythonJson(QStringLiteral(R"(
import sys, json, datetime, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
ws['A1'] = 'Код'; ws['B1'] = 12.5; ws['C1'] = 3
ws['B2'] = 'a"b'
ws['A3'] = datetime.date(2024, 3, 5); ws['A3'].number_format = 'DD.MM.YYYY'
ws['B3'] = datetime.datetime(2024, 3, 5, 9, 5, 7); ws['B3'].number_format = 'DD.MM.YYYY HH:MM:SS'
ws['C3'] = 1e20
wb.save(sys.argv[1] + '/orders.xlsx')
wb = openpyxl.Workbook(); wb.active['A1'] = 'одна'; wb.save(sys.argv[1] + '/one.xlsx')
print('{}')
)"),
                      {dir.path()});
  TFormExcel2021 w;
  const QString csv = w.ConvertToCSV(dir.filePath("orders.xlsx"));
  EXPECT_EQ(csv, dir.filePath("orders.xlsx.csv"));
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Fields are quoted and separated by semicolons, rows end in CRLF and the bytes are
  // Windows-1251. Empty cells inside the used range still get a field, a quote inside a text
  // becomes a space, years shrink to two digits, and the hour has no leading zero.
  EXPECT_EQ(f.readAll(), cp::toCp1251(QStringLiteral("\"Код\";\"12.5\";\"3\"\r\n"
                                                     "\"\";\"a b\";\"\"\r\n"
                                                     "\"05.03.24\";\"05.03.24 9:05:07\";\"1E20\"\r\n")));
  // A sheet of one cell converts too.
  QFile one(w.ConvertToCSV(dir.filePath("one.xlsx")));
  ASSERT_TRUE(one.open(QIODevice::ReadOnly));
  EXPECT_EQ(one.readAll(), cp::toCp1251(QStringLiteral("\"одна\"\r\n")));
  EXPECT_THROW(w.ConvertToCSV(dir.filePath("none.xlsx")), office::OfficeError);

  // A lone cell in the sheet's far corner would make a file of billions of
  // cells: refused with a message, nothing written.
  office::Workbook far;
  // Indices count from 0, so this is the last cell of the largest xlsx sheet. From A1 the area
  // would be 1048576 x 16384, about 17 billion cells, although a single one is filled.
  far.sheet(0).setNumber(1048575, 16383, 7);
  office::writeXlsx(far, dir.filePath("far.xlsx"));
  try {
    w.ConvertToCSV(dir.filePath("far.xlsx"));
    // Reached only when no exception was thrown, so a silent conversion counts as a failure.
    ADD_FAILURE() << "converted";
  } catch (const office::OfficeError& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Слишком большая область листа"))) << e.what();
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("far.xlsx.csv")));
}
