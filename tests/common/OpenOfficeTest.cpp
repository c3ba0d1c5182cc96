// The Calc and Writer documents: what each operation puts where.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "common/office/OpenOfficeCalc.h"
#include "common/office/OpenOfficeWriter.h"
#include "platform/PyCheck.h"
#include "platform/office/Handover.h"
#include "platform/office/Sheet.h"
#include "platform/office/TextDoc.h"

using namespace lmw;

TEST(OpenOfficeCalc, FileNameToUrl) {
  EXPECT_EQ(TOpenOfficeCalc::FileNameToURL("C:\\Temp\\a.ods"), "file:///C:/Temp/a.ods");
  EXPECT_EQ(TOpenOfficeCalc::FileNameToURL("file:///C:/a.ods"), "file:///C:/a.ods");
  EXPECT_EQ(TOpenOfficeCalc::FileNameToURL("FILE:///x"), "FILE:///x");
  const TPropertyValue v = TOpenOfficeCalc::ooCreateValue("Visible", true);
  EXPECT_EQ(v.Name, "Visible");
  EXPECT_TRUE(v.Value.toBool());
}

TEST(OpenOfficeCalc, CellsBordersAndTheDocumentShown) {
  ScopedGlobals g;
  QTemporaryDir dir;
  globals().DirTemp = dir.path();
  // The journal collects the paths of the documents handed over for showing; the checks after
  // Disconnect read them.
  office::ScopedJournalLauncher shown;
  TOpenOfficeCalc calc;
  EXPECT_FALSE(calc.CreateDocument());  // not connected
  ASSERT_TRUE(calc.Connect());
  // Connecting again while connected succeeds too.
  ASSERT_TRUE(calc.Connect());
  ASSERT_TRUE(calc.CreateDocument());
  // SetCellText takes the row first and counts from 1, so (1, 2) is B1, which the sheet below
  // calls cell(0, 1). The text "12,5" is stored as the number 12.5.
  calc.SetCellText(1, 1, "12,5");
  calc.SetCellText(1, 2, "007");
  calc.SetCellText(1, 3, "");
  // Longer than a cell takes: 255 of the 300 characters stay.
  calc.SetCellText(1, 4, QString(300, 'z'));
  calc.SetCellText(2, 1, "=A1*2", 16, 1);
  calc.SetCellText(2, 2, QStringLiteral("Итого"), 10, 0);
  calc.CellVA(2, 2);
  calc.ColumnWidth(1, 3010);
  calc.SetBorders(2, 1, 5, 3);
  // TOpenCP counts from 0 with the column first, so this is D1 alone. The width is in hundredths
  // of a millimetre: 50 is 0.5 mm.
  calc.SetBorders(TOpenCP{3, 0, 3, 0}, obsTop | obsBottom, 0x0000FF, 50);
  // The refused call must draw nothing; the loop below would show a border it left outside A2 to
  // C5.
  EXPECT_THROW(calc.SetBorders(TOpenCP{}, kOpenBSAll, -16, 20), std::out_of_range);

  // Read before Disconnect, after which calc.Document is null.
  const office::Sheet& s = *calc.ActiveSheet;
  EXPECT_EQ(s.cell(0, 0).kind, office::CellKind::Number);
  EXPECT_DOUBLE_EQ(s.cell(0, 0).number, 12.5);
  EXPECT_EQ(s.cell(0, 1).text, QStringLiteral("007"));   // a code keeps its zeros
  EXPECT_EQ(s.cell(0, 2).kind, office::CellKind::Text);  // an empty text, written
  EXPECT_EQ(s.cell(0, 3).text.size(), 255);
  EXPECT_EQ(s.cell(1, 0).kind, office::CellKind::Formula);
  EXPECT_TRUE(s.formatOf(s.cell(1, 0)).bold);
  EXPECT_FALSE(s.formatOf(s.cell(1, 1)).bold);
  EXPECT_TRUE(s.formatOf(s.cell(1, 1)).wrap);
  EXPECT_EQ(s.formatOf(s.cell(1, 1)).hAlign, office::HAlign::Center);
  // SetBorders(2, 1, 5, 3): A2 to C5, every side, black, 0.2 mm.
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 4; ++c) {
      // Rows 2 to 5 and columns 1 to 3 of the call are 1 to 4 and 0 to 2 here.
      const bool inside = r >= 1 && r <= 4 && c <= 2;
      const auto& f = s.formatOf(s.cell(r, c));
      for (const auto* side : {&f.left, &f.top, &f.right, &f.bottom}) {
        if (r == 0 && c == 3) continue;  // set below
        EXPECT_EQ(side->widthMm100, inside ? 20 : 0) << r << "," << c;
        EXPECT_EQ(side->style, inside ? office::LineStyle::Thin : office::LineStyle::None);
      }
    }
  // The chosen sides only, the colour's red and blue exchanged.
  const auto& d4 = s.formatOf(s.cell(0, 3));
  // The 0x0000FF passed in has its red in the low byte; the sheet keeps red in the high one.
  EXPECT_EQ(d4.top.rgb, 0xFF0000u);
  EXPECT_EQ(d4.top.widthMm100, 50);
  EXPECT_EQ(d4.left.style, office::LineStyle::None);

  // Disconnect is what saves the document and hands it over, so the journal has its one entry only
  // after it.
  calc.Disconnect();
  ASSERT_EQ(shown.journal.opened.size(), 1);
  EXPECT_TRUE(shown.journal.opened[0].endsWith(".ods"));
  // The formula keeps the value it computes beside it, for readers that
  // do not calculate.
  const auto f = test::runOdfPythonJson(QStringLiteral(R"(
c = doc.spreadsheet.getElementsByType(table.TableRow)[1].getElementsByType(table.TableCell)[0]
print(json.dumps([c.getAttribute('formula'), c.getAttribute('valuetype'), c.getAttribute('value')]))
)"),
                                        {shown.journal.opened[0]});
  // A1 holds 12.5, so the stored value is 25; the formula itself is in the OpenDocument notation.
  EXPECT_EQ(f.array(), QJsonArray({"of:=[.A1]*2", "float", "25"}));
  EXPECT_EQ(calc.Document, nullptr);

  // A file opened and changed is shown as a new file; the original stays.
  TOpenOfficeCalc again;
  again.Connect();
  ASSERT_TRUE(again.OpenDocument(TOpenOfficeCalc::FileNameToURL(shown.journal.opened[0])));
  // A failed open answers false and leaves the document opened before in use: the text below goes
  // into it, and Disconnect still shows it.
  EXPECT_FALSE(again.OpenDocument(dir.filePath("missing.ods")));
  again.ActivateSheetByIndex(1);
  again.SetCellText(1, 1, QStringLiteral("новое"));
  again.Disconnect();
  ASSERT_EQ(shown.journal.opened.size(), 2);
  EXPECT_NE(shown.journal.opened[0], shown.journal.opened[1]);
}

