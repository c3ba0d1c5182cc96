// The export of a list: the cell rule, the widths, the three targets, the
// menu actions, and the time a few hundred rows take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "common/CellValueRule.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "platform/PyCheck.h"
#include "platform/office/Handover.h"
#include "platform/office/Sheet.h"
#include "platform/office/WorkbookReader.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// The save dialog answered with `path` (cancelled when empty).
struct CsvAnswer {
  // Queues the answer in advance, so the object must exist before the export that asks for a file
  // name.
  explicit CsvAnswer(const QString& path) {
    if (path.isEmpty())
      files.rec.queueCancel();
    else
      files.rec.queueFile(path);
  }
  // The name the dialog proposed when it was last opened, or an empty string if it has not been
  // opened.
  QString asked() const { return files.rec.journal.isEmpty() ? QString() : files.rec.journal.last().start; }
  ScopedFileDialogRecorder files;
};

// Builds rows whose texts carry outer blanks, a blank between thousands and a decimal comma, so
// that trimming and number reading both show in the results. The parent owns the model.
QStandardItemModel* sampleModel(QObject* parent, int rows) {
  auto* m = new QStandardItemModel(rows, 4, parent);
  m->setHorizontalHeaderLabels({QStringLiteral("Код"), QStringLiteral("Наименование"), QStringLiteral("Цена"), "Дата"});
  for (int r = 0; r < rows; ++r) {
    m->setItem(r, 0, new QStandardItem(QString::number(1000 + r)));
    m->setItem(r, 1, new QStandardItem(QStringLiteral("  Товар №%1 ").arg(r)));
    m->setItem(r, 2, new QStandardItem(QStringLiteral(" 1 234,50 ")));
    m->setItem(r, 3, new QStandardItem(QStringLiteral("05.03.24")));
  }
  return m;
}

}  // namespace

TEST(GridExport, CellValueRule) {
  const QString longText = QString(300, 'x');
  // An invalid QVariant stands for a blank cell. Numbers are taken up to 15 significant digits: "1
  // 234 567 890 123,4500" has 13 + 2 once the end zeros are dropped and becomes a number, while
  // "9999999999999999" has 16 and stays text. A date with a two-digit year is expected as QDate,
  // one with four digits as QDateTime at midnight.
  struct Case {
    QString text;
    QVariant expected;
  } cases[] = {
      {"", QVariant()},
      {"   ", QVariant()},
      {QStringLiteral(" 1 234,50 "), 1234.5},
      {QStringLiteral("1\u00A0234"), 1234.0},
      {"-3", -3.0},
      {"0,50", 0.5},
      {"0", 0.0},
      {"123456789012345", 123456789012345.0},
      {"1234567890.123450", 1234567890.12345},
      // Codes that would lose characters as numbers stay as written.
      {"007", "007"},
      {"0012345678905", "0012345678905"},
      {"0274062111", "0274062111"},
      {"-012", "-012"},
      {"1e3", "1e3"},
      {"1E5", "1E5"},
      {"+79991234567", "+79991234567"},
      {"12345678901234567890", "12345678901234567890"},
      {"1234567890123456", "1234567890123456"},
      // Zeros before the digits and after a point's are not significant;
      // a control character inside keeps the text.
      {"0,000000000000001234", 0.000000000000001234},
      {QStringLiteral("1 234 567 890 123,4500"), 1234567890123.45},
      {"1234567890123,4561", "1234567890123,4561"},
      {"-0,5", -0.5},
      // Figures as the reports write them, at the edges of their plain form.
      {"12.50", 12.5},
      {"-10.25", -10.25},
      {"0.5", 0.5},
      {"-0.5", -0.5},
      {"999999999999999", 999999999999999.0},
      {"9999999999999999", "9999999999999999"},
      {"99999999999999.9", 99999999999999.9},
      {"1.000000000000000", 1.0},
      {"00", "00"},
      {"-00.5", "-00.5"},
      {"-", "-"},
      {"--5", "--5"},
      {"1.2.3", "1.2.3"},
      {"12.-5", "12.-5"},
      {"\t12\r\n", 12.0},
      {"1\t2", "1\t2"},
      // Dates as the lists show them.
      {"05.03.24", QDate(2024, 3, 5)},
      {" 31.12.1999 ", QDateTime(QDate(1999, 12, 31), QTime(0, 0))},
      {"01.01.91", QDate(1991, 1, 1)},
      {"31.02.24", "31.02.24"},
      {"5.3.24", "5.3.24"},
      {"inf", "inf"},
      {"nan", "nan"},
      {"12abc", "12abc"},
      {" текст ", " текст "},
      {longText, longText},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellValueOfText(c.text), c.expected) << c.text.toStdString();
    // Wrapping the text puts a foreign character right after the part, so reading past the end of
    // the view would change the result: "12" is handed over from inside "<12>".
    const QString around = QStringLiteral("<") + c.text + QStringLiteral(">");
    // Put into a sheet at once, as the value is put: the whole cell and the
    // part of the longer one; a blank leaves the cell empty, unformatted.
    office::Sheet put(QStringLiteral("a")), want(QStringLiteral("b"));
    PutCellOfText(put, 1, 2, c.text, c.text);
    PutCellOfText(put, 3, 0, around, QStringView(around).sliced(1, c.text.size()));
    // For a blank nothing is put into the second sheet, so the comparison below is with a cell
    // that was never written.
    if (c.expected.isValid()) {
      PutCellValue(want, 1, 2, c.expected);
      PutCellValue(want, 3, 0, c.expected);
    }
    for (const auto &[row, col] : {std::pair{1, 2}, std::pair{3, 0}}) {
      const office::Cell &got = put.cell(row, col), &exp = want.cell(row, col);
      EXPECT_EQ(int(got.kind), int(exp.kind)) << c.text.toStdString();
      // Exact equality, with no tolerance: both ways of filling a cell must give the same double.
      EXPECT_EQ(got.number, exp.number) << c.text.toStdString();
      EXPECT_EQ(got.text, exp.text) << c.text.toStdString();
      EXPECT_EQ(put.formatOf(got).date, want.formatOf(exp).date) << c.text.toStdString();
      // The year's length has to survive into the cell format, so that "31.12.1999" is shown with
      // four digits and "05.03.24" with two.
      EXPECT_EQ(put.formatOf(got).fullYear, want.formatOf(exp).fullYear) << c.text.toStdString();
    }
  }
  // Tabs, blanks and line ends are stripped from both sides, but a no-break space at the end
  // stays, although the rule above accepts one between the digits of a number.
  EXPECT_EQ(TrimCtl(QStringLiteral("\t a\u00A0 \r\n")), QStringLiteral("a\u00A0"));
}

