// The files the office layer writes, read back by independent readers:
// openpyxl for xlsx, odfpy for ods and odt.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/PyCheck.h"
#include "platform/office/FileOut.h"
#include "platform/office/OdsWriter.h"
#include "platform/office/Sheet.h"
#include "platform/office/TextDoc.h"
#include "platform/office/WorkbookReader.h"
#include "platform/office/XlsxWriter.h"
#include "platform/office/Zip.h"

using namespace lmw;
using namespace lmw::office;

namespace {

// Builds small workbooks and text documents, has the office layer write them into temporary
// folders, and compares what independent Python scripts, or the program's own reader, report back.
// Workbook builders fill the sheets by zero-based row and column, so expectations in A1 notation
// sit one higher: row 4 here is row 5 there. The Python scripts print one JSON object, and the C++
// side picks its fields apart. Tests share no state beyond these builders, so changing a builder's
// cell, format or size means changing the expectations of each test that uses it. Further tests
// cover formula values, formula translation, replacing files and the numeric locale.
Workbook sampleBook() {
  Workbook wb;
  Sheet& s = wb.sheet(0);
  s.setText(0, 0, QStringLiteral("Товар \"А\" & <Ко>"));
  s.setNumber(0, 1, 1234.5);
  s.setInteger(0, 2, 7);
  s.setText(1, 0, QStringLiteral("  два  пробела"));
  // The formula is given with a semicolon between arguments. Its value is 1234.5 + 7 = 1241.5,
  // which both writers must store beside it, since neither reader computes formulas.
  s.setFormula(1, 1, QStringLiteral("=SUM(B1;C1)"));
  s.editFormat(0, 0, [](CellFormat& f) {
    f.bold = true;
    f.fontSize = 20;
    f.hasFill = true;
    f.fillRgb = 0xC0C0C0;
  });
  s.editFormat(1, 0, [](CellFormat& f) {
    f.left = {LineStyle::Medium, 0, 0};
    f.top = {LineStyle::Hair, 0, 0};
    f.vAlign = VAlign::Top;
    f.hAlign = HAlign::Justify;
  });
  // Three ways to give a width: 11 characters, 3010 hundredths of a millimetre (30.1 mm, read back
  // from the ods as 3.01cm), and 0, which must come back as a hidden or zero-width column.
  s.setColumnWidth(0, {ColumnWidth::Chars, 11});
  s.setColumnWidth(1, {ColumnWidth::Mm100, 3010});
  s.setColumnWidth(2, {ColumnWidth::Chars, 0});
  s.setRowHeight(4, 53);
  s.setComment(0, 0, QStringLiteral("Примечание"));
  // The break stands before zero-based row 5, the sixth row. Xlsx records the row above the break
  // counted from one, so the id is also 5; ods puts the break on the sixth row's own style.
  s.addPageBreakBefore(5);
  // Margins are in points while xlsx keeps inches: 36 reads back as 0.5 on the left, 72 as 1.0 at
  // the top, and 10 as 10/72 for the header.
  s.setMargins({36, 18, 72, 72, 10, 10});
  // First row, first column, last row, last column, both ends included: this is A4:C4. The text
  // set next goes into the top left cell, the one that stays visible in a merge.
  s.merge({3, 0, 3, 2});
  s.setText(3, 0, QStringLiteral("объединено"));
  wb.sheet(1).setText(0, 0, QStringLiteral("второй"));
  return wb;
}

}  // namespace

