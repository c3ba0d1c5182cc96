// Row outlines of a sheet (group levels, hidden rows, collapsed groups and
// the side of their summary rows), kept by the model and read back from the
// files by openpyxl and odfpy.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "platform/PyCheck.h"
#include "platform/office/OdsWriter.h"
#include "platform/office/Sheet.h"
#include "platform/office/WorkbookReader.h"
#include "platform/office/XlsxWriter.h"

using namespace lmw;
using namespace lmw::office;

namespace {

// Levels, hidden and collapsed marks of rows 0..n-1 as one compact text:
// "1h" is a hidden row of level 1, "0c" a summary row of a collapsed group.
std::string outlineText(const Sheet& s, int n) {
  QStringList out;
  for (int r = 0; r < n; ++r) {
    const RowOutline o = s.rowOutline(r);
    out << QString::number(o.level) + (o.hidden ? "h" : "") + (o.collapsed ? "c" : "");
  }
  return out.join(' ').toStdString();
}

std::string compact(const QJsonValue& v) {
  return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString();
}

// Sheet 1, summaries above their details (as the sales analysis groups it):
// a level-1 group of two goods groups, each with its goods at level 2; the
// second group's goods collapsed. Sheet 2, summaries below: subtotals under
// their goods and the whole level-1 group collapsed under the total.
Workbook outlinedBook() {
  Workbook wb;
  Sheet& a = wb.sheet(0);
  const char* const aRows[] = {"Всего", "Группа А", "А1", "А2", "Группа Б", "Б1"};
  for (int r = 0; r < 6; ++r) a.setText(r, 0, QString::fromUtf8(aRows[r]));
  a.setNumber(2, 1, 10);
  a.setSummaryBelow(false);
  a.groupRows(1, 5);
  a.groupRows(2, 3);
  a.groupRows(5, 5);
  a.setRowHeight(2, 30);
  a.setGroupCollapsed(5, 5, true);

  Sheet& b = wb.addSheet(QStringLiteral("Итоги"));
  const char* const bRows[] = {"Шапка", "т1", "т2", "Итог 1", "т3", "Итог 2", "Всего"};
  for (int r = 0; r < 7; ++r) b.setText(r, 0, QString::fromUtf8(bRows[r]));
  b.groupRows(1, 5);
  b.groupRows(1, 2);
  b.groupRows(4, 4);
  b.setGroupCollapsed(1, 5, true);
  return wb;
}

}  // namespace

TEST(OfficeOutline, GroupingCollapsingAndShowingLevels) {
  Sheet s("л");
  s.groupRows(1, 5);
  s.groupRows(3, 2);  // either order of the bounds
  s.groupRows(5, 5);
  EXPECT_EQ(outlineText(s, 7), "0 1 2 2 1 2 0");

  // Below: the group 2..3 is summed in row 4, which carries the mark.
  s.setGroupCollapsed(2, 3, true);
  EXPECT_EQ(outlineText(s, 7), "0 1 2h 2h 1c 2 0");
  // Collapsing the outer group and opening it again keeps the inner one shut.
  s.setGroupCollapsed(1, 5, true);
  EXPECT_EQ(outlineText(s, 7), "0 1h 2h 2h 1hc 2h 0c");
  s.setGroupCollapsed(1, 5, false);
  EXPECT_EQ(outlineText(s, 7), "0 1 2h 2h 1c 2 0");

  s.showLevels(2);  // level-2 groups shut, both; the rest shown
  EXPECT_EQ(outlineText(s, 7), "0 1 2h 2h 1c 2h 0c");
  s.showLevels(1);
  EXPECT_EQ(outlineText(s, 7), "0 1h 2h 2h 1hc 2h 0c");
  s.showLevels(8);
  EXPECT_EQ(outlineText(s, 7), "0 1 2 2 1 2 0");

  // Above: the mark goes on the row before the group; a group from the
  // first row has no summary row and only hides.
  s.setSummaryBelow(false);
  s.setGroupCollapsed(2, 3, true);
  EXPECT_EQ(outlineText(s, 7), "0 1c 2h 2h 1 2 0");
  s.setRowLevel(0, 1);
  s.showLevels(1);
  EXPECT_EQ(outlineText(s, 7), "1h 1hc 2h 2h 1hc 2h 0");

  // Taking every row out of its groups leaves no trace, so the sheet is
  // written as one that was never grouped.
  s.showLevels(8);
  s.ungroupRows(0, 5);
  s.ungroupRows(0, 5);
  EXPECT_EQ(outlineText(s, 7), "0 0 0 0 0 0 0");
  EXPECT_TRUE(s.rowOutlines().empty());
}