// Figures at the edges of the plain form read to the same double as the C
// library reads their text, the sign of a zero included; a sign "+" or a
// zero before a digit keeps the text.
TEST(GridExport, CellValueRuleReadsPlainFiguresToTheirNearestDouble) {
  const char* numbers[] = {"-0", "-0.0", "-0.", "0.", "5.", ".5", "-.5", "0.1", "0.3", "-2.675", "1.005",
                           "0.123456789012345", "123456789012.345", "-999999999999999", "99999999999999.9",
                           ".000000000000001", "4503599627370.97", "-0.00000000000001"};
  for (const char* t : numbers) {
    // strtod follows the C locale in force, so the reference value is right only where the decimal
    // mark is a point.
    const double want = std::strtod(t, nullptr);
    const QVariant got = CellValueOfText(QString::fromLatin1(t));
    ASSERT_EQ(got.typeId(), QMetaType::Double) << t;
    EXPECT_EQ(got.toDouble(), want) << t;
    // -0.0 == 0.0 is true in C++, so only the sign bit can tell that "-0" kept its minus.
    EXPECT_EQ(std::signbit(got.toDouble()), std::signbit(want)) << t;
    office::Sheet put(QStringLiteral("a"));
    PutCellOfText(put, 0, 0, QString::fromLatin1(t), QString::fromLatin1(t));
    EXPECT_EQ(int(put.cell(0, 0).kind), int(office::CellKind::Number)) << t;
    EXPECT_EQ(std::signbit(put.cell(0, 0).number), std::signbit(want)) << t;
    EXPECT_EQ(put.cell(0, 0).number, want) << t;
  }
  // Each of these must come back as the same string: a plus sign, a zero before a digit, no digits
  // at all, two points, or 16 digits.
  for (const char* t : {"+5", "+0.5", "-05", "01.5", ".", "-.", "1..5", "4503599627370497"})
    EXPECT_EQ(CellValueOfText(QString::fromLatin1(t)), QVariant(QString::fromLatin1(t))) << t;
}