// The same expectations must hold for both values of the stream option, so asking for streamed
// rows may not lose any feature checked here.
TEST(OfficeWriters, XlsxReadsBackInOpenpyxl) {
  // Merges, comments and row heights keep the whole-sheet writing when
  // streamed rows are asked for.
  for (const bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "streamed rows" : "whole sheet");
    QTemporaryDir dir;
    const QString path = dir.filePath("книга.xlsx");
    writeXlsx(sampleBook(), path, {.streamRows = stream});
    // The script gets the file's path as its only argument. It opens the workbook twice, because
    // openpyxl gives either the formula of a cell or, with data_only, the value stored for it, but
    // not both from one load.
    const auto j = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
a1 = ws['A1']; a2 = ws['A2']
print(json.dumps({
 'sheets': wb.sheetnames,
 'a1': a1.value, 'b1': ws['B1'].value, 'c1': ws['C1'].value, 'a2': a2.value, 'b2': ws['B2'].value,
 'bold': a1.font.b, 'size': a1.font.sz, 'fill': a1.fill.fgColor.rgb, 'pattern': a1.fill.fill_type,
 'left': a2.border.left.style, 'top': a2.border.top.style, 'valign': a2.alignment.vertical, 'halign': a2.alignment.horizontal,
 'wA': ws.column_dimensions['A'].width, 'wB': ws.column_dimensions['B'].width,
 'wC': ws.column_dimensions['C'].width, 'hiddenC': ws.column_dimensions['C'].hidden,
 'h5': ws.row_dimensions[5].height, 'comment': a1.comment.text if a1.comment else None,
 'breaks': [b.id for b in ws.row_breaks.brk], 'ml': ws.page_margins.left, 'mt': ws.page_margins.top,
 'mh': ws.page_margins.header, 'merged': [str(r) for r in ws.merged_cells.ranges], 'a4': ws['A4'].value,
 'second': wb.worksheets[1]['A1'].value,
 'b2value': openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]['B2'].value}))
)"),
                                       {path});
    const auto o = j.object();
    EXPECT_EQ(o["sheets"].toArray().at(0).toString(), QStringLiteral("Лист1"));
    EXPECT_EQ(o["a1"].toString(), QStringLiteral("Товар \"А\" & <Ко>"));
    EXPECT_DOUBLE_EQ(o["b1"].toDouble(), 1234.5);
    EXPECT_EQ(o["c1"].toInt(), 7);
    EXPECT_EQ(o["a2"].toString(), QStringLiteral("  два  пробела"));
    // Xlsx formulas separate arguments with a comma whatever the user typed, so the semicolon has
    // to be translated on writing.
    EXPECT_EQ(o["b2"].toString(), QStringLiteral("=SUM(B1,C1)"));
    EXPECT_DOUBLE_EQ(o["b2value"].toDouble(), 1241.5);  // the value kept beside the formula
    EXPECT_TRUE(o["bold"].toBool());
    EXPECT_DOUBLE_EQ(o["size"].toDouble(), 20);
    // The colour comes back with an alpha byte in front: C0C0C0 becomes FFC0C0C0, fully opaque.
    EXPECT_EQ(o["fill"].toString(), QStringLiteral("FFC0C0C0"));
    EXPECT_EQ(o["pattern"].toString(), QStringLiteral("solid"));
    EXPECT_EQ(o["left"].toString(), QStringLiteral("medium"));
    EXPECT_EQ(o["top"].toString(), QStringLiteral("hair"));
    EXPECT_EQ(o["valign"].toString(), QStringLiteral("top"));
    EXPECT_EQ(o["halign"].toString(), QStringLiteral("justify"));
    // The file stores the width with the column's padding (5 pixels of 7).
    EXPECT_NEAR(o["wA"].toDouble(), 11 + 5.0 / 7, 0.01);
    // The expected width is taken from the same conversion to characters that ColumnWidth offers,
    // so this checks that the writer agrees with chars(), not the conversion itself.
    const ColumnWidth wB{ColumnWidth::Mm100, 3010};
    EXPECT_NEAR(o["wB"].toDouble(), wB.chars() + 5.0 / 7, 0.05);
    // Either sign of a hidden column is accepted: the hidden flag or a width of zero.
    EXPECT_TRUE(o["hiddenC"].toBool() || o["wC"].toDouble() == 0);
    EXPECT_DOUBLE_EQ(o["h5"].toDouble(), 53);
    EXPECT_EQ(o["comment"].toString(), QStringLiteral("Примечание"));
    EXPECT_EQ(o["breaks"].toArray(), QJsonArray({5}));
    EXPECT_DOUBLE_EQ(o["ml"].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(o["mt"].toDouble(), 1.0);
    EXPECT_NEAR(o["mh"].toDouble(), 10.0 / 72, 1e-6);
    EXPECT_EQ(o["merged"].toArray(), QJsonArray({"A4:C4"}));
    EXPECT_EQ(o["a4"].toString(), QStringLiteral("объединено"));
    EXPECT_EQ(o["second"].toString(), QStringLiteral("второй"));
  }
}

