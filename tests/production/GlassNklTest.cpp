// The glass invoice: the price of a product of a sheet and its processing,
// the glass item file's bytes, the picker of one account's stock, the print
// read back from its PDF (pdftotext) and workbook (openpyxl), and the window
// opened from the cash invoice's glass order.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "ProductionFixture.h"
#include "common/StGCollect.h"
#include "common/ui/StGGrid.h"
#include "docs/cash/NaklNal.h"
#include "docs/invoices/NaklFill.h"
#include "model/goods/BzElem.h"
#include "platform/report/Report.h"
#include "production/glass/GlassNkl.h"
#include "production/glass/ui/FormGlassNkl.h"
#include "production/ui/ProductionWindows.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {

// Checks the glass invoice from its core outwards. TGlassNkl holds the lines, prices them and
// reads and writes the item file; TFormGlassNkl shows that core and prints it; TFormListBzG picks
// the sheets; the cash invoice's glassInvoice hook ties them together. Most tests start from the
// same worked example, so its figures, 770 for a product and 2310 for three, recur in the grid,
// the file and the print. Modal windows are driven by timers queued before the call that opens
// them.
void shot(QWidget* w, const QString& name);

namespace {

// Fills just the code, name and sale price, which is enough for adding a sheet or a processing
// line without a store.
Baz goodsCard(double model, const QString& name, double price) {
  Baz b;
  b.setModel(model);
  b.setName(name);
  b.setP_c(price);
  return b;
}

// The example: a sheet 1000 x 500 at 1200 a square metre, 3 products, with
// grinding at 50 a metre and 2 holes at 10 each.
void fillExample(TGlassNkl& g) {
  g.AddSheet(goodsCard(1501, QStringLiteral("Стекло 4мм__"), 1200));
  // Columns 3 and 4 are the sides in millimetres and column 5 is the count.
  g.SetCell(3, 0, QStringLiteral("1000"));
  g.SetCell(4, 0, QStringLiteral("500"));
  g.SetCell(5, 0, QStringLiteral("3"));
  // The second argument is the way of charging: 1 by the perimeter, 2 by the piece. The last one
  // is the row of the sheet that the work belongs to. A failed assertion leaves only this helper,
  // so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(g.AddWork(goodsCard(1601, QStringLiteral("Шлифовка"), 50), 1, 0));
  ASSERT_TRUE(g.AddWork(goodsCard(1602, QStringLiteral("Сверление"), 10), 2, 0));
  g.SetCell(5, 1, QStringLiteral("2"));  // the holes come first by name
}

// Runs an outside program to its end, for at most a minute, and returns its standard output as
// UTF-8. A non-zero exit code fails the test and shows the program's error text.
QString tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class GlassNkl : public ProductionFile {
 protected:
  // An editable order on account 0 with a well-formed order id. Tests that need another file name
  // change a copy of it.
  TGlassContext ctx() const {
    TGlassContext c;
    c.GlassFileName = QStringLiteral("24_075_36000");
    c.GlassEdit = true;
    c.GlassKS = 0;
    c.GlassOrgName = QStringLiteral("ООО Стекло");
    c.GlassKlName = QStringLiteral("Кафе");
    c.GlassDocNom = QStringLiteral("12");
    c.GlassDocDat = QStringLiteral("15.03.2024");
    return c;
  }
};

TEST_F(GlassNkl, AProductsPriceIsItsAreaItsPerimeterAndItsPieces) {
  TGlassNkl g(ctx());
  ASSERT_NO_FATAL_FAILURE(fillExample(g));
  ASSERT_EQ(g.Lines.size(), 3u);
  // The argument is the product's number, counted from 1, not its row: 2 x (1000 + 500) = 3000 mm.
  EXPECT_EQ(g.GetPerimetr(1), 3000);
  // Half a square metre at 1200 is 600, 3 m of grinding at 50 is 150 and 2 holes at 10 are 20.
  // That makes 770 for one product, and 2310 for three.
  EXPECT_DOUBLE_EQ(g.GetCenIt(1), 600 + 150 + 20);
  EXPECT_EQ(g.CellText(7, 0), QStringLiteral("770.00"));
  EXPECT_EQ(g.CellText(8, 0), QStringLiteral("2310.00"));
  EXPECT_EQ(g.SumText(), QStringLiteral("Итого : 2310.00"));
  EXPECT_EQ(g.CellText(1, 1), QStringLiteral("     Сверление"));
  EXPECT_EQ(g.CellText(5, 2), QStringLiteral("3"));  // the perimeter in metres
  EXPECT_EQ(g.CellText(2, 2), QStringLiteral("м"));
  // The grinding's quantity follows from the sheet's sides, so it cannot be typed over.
  EXPECT_FALSE(g.CellEditable(5, 2));
  g.SetCell(3, 0, QStringLiteral("abc"));  // keeps 1000
  EXPECT_EQ(g.GetPerimetr(1), 3000);
  // A second product; deleting a processing line leaves its sheet, deleting
  // a sheet takes its processing.
  g.AddSheet(goodsCard(1502, QStringLiteral("Зеркало"), 900));
  EXPECT_EQ(g.NextNumS(), 3);
  // The rows are now sheet, holes, grinding, mirror. Row 2 is the grinding; after it goes,
  // deleting row 0 takes the sheet and its holes, and only the mirror 1502 is left.
  g.Delete(2);
  EXPECT_EQ(g.Lines.size(), 3u);
  g.Delete(0);
  ASSERT_EQ(g.Lines.size(), 1u);
  EXPECT_EQ(g.Lines[0].NN, 1502);
}

TEST_F(GlassNkl, TheItemFileIsWrittenWholeAndOnlyForAnOrderId) {
  TGlassNkl g(ctx());
  ASSERT_NO_FATAL_FAILURE(fillExample(g));
  const QString path = globals().DirBase + QStringLiteral("/Glass/24_075_36000.csv");
  EXPECT_EQ(g.FilePath(), path);
  ASSERT_TRUE(g.SaveGlassFile());
  // Each line holds the product's number, the kind of line (0 for a sheet), code, name, two sides,
  // count and price. The grinding is stored with count 0, since its length is worked out from the
  // sheet. The text is one byte a character with CRLF ends, 99 bytes in all.
  EXPECT_EQ(readFile(path), cp::toCp1251(QStringLiteral("1;0;1501;Стекло 4мм__;1000;500;3;1200;\r\n"
                                                        "1;2;1602;Сверление;0;0;2;10;\r\n"
                                                        "1;1;1601;Шлифовка;0;0;0;50;\r\n")));
  TGlassNkl back(ctx());
  back.LoadGlassFile();
  // The total is not in the file; it is worked out again from the lines read.
  EXPECT_EQ(back.SumRefresh(), 2310);
  // An empty list leaves the file; a name that is no order id names none.
  back.Lines.clear();
  EXPECT_FALSE(back.SaveGlassFile());
  EXPECT_EQ(readFile(path).size(), 99);
  TGlassContext bad = ctx();
  bad.GlassFileName = QStringLiteral("../../etc/x");
  TGlassNkl other(bad);
  // The list is filled so that the refusal can come only from the name, not from an empty list.
  ASSERT_NO_FATAL_FAILURE(fillExample(other));
  EXPECT_TRUE(other.FilePath().isEmpty());
  EXPECT_FALSE(other.SaveGlassFile());
}

TEST_F(GlassNkl, ThePrintReadsBackFromItsPdfAndItsWorkbook) {
  QWidget owner;
  TFormGlassNkl w(ctx(), &owner);
  // The window lives on the stack, so Qt must not delete it when it closes.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_NO_FATAL_FAILURE(fillExample(w.Core));
  // The example went straight into the core, past the window, so the grid and the total have to be
  // brought up to date.
  w.Refresh();
  EXPECT_EQ(w.LabSum->text(), QStringLiteral("Итого : 2310.00"));
  EXPECT_EQ(w.StGItems->Cells(8, 1), QStringLiteral("2310.00"));
  shot(&w, QStringLiteral("glass-invoice"));
  const QString pdf = folder.tmp.path() + QStringLiteral("/glass.pdf");
  const QString xlsx = folder.tmp.path() + QStringLiteral("/glass.xlsx");
  // Set before the click, the hook gets the report and exports it twice; both files are then read
  // by outside tools.
  w.onPrint = [&](report::Report& r) {
    EXPECT_TRUE(r.exportTo(report::ExportFormat::Pdf, pdf)) << r.lastError().toStdString();
    EXPECT_TRUE(r.exportTo(report::ExportFormat::Xlsx, xlsx)) << r.lastError().toStdString();
  };
  w.ButRunPrint->click();
  const QString text = tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("Накладная номер 12 от 15.03.2024."))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Покупатель Кафе"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("1000*500"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Стекло 4мм "))) << text.toStdString();  // no underscores
  EXPECT_FALSE(text.contains(QStringLiteral("4мм__"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Итого : 2310.00"))) << text.toStdString();
  // Joins the non-empty cells with bars, row after row, so that neighbouring cells can be checked
  // as one string.
  const QString cells = tool(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral("-c"),
                              QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                             "print('|'.join(str(c.value).strip() for r in ws.iter_rows() for c in r "
                                             "if c.value is not None))"),
                              xlsx});
  // The workbook keeps the figures as numbers.
  EXPECT_TRUE(cells.contains(QStringLiteral("|1000*500|3|1200|770|2310|"))) << cells.toStdString();
  EXPECT_TRUE(cells.contains(QStringLiteral("Сверление"))) << cells.toStdString();
}