TEST(GridExport, WidthFactor) {
  EXPECT_DOUBLE_EQ(GridWidthFactor(96, 1920, 1080), 54);
  // A 64-pixel column at K = 54: Excel width 11, Calc width 3010.
  EXPECT_EQ(static_cast<int>(std::trunc(64 / 54.0 * 10)), 11);
  // 64 / 54 × 10 is 11.85 and 64 / 54 × 2540 is 3010.37; the fraction is dropped, not rounded. The
  // divisor is written 54.0 because an integer division would give 1 and so 10 and 2540.
  EXPECT_EQ(static_cast<int>(std::trunc(64 / 54.0 * 2540)), 3010);
}

TEST(GridExport, ExcelCalcAndTextFromAView) {
  ScopedGlobals g;
  QTemporaryDir dir;
  // Points the temporary directory setting at a folder that is deleted when the test ends.
  globals().DirTemp = dir.path();
  office::ScopedJournalLauncher shown;
  QWidget owner;
  owner.setWindowTitle(QStringLiteral("Прайс-лист"));
  QTableView view(&owner);
  view.setModel(sampleModel(&view, 3));
  view.setColumnWidth(0, 64);
  view.setColumnWidth(1, 128);
  // A hidden column stays in the snapshot with width 0; its dates are still expected in all three
  // exports below.
  view.setColumnHidden(3, true);
  const GridSnapshot snap = SnapshotOfView(view);
  // The header counts as row 0, so three model rows give four.
  ASSERT_EQ(snap.rows, 4);
  // The third width was not set by the test, so it is asked from the view instead of being written
  // as a number.
  EXPECT_EQ(snap.widthsPx, (std::vector<int>{64, 128, view.columnWidth(2), 0}));

  // The factor 54 is passed in, which keeps the expected widths independent of the screen the test
  // runs on.
  const QString xlsx = ExportGridToExcel(snap, &owner, 54);
  ASSERT_FALSE(xlsx.isEmpty());
  EXPECT_TRUE(QFileInfo(xlsx).fileName().startsWith(QStringLiteral("Прайс-лист")));
  const QString ods = ExportGridToCalc(snap, &owner, 54);
  // Both files were handed over for opening, in the order of the two calls.
  EXPECT_EQ(shown.journal.opened, (QStringList{xlsx, ods}));

  const auto x = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({'rows': [[c.value for c in r] for r in ws.iter_rows()],
                  'wA': ws.column_dimensions['A'].width, 'wB': ws.column_dimensions['B'].width}, default=str))
)"),
                                     {xlsx});
  const auto rows = x.object()["rows"].toArray();
  EXPECT_EQ(rows.at(0).toArray(),
            QJsonArray({QStringLiteral("Код"), QStringLiteral("Наименование"), QStringLiteral("Цена"), "Дата"}));
  // The Excel export keeps the blanks around a text, unlike Calc and the text file below. The code
  // and the price arrive as numbers, and default=str in the script turns the date into this
  // string.
  EXPECT_EQ(rows.at(1).toArray(), QJsonArray({1000, QStringLiteral("  Товар №0 "), 1234.5, "2024-03-05 00:00:00"}));
  EXPECT_NEAR(x.object()["wA"].toDouble(), 11 + 5.0 / 7, 0.01);  // 64 px / 54 × 10 = 11
  // 128 / 54 × 10 = 23.7, cut to 23.
  EXPECT_NEAR(x.object()["wB"].toDouble(), 23 + 5.0 / 7, 0.01);

  // Calc: trimmed texts, numbers by the same rule, widths in 1/100 mm.
  const office::SheetData d = office::readWorkbookSheet(ods);
  EXPECT_EQ(d.at(1, 1).text, QStringLiteral("Товар №0"));
  EXPECT_DOUBLE_EQ(d.at(1, 2).number, 1234.5);
  EXPECT_EQ(d.at(1, 3).kind, office::ReadCell::Date);
  // The serial number counts days from 30.12.1899.
  EXPECT_DOUBLE_EQ(d.at(1, 3).number, 45356);  // 05.03.2024
  const auto c = test::runOdfPythonJson(QStringLiteral(R"(
cols = doc.spreadsheet.getElementsByType(table.TableColumn)
print(json.dumps([props.get(c.getAttribute('stylename'), {}).get('column-width') for c in cols]))
)"),
                                        {ods});
  // 64 px give 3010 hundredths of a millimetre, which is 30.10 mm or 3.01 cm.
  EXPECT_EQ(c.array().at(0).toString(), "3.01cm");
  EXPECT_EQ(c.array().at(3).toString(), "0cm");

  // Text: every line ends with a tab, a blank and CR LF; texts trimmed; 1251.
  const QString csv = dir.filePath("out.csv");
  CsvAnswer answer(csv);
  // The text export writes the shown text, not a converted value: the price keeps its inner blank
  // and its comma.
  EXPECT_EQ(ExportGridToCsv(snap, &owner), csv);
  EXPECT_EQ(answer.asked(), QStringLiteral("Прайс-лист (текст с разделителями).csv"));
  QFile f(csv);
  // Opened without the Text flag, so that CR LF is compared byte for byte on every platform.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const QByteArray expected =
      cp::toCp1251(QStringLiteral("Код\tНаименование\tЦена\tДата\t \r\n"
                                  "1000\tТовар №0\t1 234,50\t05.03.24\t \r\n"
                                  "1001\tТовар №1\t1 234,50\t05.03.24\t \r\n"
                                  "1002\tТовар №2\t1 234,50\t05.03.24\t \r\n"));
  EXPECT_EQ(bytes, expected);
}