// The script uses doc, props, table and json without defining them, so the helper must have them
// ready. props is looked up by style name and then by property name; a cell, row or column without
// a style gets an empty set instead of an error.
TEST(OfficeWriters, OdsReadsBackInOdfpy) {
  QTemporaryDir dir;
  const QString path = dir.filePath("книга.ods");
  writeOds(sampleBook(), path);
  // ODF folds runs of blanks, so a writer stores the extra ones as an element with a count; txt
  // turns it back into that many spaces, or one when the count is absent. Rows and cells are
  // listed one per element without looking at repeat counts, so the positions used below hold only
  // while nothing before them is folded into a repeated element.
  const auto j = test::runOdfPythonJson(QStringLiteral(R"(
def txt(n):
    out = []
    for c in n.childNodes:
        if c.nodeType == c.TEXT_NODE: out.append(c.data)
        elif c.qname[1] == 's': out.append(' ' * int(c.getAttribute('c') or 1))
        elif c.qname[1] == 'annotation': continue
        else: out.append(txt(c))
    return ''.join(out)
tables = doc.spreadsheet.getElementsByType(table.Table)
t = tables[0]
cols = [props.get(c.getAttribute('stylename') or '', {}).get('column-width') for c in t.getElementsByType(table.TableColumn)]
rows = []
for r in t.getElementsByType(table.TableRow):
    rs = props.get(r.getAttribute('stylename') or '', {})
    cells = []
    for c in r.childNodes:
        if c.qname[1] == 'covered-table-cell': cells.append({'covered': True}); continue
        ps = [p for p in c.childNodes if p.qname[1] == 'p']
        ann = [a for a in c.childNodes if a.qname[1] == 'annotation']
        cells.append({'type': c.getAttribute('valuetype'), 'value': c.getAttribute('value'),
                      'formula': c.getAttribute('formula'), 'text': '\n'.join(txt(p) for p in ps),
                      'style': props.get(c.getAttribute('stylename') or '', {}),
                      'span': c.getAttribute('numbercolumnsspanned'),
                      'comment': txt(ann[0].childNodes[0]) if ann else None})
    rows.append({'height': rs.get('row-height'), 'break': rs.get('break-before'), 'cells': cells})
print(json.dumps({'names': [x.getAttribute('name') for x in tables], 'cols': cols, 'rows': rows}))
)"),
                                        {path});
  const auto o = j.object();
  EXPECT_EQ(o["names"].toArray(), QJsonArray({QStringLiteral("Лист1"), QStringLiteral("Лист2")}));
  // 3010 hundredths of a millimetre are 30.1 mm, that is 3.01 cm.
  EXPECT_EQ(o["cols"].toArray().at(1).toString(), QStringLiteral("3.01cm"));
  const auto rows = o["rows"].toArray();
  const auto r0 = rows.at(0).toObject()["cells"].toArray();
  EXPECT_EQ(r0.at(0).toObject()["text"].toString(), QStringLiteral("Товар \"А\" & <Ко>"));
  EXPECT_EQ(r0.at(0).toObject()["comment"].toString(), QStringLiteral("Примечание"));
  const auto st = r0.at(0).toObject()["style"].toObject();
  EXPECT_EQ(st["font-weight"].toString(), QStringLiteral("bold"));
  EXPECT_EQ(st["font-size"].toString(), QStringLiteral("20pt"));
  EXPECT_EQ(st["background-color"].toString(), QStringLiteral("#c0c0c0"));
  EXPECT_EQ(r0.at(1).toObject()["type"].toString(), QStringLiteral("float"));
  EXPECT_EQ(r0.at(1).toObject()["value"].toString(), QStringLiteral("1234.5"));
  EXPECT_EQ(r0.at(2).toObject()["value"].toString(), QStringLiteral("7"));
  const auto r1 = rows.at(1).toObject()["cells"].toArray();
  EXPECT_EQ(r1.at(0).toObject()["text"].toString(), QStringLiteral("  два  пробела"));
  EXPECT_EQ(r1.at(0).toObject()["style"].toObject()["vertical-align"].toString(), QStringLiteral("top"));
  // Only the line kind and colour are compared; the width that precedes them in the property is
  // left open.
  EXPECT_TRUE(r1.at(0).toObject()["style"].toObject()["border-left"].toString().endsWith("solid #000000"));
  // OpenFormula wants the "of:" prefix, references in brackets with a leading dot, and semicolons
  // between arguments.
  EXPECT_EQ(r1.at(1).toObject()["formula"].toString(), QStringLiteral("of:=SUM([.B1];[.C1])"));
  EXPECT_EQ(r1.at(1).toObject()["type"].toString(), QStringLiteral("float"));
  // The value attribute and the shown paragraph must both carry the result: a program that does
  // not recalculate on loading shows the text and computes with the value.
  EXPECT_EQ(r1.at(1).toObject()["value"].toString(), QStringLiteral("1241.5"));
  EXPECT_EQ(r1.at(1).toObject()["text"].toString(), QStringLiteral("1241.5"));
  const auto r3 = rows.at(3).toObject()["cells"].toArray();
  // The first cell of the merge tells how many columns it spans, and the columns under it must
  // still be present as covered cells, or the cells to the right would shift.
  EXPECT_EQ(r3.at(0).toObject()["span"].toString(), QStringLiteral("3"));
  EXPECT_TRUE(r3.at(1).toObject()["covered"].toBool());
  EXPECT_EQ(rows.at(4).toObject()["height"].toString(), QStringLiteral("53pt"));
  EXPECT_EQ(rows.at(5).toObject()["break"].toString(), QStringLiteral("page"));
}