TEST(OfficeOutline, DeepestLevelIsSevenAndARefusedGroupChangesNothing) {
  Sheet s("л");
  for (int i = 0; i < kMaxOutlineLevel; ++i) s.groupRows(2, 2);
  s.groupRows(1, 1);
  EXPECT_THROW(s.groupRows(1, 3), OfficeError);
  EXPECT_EQ(outlineText(s, 4), "0 1 7 0");
  EXPECT_THROW(s.setRowLevel(0, 8), OfficeError);
  EXPECT_THROW(s.setRowLevel(0, -1), OfficeError);
  EXPECT_THROW(s.groupRows(-1, 0), OfficeError);
  EXPECT_THROW(s.setRowHidden(1048576, true), OfficeError);
  EXPECT_EQ(outlineText(s, 4), "0 1 7 0");
}

TEST(OfficeOutline, XlsxOutlineReadsBackInOpenpyxl) {
  QTemporaryDir dir;
  const QString path = dir.filePath("группы.xlsx");
  writeXlsx(outlinedBook(), path);
  const auto j = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = []
for ws in wb.worksheets:
    op = ws.sheet_properties.outlinePr
    rows = []
    for n in range(1, 9):
        d = ws.row_dimensions[n]
        rows.append('%d%s%s' % (d.outlineLevel, 'h' if d.hidden else '', 'c' if d.collapsed else ''))
    out.append({'below': op.summaryBelow if op is not None else True, 'rows': ' '.join(rows),
                'a': [ws.cell(n, 1).value for n in range(1, 9)], 'h3': ws.row_dimensions[3].height,
                'b3': ws['B3'].value})
print(json.dumps(out))
)"),
                                     {path});
  const auto sheets = j.array();
  ASSERT_EQ(sheets.size(), 2);
  const auto a = sheets.at(0).toObject(), b = sheets.at(1).toObject();
  EXPECT_FALSE(a["below"].toBool());
  EXPECT_EQ(a["rows"].toString().toStdString(), "0 1 2 2 1c 2h 0 0");
  EXPECT_EQ(a["a"].toArray(),
            QJsonArray({QStringLiteral("Всего"), QStringLiteral("Группа А"), QStringLiteral("А1"), QStringLiteral("А2"),
                        QStringLiteral("Группа Б"), QStringLiteral("Б1"), QJsonValue(), QJsonValue()}));
  EXPECT_DOUBLE_EQ(a["h3"].toDouble(), 30);  // a grouped row keeps its height
  EXPECT_DOUBLE_EQ(a["b3"].toDouble(), 10);
  EXPECT_TRUE(b["below"].toBool());
  EXPECT_EQ(b["rows"].toString().toStdString(), "0 2h 2h 1h 2h 1h 0c 0");
  EXPECT_EQ(b["a"].toArray().at(3).toString(), QStringLiteral("Итог 1"));
  EXPECT_EQ(b["a"].toArray().at(6).toString(), QStringLiteral("Всего"));
}

TEST(OfficeOutline, OdsOutlineNestsRowGroupsInOdfpy) {
  QTemporaryDir dir;
  const QString path = dir.filePath("группы.ods");
  writeOds(outlinedBook(), path);
  // Each table as nested lists: a row is its first cell's text with "/h"
  // when hidden; a group is a list that starts with "+" or "-" (shut).
  const auto j = test::runOdfPythonJson(QStringLiteral(R"(
def walk(node):
    out = []
    for c in node.childNodes:
        name = c.qname[1]
        if name == 'table-row-group':
            out.append(['-' if c.getAttribute('display') == 'false' else '+'] + walk(c))
        elif name == 'table-row':
            cells = c.getElementsByType(table.TableCell)
            t = teletype.extractText(cells[0]) if cells else ''
            out.append(t + ('/h' if c.getAttribute('visibility') == 'collapse' else ''))
    return out
print(json.dumps([walk(t) for t in doc.spreadsheet.getElementsByType(table.Table)]))
)"),
                                        {path});
  const auto tables = j.array();
  ASSERT_EQ(tables.size(), 2);
  EXPECT_EQ(compact(tables.at(0)), R"(["Всего",["+","Группа А",["+","А1","А2"],"Группа Б",["-","Б1/h"]]])");
  EXPECT_EQ(compact(tables.at(1)), R"(["Шапка",["-",["+","т1/h","т2/h"],"Итог 1/h",["+","т3/h"],"Итог 2/h"],"Всего"])");
}

TEST(OfficeOutline, GroupedRowsKeepTheirOrderForTheReader) {
  QTemporaryDir dir;
  const Workbook wb = outlinedBook();
  for (const char* ext : {"x.xlsx", "x.ods"}) {
    const QString path = dir.filePath(ext);
    if (path.endsWith(".xlsx"))
      writeXlsx(wb, path);
    else
      writeOds(wb, path);
    const SheetData d = readWorkbookSheet(path, 1);
    QStringList col;
    for (int r = 0; r < d.rows; ++r) col << d.at(r, 0).text;
    EXPECT_EQ(col.join(',').toStdString(), "Шапка,т1,т2,Итог 1,т3,Итог 2,Всего") << ext;
  }
}