TEST(GridExport, EmptyRowsAndCancelledTextExport) {
  ScopedGlobals g;
  QTemporaryDir dir;
  GridSnapshot s;
  s.rows = 2;
  s.cols = 2;
  // The texts lie row by row, so the cell at (row, col) is texts[row * cols + col]: "a" and ""
  // come first, then "" and " ".
  s.texts = QStringList{"a", "", "", " "};
  s.widthsPx = {10, 10};
  {
    // The braces matter: with round ones around QString() this would declare a function and queue
    // no answer. The block ends this recorder before the next one is created.
    CsvAnswer cancel{QString()};
    EXPECT_TRUE(ExportGridToCsv(s, nullptr).isEmpty());
  }
  // A name typed without an extension takes the proposed name's.
  const QString csv = dir.filePath("e.csv");
  CsvAnswer answer(dir.filePath("e"));
  EXPECT_EQ(ExportGridToCsv(s, nullptr), csv);
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The lone blank in the last cell is trimmed away; the blank left before CR LF belongs to the
  // line ending.
  EXPECT_EQ(f.readAll(), QByteArray("a\t\t \r\n\t\t \r\n"));
}

TEST(GridExport, MenuActionsExportAndAFewHundredRowsAreFast) {
  ScopedGlobals g;
  QTemporaryDir dir;
  globals().DirTemp = dir.path();
  office::ScopedJournalLauncher shown;
  QWidget owner;
  owner.setWindowTitle("Остатки");
  QTableView view(&owner);
  view.setModel(sampleModel(&view, 500));
  const QList<QAction*> acts = AddGridExportActions(&view, &owner);
  // Stops the test here if the count differs, since acts[0] is read next.
  ASSERT_EQ(acts.size(), 3);
  EXPECT_EQ(acts[0]->text(), QStringLiteral("Экспорт в Excel"));
  EXPECT_EQ(view.actions().size(), 3);
  EXPECT_EQ(view.contextMenuPolicy(), Qt::ActionsContextMenu);
  CsvAnswer answer(dir.filePath("t.csv"));
  // The order is Excel, Calc, text, and the one queued file name is used up by the last.
  for (QAction* a : acts) {
    QElapsedTimer t;
    t.start();
    a->trigger();
    // A limit of one second of elapsed time for each export, so a heavily loaded machine can fail
    // it too.
    EXPECT_LT(t.elapsed(), 1000) << a->text().toStdString() << " of 500 rows";
  }
  // Two documents from three actions: the text file is saved but not opened.
  ASSERT_EQ(shown.journal.opened.size(), 2);
  // 500 rows and the header.
  EXPECT_EQ(office::readWorkbookSheet(shown.journal.opened[0]).rows, 501);
  EXPECT_EQ(office::readWorkbookSheet(shown.journal.opened[1]).rows, 501);
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("t.csv")));
}