TEST(OpenOfficeWriter, ParagraphsAndTables) {
  ScopedGlobals g;
  QTemporaryDir dir;
  globals().DirTemp = dir.path();
  office::ScopedJournalLauncher shown;
  TOpenOfficeWriter w;
  ASSERT_TRUE(w.Connect());
  ASSERT_TRUE(w.CreateDocument());
  // Each call makes a paragraph of its own, so the two texts become blocks 0 and 1.
  w.InsertText(QStringLiteral("Первая строка"));
  w.InsertText(QStringLiteral("Вторая строка"));
  EXPECT_THROW(w.TxtInCell("x", 0, 0), office::OfficeError);  // no table yet
  w.InsertTable(2, 2);
  w.TxtInCell(QStringLiteral("первая таблица"), 0, 0);
  // The arguments are rows, then columns. From here on TxtInCell and SetColW work on this table,
  // the last one inserted.
  w.InsertTable(3, 2);
  w.TxtInCell(QStringLiteral("верх-лево"), 0, 0);
  w.TxtInCell(QStringLiteral("низ-право"), 2, 1);
  // Puts the separator after column 0 at 30 percent of the width, kept as 3000 and 7000 parts of
  // 10000.
  w.SetColW(0, 30);
  EXPECT_THROW(w.SetColW(1, 10), office::OfficeError);        // a table of 2 columns has 1 separator
  EXPECT_THROW(w.TxtInCell("x", 3, 0), office::OfficeError);  // outside the table
  // The percentage is scaled by 100, and 3,000,000,000 does not fit a 32-bit int. The refused
  // calls must leave the 30 as set, which the saved widths show.
  EXPECT_THROW(w.SetColW(0, 30000000), office::OfficeError);  // overflow
  // Two paragraphs come first, so the tables are blocks 2 and 3; std::get would throw on a block
  // of another kind.
  const auto& second = std::get<office::TextTable>(w.Document->blocks()[3]);
  EXPECT_EQ(second.text(0, 0), QStringLiteral("верх-лево"));
  EXPECT_EQ(std::get<office::TextTable>(w.Document->blocks()[2]).text(0, 0), QStringLiteral("первая таблица"));
  w.Disconnect();
  ASSERT_EQ(shown.journal.opened.size(), 1);
  const auto j = test::runOdfPythonJson(QStringLiteral(R"(
out = []
for n in doc.text.childNodes:
    if n.qname[1] == 'p':
        p = props[n.getAttribute('stylename')]
        out.append(['p', teletype.extractText(n), p.get('font-weight'), p.get('font-size'), p.get('color'), p.get('text-shadow') is not None])
    elif n.qname[1] == 'table':
        out.append(['t', [[teletype.extractText(c) for c in r.getElementsByType(table.TableCell)] for r in n.getElementsByType(table.TableRow)],
                    [props[c.getAttribute('stylename')]['rel-width'] for c in n.getElementsByType(table.TableColumn)]])
print(json.dumps(out))
)"),
                                        {shown.journal.opened[0]});
  const auto a = j.array();
  // Exactly the four inserted blocks: the saved file has no empty paragraph before, between or
  // after the tables.
  ASSERT_EQ(a.size(), 4);
  // InsertText was given the text alone, so bold, 12 pt, blue and the shadow are the look it
  // applies by itself.
  EXPECT_EQ(a[0].toArray(), QJsonArray({"p", QStringLiteral("Первая строка"), "bold", "12pt", "#0000ff", true}));
  EXPECT_EQ(a[1].toArray().at(1).toString(), QStringLiteral("Вторая строка"));
  // The third row: its left cell was never written and is saved empty.
  EXPECT_EQ(a[3].toArray().at(1).toArray().at(2).toArray(), QJsonArray({"", QStringLiteral("низ-право")}));
  EXPECT_EQ(a[3].toArray().at(2).toArray(), QJsonArray({"3000*", "7000*"}));
}