// A formula's value is either a number or nothing, and nothing is the answer whenever the
// evaluator cannot be sure of a result. Each formula is put into C5 in turn and evaluated there
// against the four cells set up first.
TEST(OfficeWriters, TheValueAFormulaKeeps) {
  Sheet s(QStringLiteral("Лист1"));
  s.setNumber(0, 0, 10);        // A1
  s.setInteger(1, 0, 4);        // A2
  s.setText(2, 0, "x");         // A3
  s.setFormula(0, 1, "=A1*2");  // B1, read by the formulas below
  // B1 is itself a formula worth 20, so =B1/4 giving 5 shows that references are followed through
  // formulas. Text is passed over inside a range (SUM(A1:A3) is 10 + 4 = 14, COUNT is 2) but gives
  // no value as an operand, as in A3+1. An empty cell counts as 0, so A9+1 is 1. Division by zero,
  // ROUND, the & operator and a text without the leading equals sign all end without a value.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"=A1+A2*3", 22},
      {"=(A1+A2)/2", 7},
      {"=-A1+$A$2", -6},
      {"=SUM(A1:A3)", 14},
      {"=SUM(A1;A2;5)", 19},
      {"=SUM(A1,B1)", 30},
      {"=B1/4", 5},
      {"=AVERAGE(A1:A2)", 7},
      {"=MAX(A1:B1)", 20},
      {"=MIN(A1:A2)", 4},
      {"=COUNT(A1:A3)", 2},
      {"=A9+1", 1},
      {"=A3+1", std::nullopt},
      {"=A1/0", std::nullopt},
      {"=ROUND(A1;0)", std::nullopt},
      {"=A1&A2", std::nullopt},
      {"=C5", std::nullopt},
      {"A1", std::nullopt},
  };
  for (const auto& [f, want] : cases) {
    // Each turn overwrites the same cell, so no formula can see the one before it. The comparison
    // is exact, which works because the expected results are whole numbers.
    s.setFormula(4, 2, QString::fromLatin1(f));  // C5: a reference to itself is no value
    EXPECT_EQ(FormulaValue(s, 4, 2), want) << f;
  }
}