// Every list window's grid carries the export in its context menu.
TEST(GridExport, ListGridExportsWhatItShows) {
  QTemporaryDir tmp;
  const QString path = tmp.path() + QStringLiteral("/list.csv");
  CsvAnswer answer(path);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Товары"));
  auto* grid = new TStGGrid(&window);
  grid->SetColCount(2);
  // The column comes first, then the row; row 0 holds the headings.
  grid->SetCells(0, 0, QStringLiteral("Код"));
  grid->SetCells(1, 0, QStringLiteral("Наименование"));
  // Texts are made from the zero-based item index alone, and the stored item is ignored: index 2
  // gives "103" and "Товар 3", the last row looked for below.
  grid->AsStringXE = [](TStGCollect*, int col, int ind) {
    return col == 0 ? QString::number(101 + ind) : QStringLiteral("Товар %1").arg(ind + 1);
  };
  for (int k = 0; k < 3; ++k) grid->AtInsert(grid->Count(), TStGItem(std::make_unique<int>(k)));
  // Called after the items are inserted and before the export reads the grid.
  grid->GridRefresh();
  ASSERT_EQ(grid->ExportActions().size(), 3);
  EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
  // Index 2 is the text export, which goes to the path queued in the answer.
  grid->ExportActions()[2]->trigger();
  EXPECT_EQ(answer.asked(), QStringLiteral("Товары (текст с разделителями).csv"));
  // The file is in code page 1251, so it is decoded before Cyrillic text is searched for.
  const QString text = cp::fromCp1251(test::readFile(path));
  EXPECT_TRUE(text.contains(QStringLiteral("Код\tНаименование"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("103\tТовар 3"))) << text.toStdString();
}

TEST(GridExport, CodesStayTextDatesAreDatesAsExcelAndCalcReadThem) {
  ScopedGlobals g;
  QTemporaryDir dir;
  globals().DirTemp = dir.path();
  office::ScopedJournalLauncher shown;
  QWidget owner;
  owner.setWindowTitle(QStringLiteral("Товары"));
  // Two 13-digit codes are here on purpose: "0012345678905" must stay text because of its leading
  // zeros, while "4600000000015" has none and becomes a number.
  const QStringList shownTexts = {"0012345678905", "0274062111", "00123",    "1E5",          "12345678901234567890",
                                  "05.03.24",      "15.11.2025", "1 234,50", "4600000000015"};
  QStandardItemModel m(1, int(shownTexts.size()));
  for (int c = 0; c < shownTexts.size(); ++c) m.setItem(0, c, new QStandardItem(shownTexts[c]));
  // Taken from the model without a view. The header still fills the first row, so the scripts read
  // the second one: ws[2] counts from one, the [1] of the Calc script from zero.
  const GridSnapshot snap = SnapshotOfModel(m);
  const QString xlsx = ExportGridToExcel(snap, &owner, 54);
  const QString ods = ExportGridToCalc(snap, &owner, 54);
  ASSERT_FALSE(xlsx.isEmpty());
  ASSERT_FALSE(ods.isEmpty());
  // What openpyxl finds in each cell: its type, value and number format.
  const auto x = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([[c.data_type, str(c.value), c.number_format] for c in ws[2]]))
)"),
                                     {xlsx});
  // openpyxl reports "s" for text, "d" for a date and "n" for a number. The two dates differ in
  // format only by the length of the year that was shown.
  const QJsonArray want = {QJsonArray{"s", "0012345678905", "General"},
                           QJsonArray{"s", "0274062111", "General"},
                           QJsonArray{"s", "00123", "General"},
                           QJsonArray{"s", "1E5", "General"},
                           QJsonArray{"s", "12345678901234567890", "General"},
                           QJsonArray{"d", "2024-03-05 00:00:00", "dd.mm.yy"},
                           QJsonArray{"d", "2025-11-15 00:00:00", "dd.mm.yyyy"},
                           QJsonArray{"n", "1234.5", "General"},
                           QJsonArray{"n", "4600000000015", "General"}};
  EXPECT_EQ(x.array(), want);
  // Calc: the same cells as python3-odf reads them.
  const auto o = test::runOdfPythonJson(QStringLiteral(R"(
row = doc.spreadsheet.getElementsByType(table.TableRow)[1]
out = []
for c in row.getElementsByType(table.TableCell):
    out.append([c.getAttribute('valuetype'), c.getAttribute('datevalue') or c.getAttribute('value') or teletype.extractText(c)])
print(json.dumps(out))
)"),
                                        {ods});
  // The same split as in the Excel file; a leading zero or an "E" keeps the cell a string.
  const QJsonArray wantOds = {QJsonArray{"string", "0012345678905"},
                              QJsonArray{"string", "0274062111"},
                              QJsonArray{"string", "00123"},
                              QJsonArray{"string", "1E5"},
                              QJsonArray{"string", "12345678901234567890"},
                              QJsonArray{"date", "2024-03-05T00:00:00"},
                              QJsonArray{"date", "2025-11-15T00:00:00"},
                              QJsonArray{"float", "1234.5"},
                              QJsonArray{"float", "4600000000015"}};
  EXPECT_EQ(o.array(), wantOds);
}