TEST_F(GlassNkl, ThePickerOffersTheStockOfTheAccountOnly) {
  // The mirror has stock in account 1 only, and the service has stock in account 0 but is left out
  // too, so a balance alone does not put a card in the list.
  writeStore(QJsonObject{{"stock", QJsonArray{card(0, "", 0, 0, {}), card(1501, "Стекло", 800, 1200, {{"0", 20}}),
                                              card(1502, "Зеркало", 600, 900, {{"1", 5}}),
                                              card(900, "Услуга", 0, 50, {{"0", 1}})}}});
  QWidget owner;
  TFormListBzG p(0, &owner);
  ASSERT_EQ(p.StGColBaza->Count(), 1);
  EXPECT_EQ(p.Item(0)->b.model(), 1501);
  // FixedRows is the number of heading rows, and so the index of the first goods row.
  EXPECT_EQ(p.StGColBaza->Cells(1, p.StGColBaza->FixedRows()), QStringLiteral("  20"));
  EXPECT_EQ(p.StGColBaza->Cells(2, p.StGColBaza->FixedRows()), QStringLiteral("  1200.00"));
}

TEST_F(GlassNkl, TheCashInvoicesGlassOrderOpensTheWindowAndReadsItsFileBack) {
  writeStore(QJsonObject{{"whole", true},
                         {"stock", QJsonArray{card(0, "", 0, 0, {}), card(1501, "Стекло", 800, 1200, {{"0", 20}})}}});
  shell::WindowRegistry reg;
  registerProductionWindows(reg);
  ASSERT_TRUE(bool(naklNalHooks().glassInvoice));
  TNaklNal nk(QStringLiteral("FormNaklNal"));
  nk.RedNew();
  // Leaving the header sheet fills the goods list, which the hook's result is checked against
  // later.
  nk.ZagSheetExit();
  ASSERT_EQ(nk.StGBaza().Count(), 1);
  bool opened = false;
  QTimer::singleShot(0, [&] {
    TFormGlassNkl* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* g = qobject_cast<TFormGlassNkl*>(t); g && g->isVisible()) w = g;
    ASSERT_NE(w, nullptr);
    opened = true;
    EXPECT_TRUE(w->ButSaveF->isEnabled());
    // The sheet through the picker of the invoice's account.
    QTimer::singleShot(0, [w] {
      w->Picker().StGColBaza->GoToInd(0);
      w->Picker().ButSelClick();
    });
    w->ButInsClick();
    ASSERT_EQ(w->Core.Lines.size(), 1u);
    w->Core.SetCell(3, 0, QStringLiteral("1000"));
    w->Core.SetCell(4, 0, QStringLiteral("500"));
    w->Core.SetCell(5, 0, QStringLiteral("2"));
    w->Refresh();
    // Saving closes the window and lets the glassInvoice call below return.
    w->ButSaveF->click();
  });
  naklNalHooks().glassInvoice(nk, true);
  EXPECT_TRUE(opened);
  // The invoice started without a glass order; the id of the saved one is kept in prim3, and the
  // file's path is derived from it.
  ASSERT_TRUE(IsGlassOrderId(nk.zn.prim3())) << nk.zn.prim3().toStdString();
  EXPECT_TRUE(QFile::exists(GlassOrderFile(nk.zn.prim3())));
  // The invoice's goods list takes the square metres of the sheets.
  EXPECT_DOUBLE_EQ(nk.BazaItem(0)->KolSel, 1);
}

}  // namespace lmw::test