TEST(OfficeWriters, OdfFormulaReferences) {
  // The cases pin what must not be touched as well: A1,x inside quotes stays as it is, comma
  // included, and LOG10 looks like a cell address but is a function name because a parenthesis
  // follows. Dollar signs stay inside the brackets, and a range becomes one bracket with a dot
  // before each end.
  const std::pair<const char*, const char*> cases[] = {
      {"=SUM(A1:B2;C3)", "of:=SUM([.A1:.B2];[.C3])"},
      {"=A1+$B$2", "of:=[.A1]+[.$B$2]"},
      {"=IF(A1>1,\"A1,x\",0)", "of:=IF([.A1]>1;\"A1,x\";0)"},
      {"=LOG10(5)", "of:=LOG10(5)"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(odfFormula(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(OfficeWriters, OdtParagraphsAndTables) {
  QTemporaryDir dir;
  const QString path = dir.filePath("отчёт.odt");
  TextDoc d;
  Paragraph p;
  p.text = QStringLiteral("Первый");
  p.bold = true;
  p.sizePt = 12;
  p.colorRgb = 0x0000FF;
  p.align = ParaAlign::Right;
  d.addParagraph(p);
  // The same Paragraph is changed and added again. The first one must keep its own text, and the
  // second must carry the same bold, colour and alignment.
  p.text = QStringLiteral("Второй");
  d.addParagraph(p);
  // The table is filled through the returned reference after it was added, so these changes must
  // reach the document that is written below.
  TextTable& t = d.addTable(2, 3);
  t.setText(0, 0, QStringLiteral("лево-верх"));
  t.setText(1, 2, QStringLiteral("право-низ"));
  // Positions run from 0 to 10000 across the table. Three equal columns start with separators at
  // 3333 and 6666; moving the first to 2000 gives widths of 2000, 6666 - 2000 = 4666 and 10000 -
  // 6666 = 3334, the figures expected in the file.
  t.setSeparator(0, 2000);
  t.leftMarginMm100 = t.rightMarginMm100 = 200;
  // Two rows have indexes 0 and 1, and three columns have only the two inner separators 0 and 1,
  // so 2 is out of range in both calls. The checks on the written file then also show that the
  // refused calls left the table as it was.
  EXPECT_THROW(t.setText(2, 0, "x"), OfficeError);
  EXPECT_THROW(t.setSeparator(2, 100), OfficeError);
  writeOdt(d, path);
  const auto j = test::runOdfPythonJson(QStringLiteral(R"(
paras = [(teletype.extractText(p), props[p.getAttribute('stylename')]) for p in doc.text.childNodes if p.qname[1] == 'p']
t = doc.text.getElementsByType(table.Table)[0]
cols = [props[c.getAttribute('stylename')]['rel-width'] for c in t.getElementsByType(table.TableColumn)]
cells = [[teletype.extractText(c) for c in r.getElementsByType(table.TableCell)] for r in t.getElementsByType(table.TableRow)]
print(json.dumps({'paras': [[a, b.get('font-weight'), b.get('color'), b.get('text-align')] for a, b in paras], 'cols': cols, 'cells': cells}))
)"),
                                        {path});
  const auto o = j.object();
  // Right alignment is written as "end", and 0x0000FF as blue, so the colour number is in red,
  // green, blue order.
  EXPECT_EQ(o["paras"].toArray(), QJsonArray({QJsonArray({QStringLiteral("Первый"), "bold", "#0000ff", "end"}),
                                              QJsonArray({QStringLiteral("Второй"), "bold", "#0000ff", "end"})}));
  EXPECT_EQ(o["cols"].toArray(), QJsonArray({"2000*", "4666*", "3334*"}));
  EXPECT_EQ(o["cells"].toArray(), QJsonArray({QJsonArray({QStringLiteral("лево-верх"), "", ""}),
                                              QJsonArray({"", "", QStringLiteral("право-низ")})}));
}

TEST(OfficeWriters, WritingNeverReplacesAnOpenFileInPlace) {
  // A reader holding the old file keeps reading the old bytes: the new file
  // arrives under a new inode by rename.
  QTemporaryDir dir;
  const QString path = dir.filePath("a.xlsx");
  Workbook wb;
  wb.sheet(0).setText(0, 0, "old");
  writeXlsx(wb, path);
  // This handle stays open across the second write. Truncating and refilling the same file would
  // change what it reads.
  QFile held(path);
  ASSERT_TRUE(held.open(QIODevice::ReadOnly));
  const QByteArray before = held.readAll();
  wb.sheet(0).setText(0, 0, "new, and longer than before");
  writeXlsx(wb, path);
  // The first readAll left the position at the end, so without going back the second one would
  // return nothing.
  held.seek(0);
  EXPECT_EQ(held.readAll(), before);
  // Hidden entries are counted too, since a temporary file with a leading dot would otherwise go
  // unnoticed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left
  // a.xlsx exists by now, so the number goes in before the extension, starting at 2. In a file
  // name the colon and the slash each become one underscore, while the space stays.
  EXPECT_EQ(uniqueFilePath(dir.path(), "a", ".xlsx"), dir.filePath("a (2).xlsx"));
  EXPECT_EQ(safeFileName(QStringLiteral("Цены: 1/2")), QStringLiteral("Цены_ 1_2"));
}

namespace {

// Cells of the kinds the grid exports write, with the texts a writer may
// mishandle: markup characters, blanks at the ends, line breaks, control
// characters, an escape look-alike, pairs of UTF-16 halves (one cut at the
// longest text a cell holds), empty and over-long texts; rows with gaps.
Workbook gridBook() {
  Workbook wb;
  Sheet& s = wb.sheet(0);
  // 32766 letters and a two-unit emoji make 32768 units, one more than the 32767 a cell holds. A
  // plain cut would keep the first half of the pair alone, which is not valid text; it is expected
  // back as the replacement character U+FFFD.
  const QString longText = QString(32766, QLatin1Char('x')) + QStringLiteral("😀");  // the cut falls between halves
  const QStringList texts{QStringLiteral("Товар \"А\" & <Ко>"),
                          QStringLiteral("  два  пробела "),
                          QStringLiteral("строка\nвторая\r\tтаб"),
                          QString(QChar(1)) + QStringLiteral("x\x1f"),
                          QStringLiteral("_x0041_"),
                          QStringLiteral("смайл 😀 конец"),
                          QString(),
                          QStringLiteral(" "),
                          longText,
                          QString(40000, QLatin1Char('y')),
                          QStringLiteral("0012"),
                          QStringLiteral("-")};
  // The place in the list is the row, so the text at index 8 lands in A9. The test below names
  // cells by address; add new texts at the end, or its addresses shift.
  for (int i = 0; i < texts.size(); ++i) s.setText(i, 0, texts[i]);
  // Again index is row: -0.0 is in B2, 0.1 + 0.2 in B5 and 45658 in B8. The loop below repeats the
  // count of 8, so it has to change together with this list.
  const double numbers[] = {1234.5, -0.0, 1e-300, 123456789012345.0, 0.1 + 0.2, -7.25, 1e20, 45658};
  for (int i = 0; i < 8; ++i) s.setNumber(i, 1, numbers[i]);
  s.setInteger(0, 2, 7);
  s.setInteger(1, 2, -1);
  // The date flag changes only how the number is shown. 45658 stays the stored value and is the
  // day 2025-01-01 in the spreadsheet day count; this one has a two-digit year, the next one four
  // digits.
  s.editFormat(7, 1, [](CellFormat& f) { f.date = true; });
  s.setNumber(8, 1, 45658);
  s.editFormat(8, 1, [](CellFormat& f) {
    f.date = true;
    f.fullYear = true;
  });
  s.editFormat(9, 1, [](CellFormat& f) { f.bold = true; });  // a blank with a format
  s.setFormula(2, 2, QStringLiteral("=B1+C1"));
  // The texts end at row 11, so rows 12 to 19 are empty and so are the five cells before F21. A
  // writer that numbers rows or cells by counting instead of by position would misplace this text.
  s.setText(20, 5, QStringLiteral("после пропуска"));
  s.setNumber(25, 0, 3);
  s.setColumnWidth(0, {ColumnWidth::Chars, 30});
  s.setColumnWidth(5, {ColumnWidth::Chars, 12.5});
  wb.sheet(1).setText(0, 0, QStringLiteral("второй"));
  wb.sheet(1).setNumber(3, 3, 2.5);
  return wb;
}

}  // namespace

TEST(OfficeWriters, StreamedRowsReadAsTheWholeSheet) {
  QTemporaryDir dir;
  const QString whole = dir.filePath("целиком.xlsx"), streamed = dir.filePath("строками.xlsx");
  writeXlsx(gridBook(), whole);
  writeXlsx(gridBook(), streamed, {.streamRows = true});
  // Two ways of keeping the texts, so that the comparison below compares something.
  EXPECT_TRUE(ZipReader(whole).has(QStringLiteral("xl/sharedStrings.xml")));
  EXPECT_FALSE(ZipReader(streamed).has(QStringLiteral("xl/sharedStrings.xml")));
  // Values are compared by repr, which tells the text '7' from the number 7 and shows all digits
  // of a float. Styled blanks are included, so a bold empty cell dropped by one way of writing
  // makes the two lists differ.
  const auto j = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
def cells(path):
    wb = openpyxl.load_workbook(path)
    out = {'sheets': wb.sheetnames}
    for ws in wb.worksheets:
        out[ws.title] = {
            'cells': [[c.coordinate, repr(c.value), c.data_type, c.number_format, bool(c.font.b)]
                      for row in ws.iter_rows() for c in row if c.value is not None or c.has_style],
            'widths': {k: d.width for k, d in ws.column_dimensions.items()}}
    return out
a, b = cells(sys.argv[1]), cells(sys.argv[2])
ws = openpyxl.load_workbook(sys.argv[2]).worksheets[0]
print(json.dumps({'same': a == b, 'whole': a, 'streamed': b,
                  'a1': ws['A1'].value, 'a2': ws['A2'].value, 'a3': ws['A3'].value, 'a4': ws['A4'].value,
                  'a5': ws['A5'].value, 'a6': ws['A6'].value, 'a7': ws['A7'].value, 'a9': ws['A9'].value,
                  'a10len': len(ws['A10'].value), 'a11': ws['A11'].value, 'b8': str(ws['B8'].value),
                  'b8f': ws['B8'].number_format, 'b9f': ws['B9'].number_format, 'c2': ws['C2'].value,
                  'f21': ws['F21'].value, 'b2': repr(ws['B2'].value), 'b5': ws['B5'].value}))
)"),
                                     {whole, streamed});
  const auto o = j.object();
  // On failure the start of both dumps is printed, cut at 3000 bytes each because the long texts
  // would flood the log.
  EXPECT_TRUE(o["same"].toBool()) << QJsonDocument(o["whole"].toObject()).toJson().left(3000).toStdString() << "\n--\n"
                                  << QJsonDocument(o["streamed"].toObject()).toJson().left(3000).toStdString();
  // What the streamed file holds, by hand.
  EXPECT_EQ(o["a1"].toString(), QStringLiteral("Товар \"А\" & <Ко>"));
  EXPECT_EQ(o["a2"].toString(), QStringLiteral("  два  пробела "));
  // Control characters but tab and line feed go as their escapes, as openpyxl leaves them.
  EXPECT_EQ(o["a3"].toString(), QStringLiteral("строка\nвторая_x000D_\tтаб"));
  EXPECT_EQ(o["a4"].toString(), QStringLiteral("_x0001_x_x001F_"));
  EXPECT_EQ(o["a5"].toString(), QStringLiteral("_x0041_"));
  EXPECT_EQ(o["a6"].toString(), QStringLiteral("смайл 😀 конец"));
  EXPECT_TRUE(o["a7"].isNull());  // an empty text is no cell
  EXPECT_EQ(o["a9"].toString(), QString(32766, QLatin1Char('x')) + QChar(0xFFFD));
  // 40000 letters are cut to the cell's limit of 32767, not refused.
  EXPECT_EQ(o["a10len"].toInt(), 32767);
  // Digits given as text must stay text; read as a number, the leading zeros would be gone.
  EXPECT_EQ(o["a11"].toString(), QStringLiteral("0012"));
  // Openpyxl returns a date here only because the cell's number format is a date format, so this
  // checks the style as well as the value.
  EXPECT_EQ(o["b8"].toString(), QStringLiteral("2025-01-01 00:00:00"));
  EXPECT_EQ(o["b8f"].toString(), QStringLiteral("dd.mm.yy"));
  EXPECT_EQ(o["b9f"].toString(), QStringLiteral("dd.mm.yyyy"));
  EXPECT_EQ(o["c2"].toInt(), -1);
  EXPECT_EQ(o["f21"].toString(), QStringLiteral("после пропуска"));
  EXPECT_EQ(o["b2"].toString(), QStringLiteral("0"));  // a negative zero is written as 0
  EXPECT_DOUBLE_EQ(o["b5"].toDouble(), 0.1 + 0.2);
  // The program's own reader sees the same cells in both.
  const SheetData a = readWorkbookSheet(whole, 0), b = readWorkbookSheet(streamed, 0);
  // Stops the test on a mismatch, since the loop indexes both lists by the size of the first.
  ASSERT_EQ(a.cells().size(), b.cells().size());
  for (size_t k = 0; k < a.cells().size(); ++k) {
    const SheetCell &x = a.cells()[k], &y = b.cells()[k];
    SCOPED_TRACE(testing::Message() << x.row << "," << x.col);
    ASSERT_EQ(x.row, y.row);
    ASSERT_EQ(x.col, y.col);
    EXPECT_EQ(int(x.value.kind), int(y.value.kind));
    EXPECT_EQ(x.value.text, y.value.text);
    // Zero and negative zero compare equal, so the sign needs its own check; the next line alone
    // would miss it.
    EXPECT_EQ(std::signbit(x.value.number), std::signbit(y.value.number));
    EXPECT_EQ(x.value.number, y.value.number);
  }
}

// A row put whole is the row set cell by cell: the same cells, gaps and
// width, and the same file; a row or a format the sheet cannot hold is
// refused and changes nothing.
TEST(OfficeWriters, ARowPutWholeIsTheRowSetCellByCell) {
  Workbook byCell, byRow;
  Sheet& a = byCell.sheet(0);
  a.setText(0, 0, QStringLiteral("Товар <1>"));
  a.setNumber(0, 3, -7.25);
  a.setInteger(3, 1, 42);
  a.setText(3, 4, QStringLiteral("-"));
  a.setNumber(9, 0, 0.1 + 0.2);
  // Makes an unformatted cell. Number and text are both set whatever the kind, so text cells below
  // pass 0 as their number, matching what setText leaves.
  auto cell = [](CellKind k, double n, const QString& t = QString()) {
    Cell c;
    c.kind = k;
    c.number = n;
    c.text = t;
    return c;
  };
  Sheet& b = byRow.sheet(0);
  // The position in the list is the column, so default cells fill the gaps: -7.25 has two blanks
  // between it and the first text and lands in column 3, as set above.
  b.putRow(0, {cell(CellKind::Text, 0, QStringLiteral("Товар <1>")), Cell{}, Cell{}, cell(CellKind::Number, -7.25)});
  b.putRow(3, {Cell{}, cell(CellKind::Integer, 42), Cell{}, Cell{}, cell(CellKind::Text, 0, QStringLiteral("-"))});
  b.putRow(9, {cell(CellKind::Number, 0.1 + 0.2)});
  ASSERT_EQ(a.rowCount(), b.rowCount());
  EXPECT_EQ(a.columnCount(), b.columnCount());
  for (int r = 0; r < a.rowCount(); ++r) {
    // Row sizes must match as well: a row reaches to its last filled column, and an extra trailing
    // blank would show up here.
    ASSERT_EQ(a.row(r).size(), b.row(r).size()) << r;
    for (size_t c = 0; c < a.row(r).size(); ++c) {
      EXPECT_EQ(int(a.row(r)[c].kind), int(b.row(r)[c].kind)) << r << "," << c;
      EXPECT_EQ(a.row(r)[c].number, b.row(r)[c].number) << r << "," << c;
      EXPECT_EQ(a.row(r)[c].text, b.row(r)[c].text) << r << "," << c;
    }
  }
  QTemporaryDir dir;
  const QString fa = dir.filePath("a.xlsx"), fb = dir.filePath("b.xlsx");
  writeXlsx(byCell, fa, {.streamRows = true});
  writeXlsx(byRow, fb, {.streamRows = true});
  const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
  // Read yields an empty optional for an absent member, and two empty optionals are equal. Without
  // this line the comparison below would pass if neither file had the sheet.
  ASSERT_TRUE(ZipReader(fa).read(sheet).has_value());
  EXPECT_EQ(ZipReader(fa).read(sheet), ZipReader(fb).read(sheet));

  Cell formatted;
  formatted.format = 1;  // a fresh sheet has only the default format
  // Each case is just past a limit: a row below 0, row 1048576 where the last index is 1048575,
  // 16385 cells where a sheet has 16384 columns, and a format number the sheet does not know. The
  // last has a good cell in front of the bad one, so a row must be checked whole before anything
  // of it is stored.
  const struct {
    int row;
    std::vector<Cell> cells;
  } refused[] = {{-1, {Cell{}}}, {1048576, {Cell{}}}, {0, std::vector<Cell>(16385)}, {0, {Cell{}, formatted}}};
  for (const auto& x : refused) {
    // A new sheet for each case, so that zero rows and columns afterwards prove that this very
    // call stored nothing.
    Sheet s(QStringLiteral("Лист1"));
    EXPECT_THROW(s.putRow(x.row, x.cells), OfficeError) << x.row << " " << x.cells.size();
    EXPECT_EQ(s.rowCount(), 0);
    EXPECT_EQ(s.columnCount(), 0);
  }
}

// The numbers of a workbook written where the numeric locale puts a comma
// for the point (a Russian desktop's) are those of the C locale: the
// library prints them with printf.
TEST(OfficeWriters, AWorkbookIsTheSameUnderACommaLocale) {
  QTemporaryDir dir;
  // The comma locale is made here, so that the machine need not have it.
  const QString locales = dir.filePath(QStringLiteral("locales"));
  ASSERT_TRUE(QDir().mkpath(locales));
  QProcess make;
  // Localedef compiles the locale into the temporary folder, which needs no rights on the system's
  // own locale folder. The timeout is two minutes.
  make.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"),
                                           QStringLiteral("UTF-8"), locales + QStringLiteral("/ru_RU.UTF-8")});
  ASSERT_TRUE(make.waitForFinished(120000)) << "localedef did not run";
  ASSERT_LE(make.exitCode(), 1) << make.readAllStandardError().toStdString();  // 1: warnings only
  const QString c = dir.filePath(QStringLiteral("c")), comma = dir.filePath(QStringLiteral("comma"));
  for (const QString& d : {c, comma}) ASSERT_TRUE(QDir().mkpath(d));
  // The reference files have to be written before the locale is switched; afterwards both sets
  // would come from the same locale and the comparison would mean nothing.
  for (const bool stream : {false, true})
    writeXlsx(gridBook(), c + (stream ? QStringLiteral("/s.xlsx") : QStringLiteral("/w.xlsx")), {.streamRows = stream});
  // Puts the numeric locale back however the test ends, including the early return of a failed
  // ASSERT, so later tests in the process are not affected. The name is kept as a std::string
  // because a later setlocale call may overwrite the buffer it returned. Being declared after dir,
  // it is destroyed first, while the locale's files still exist.
  struct Restore {
    std::string numeric;
    ~Restore() {
      setlocale(LC_NUMERIC, numeric.c_str());
      qunsetenv("LOCPATH");
    }
  } restore{setlocale(LC_NUMERIC, nullptr)};
  // The C library looks for locales in the folder LOCPATH names, so it must be set before
  // setlocale is called.
  qputenv("LOCPATH", QFile::encodeName(locales));
  ASSERT_NE(setlocale(LC_NUMERIC, "ru_RU.UTF-8"), nullptr);
  // Proves that printf really puts a comma now. With a locale that changed nothing, the
  // comparisons below would pass without testing anything.
  char half[16];
  std::snprintf(half, sizeof half, "%.1f", 0.5);
  ASSERT_STREQ(half, "0,5") << "the locale made puts no comma";
  for (const bool stream : {false, true})
    writeXlsx(gridBook(), comma + (stream ? QStringLiteral("/s.xlsx") : QStringLiteral("/w.xlsx")),
              {.streamRows = stream});
  // Members are compared after unpacking, byte for byte, for both ways of writing. The two sheets
  // hold the cell numbers; styles and workbook are included since numbers may be printed there
  // too.
  for (const QString &file : {QStringLiteral("/w.xlsx"), QStringLiteral("/s.xlsx")})
    for (const QString &member : {QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/worksheets/sheet2.xml"),
                                 QStringLiteral("xl/styles.xml"), QStringLiteral("xl/workbook.xml")}) {
      const std::optional<QByteArray> want = ZipReader(c + file).read(member), got = ZipReader(comma + file).read(member);
      ASSERT_TRUE(want && got) << member.toStdString();
      EXPECT_EQ(*got, *want) << file.toStdString() << " " << member.toStdString();
    }
  // Equal files could still both be wrong, so one known number, B1, is looked for with its decimal
  // point.
  EXPECT_TRUE(ZipReader(comma + QStringLiteral("/w.xlsx"))
                  .read(QStringLiteral("xl/worksheets/sheet1.xml"))
                  ->contains("<v>1234.5</v>"));
}
