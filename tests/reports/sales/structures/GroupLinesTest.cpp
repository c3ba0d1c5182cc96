// The analyses by goods-group lines on the embedded engine
// (tests/reports/fixture/grouplines.json moved into the database): the
// month's profit and loss by columns with the typed incomes and costs, the
// sales and stock by sums with the typed plans, the goods of a line and the
// stock dynamics; the typed figures read back by isql-fb and shown on
// reopening; the settings files in Windows-1251 with CR LF; a failed store;
// both windows from their menu rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QLabel>

#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "db/DataMod.h"
#include "reports/ReportsFixture.h"
#include "reports/sales/structures/GroupPL.h"
#include "reports/sales/structures/SaleOstSum.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/structures/ui/FormRepGroupPL.h"
#include "reports/sales/structures/ui/FormRepSaleOstSum.h"
#include "reports/sales/structures/ui/SettingLinesEdit.h"
#include "reports/stock/StockTestSupport.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace grouplines_test {

using namespace reports;

// Base of the database tests. A test calls load() first, since the constructor leaves the store
// unfilled and dir null; after that it can build the reports directly, open their windows by menu
// row and check with infoVal() what was stored.
class GroupLinesSql : public test::StockSql {
 protected:
  // Fills the database for one test. The fixture store is written and moved first, and only then
  // is the client directory made and group 101 tagged. The error counter is compared with its
  // value just before the tagging, so errors counted earlier do not fail the load.
  void load() {
    test::writeSalesStore("grouplines.json");
    test::moveClientsWithoutAccounts();
    moveStore();
    dir = std::make_unique<test::KlientDirectory>();
    // The branch of group 101 and an empty tag of group 102.
    const int errors = DataMod().errorCount();
    DataMod().UpdateKlTag(1, 101, QStringLiteral("Север"));
    ASSERT_EQ(DataMod().errorCount(), errors) << DataMod().lastError().toStdString();
  }
  // The rows of INFO_VAL of a kind as isql-fb lists them: "KEY SUM" lines.
  QStringList infoVal(int kind) {
    // Reads the table through a separate program, so the result shows what reached the database
    // file and not what the report objects hold. The script lives in a temporary folder that goes
    // away on return.
    QTemporaryDir tmp;
    const QString sql = tmp.filePath(QStringLiteral("q.sql"));
    // INFO_ST may be NULL, and joining NULL to text makes the whole row NULL, so COALESCE turns it
    // into a dash. The cast fixes two decimals: a stored 10 is listed as "10.00".
    test::writeFile(sql, QStringLiteral("CONNECT '%1' USER '%2' PASSWORD '%3';\n"
                                        "SET LIST OFF; SET HEADING OFF;\n"
                                        "SELECT TRIM(INFO_KEY) || ' ' || CAST(INFO_SUM AS NUMERIC(15,2)) || ' ' || "
                                        "COALESCE(TRIM(INFO_ST), '-') FROM INFO_VAL WHERE INFO_KOD = %4 ORDER BY INFO_KEY;\n")
                             .arg(db.params.path, db.params.user, db.params.password)
                             .arg(kind)
                             .toUtf8());
    DataMod().DisConnectDB();  // the engine file is opened by one process at a time
    QProcess p;
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                                        QStringLiteral("-i"), sql});
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The connection is restored before returning, so a test can go on using the reports after
    // this call.
    DataMod().ConnectDB();
    QStringList rows;
    for (const QString& l : out.split(QLatin1Char('\n'))) {
      // Trims the padding of isql-fb and folds runs of spaces into one; the blank lines it prints
      // between results are dropped.
      const QString t = l.simplified();
      if (!t.isEmpty()) rows << t;
    }
    return rows;
  }
  // Creates a window the way the menu does: the row gives the class name and subsystem, and a
  // registry filled with the sales windows makes the object. The caller owns the result and casts
  // it to the form it expects. An unknown row is reported as a failure and gives null, which the
  // cast passes on.
  std::unique_ptr<QObject> open(const char* menuRow) {
    shell::WindowRegistry reg;
    registerSalesWindows(reg);
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(menuRow));
    EXPECT_NE(row, nullptr) << menuRow;
    if (!row) return nullptr;
    return std::unique_ptr<QObject>(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  }
  // A cell without an item reads as empty text, so a comparison fails cleanly instead of
  // dereferencing null.
  static QString cellOf(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
  // Made by load() and kept until the test ends, so the directory outlives the reports and windows
  // built in the test body.
  std::unique_ptr<test::KlientDirectory> dir;
};

// Group 1 is in two lines on purpose, to show that a group can count in several columns. The space
// in "3; 4" is also on purpose: codes are compared without trimming, so group 4 is not found
// there.
const TSettingLines kPlLines = {{QStringLiteral("Напитки"), QStringLiteral("1;2")},
                                {QStringLiteral("Чай"), QStringLiteral("1")},
                                {QStringLiteral("Прочее"), QStringLiteral("3; 4")}};

// Row numbers and figure codes differ once percentage rows come in: row 7 carries code 106, the
// percentage of figure 6, and figure 21 stands in row 36 with its percentage, 121, in row 37. The
// tests therefore address rows by code and take plRow(code) + 1 for the percentage.
int plRow(int code) { return TRepGroupPL::RowOfCode(code); }

TEST(GroupPL, RowsKeysAndEditableCells) {
  EXPECT_EQ(TRepGroupPL::RowCode(1), 1);
  EXPECT_EQ(TRepGroupPL::RowCode(7), 106);
  EXPECT_EQ(TRepGroupPL::RowCode(37), 121);
  EXPECT_EQ(TRepGroupPL::RowCaption(36), QStringLiteral(" (21)  Чистая прибыль"));
  EXPECT_EQ(TRepGroupPL::InfoKey(QStringLiteral("(все)"), 2024, 3, 8, QStringLiteral(" Всего ")),
            QStringLiteral("#(все)#2024#3#8#Всего#"));
  // A key is cut to 255 characters; the 300 letters of the branch alone would already exceed that.
  EXPECT_EQ(TRepGroupPL::InfoKey(QString(300, QLatin1Char('x')), 2024, 3, 8, QString()).size(), 255);
  // Whole-firm costs in "Всего", each column's own in the group columns.
  struct Case {
    // Column 1 is "Всего" and columns from 2 on are the lines. Figures 8 and 17 are typed in the
    // total only, 6 and 15 in the line columns, while 1, 2, 20 and 21 are calculated and refuse
    // typing in the columns tried here.
    int code, col;
    bool editable;
  } cases[] = {{8, 1, true},  {8, 2, false}, {6, 1, false}, {6, 2, true},  {15, 3, true}, {17, 1, true},
               {20, 1, false}, {20, 2, false}, {21, 2, false}, {2, 1, false}, {1, 2, false}};
  for (const Case& c : cases) EXPECT_EQ(TRepGroupPL::Editable(plRow(c.code), c.col), c.editable) << c.code << " " << c.col;
  EXPECT_FALSE(TRepGroupPL::Editable(plRow(8) + 1, 1));  // a percentage row
  EXPECT_TRUE(CodeInList(QStringLiteral("1;4;17"), 4));
  // Whole list elements are compared: " 4" with its space is not 4, and "14" does not match by its
  // last digit.
  EXPECT_FALSE(CodeInList(QStringLiteral("3; 4"), 4));
  EXPECT_FALSE(CodeInList(QStringLiteral("14"), 4));
}

TEST_F(GroupLinesSql, ProfitAndLossOfAMonthWithTypedFigures) {
  load();
  TRepGroupPL r;
  r.Lines = kPlLines;
  // Only the month and year of the date matter: the 17th here and the 1st further down both give
  // the report of March 2024.
  r.BuildReport(EncodeDateSafe(17, 3, 24), QStringLiteral("(все)"));
  // Five columns: the row captions, "Всего" and one for each of the three lines.
  ASSERT_EQ(r.Cols(), 5);
  // Captures the report by reference and reads its cells at the call, so the same helper shows the
  // new figures after each BuildReport.
  auto at = [&](int code, int col) { return r.Cells[size_t(plRow(code))][col]; };
  EXPECT_EQ(r.Cells[0][1], QStringLiteral("Всего"));
  EXPECT_EQ(r.Cells[0][2], QStringLiteral("Напитки"));
  // Groups 1, 2 and 4 of the month's posted invoices; group 1 counts in two
  // columns; " 4" after ";" matches nothing.
  const QStringList purchase{at(2, 1), at(2, 2), at(2, 3), at(2, 4)};
  EXPECT_EQ(purchase, (QStringList{"120", "90", "30", "0"}));
  EXPECT_EQ((QStringList{at(3, 1), at(3, 2), at(3, 3), at(3, 4)}), (QStringList{"170", "125", "45", "0"}));
  // Markup as a percentage of purchase cost: (170 - 120) / 120 = 41.7, (125 - 90) / 90 = 38.9 and
  // (45 - 30) / 30 = 50. The empty line gives 0, not a division error.
  EXPECT_EQ((QStringList{at(5, 1), at(5, 2), at(5, 3), at(5, 4)}), (QStringList{"41.7", "38.9", "50", "0"}));
  // The share of each line in the purchase cost: 90 / 120 = 75 and 30 / 120 = 25. Costs typed for
  // the whole firm are later divided by these shares.
  EXPECT_EQ((QStringList{at(1, 1), at(1, 2), at(1, 3), at(1, 4)}), (QStringList{"100", "75", "25", "0"}));
  // The defects client's goods at cost, whatever the branch.
  EXPECT_EQ((QStringList{at(20, 1), at(20, 2), at(20, 3)}), (QStringList{"20", "20", "0"}));
  // A zero divisor shows "0".
  EXPECT_EQ(r.Cells[size_t(plRow(20) + 1)][4], QStringLiteral("0"));

  QString error;
  EXPECT_TRUE(r.SetTyped(plRow(6), 2, QStringLiteral("10"), error)) << error.toStdString();
  EXPECT_TRUE(r.SetTyped(plRow(8), 1, QStringLiteral("40"), error)) << error.toStdString();
  EXPECT_TRUE(r.SetTyped(plRow(9), 1, QStringLiteral("abc"), error));  // stores 0
  EXPECT_FALSE(r.SetTyped(plRow(8), 2, QStringLiteral("5"), error));  // taxes of a column: not typed
  // The typed figures are read back from the database by this rebuild. Net profit for "Напитки"
  // becomes 35 + 10 - 30 - 20 = -5, for "Чай" 15 + 0 - 10 - 0 = 5, and for the total 50 + 10 - 40
  // - 20 = 0.
  r.BuildReport(EncodeDateSafe(1, 3, 24), QStringLiteral("(все)"));
  // Figure 6 runs from the columns to the total: the 10 typed for "Напитки" appears in "Всего" as
  // well.
  EXPECT_EQ((QStringList{at(6, 1), at(6, 2), at(6, 3)}), (QStringList{"10", "10", "0"}));
  // Figure 8 runs the other way: the 40 typed in "Всего" is spread by the purchase shares, 75 %
  // giving 30 and 25 % giving 10.
  EXPECT_EQ((QStringList{at(8, 1), at(8, 2), at(8, 3), at(8, 4)}), (QStringList{"40", "30", "10", "0"}));
  // The percentage row relates the figure to the purchase cost of its column: 10 / 90 = 11.1.
  EXPECT_EQ(r.Cells[size_t(plRow(6) + 1)][2], QStringLiteral("11.1"));
  // Net: markup + incomes − costs − defects.
  EXPECT_EQ((QStringList{at(21, 1), at(21, 2), at(21, 3), at(21, 4)}), (QStringList{"0", "-5", "5", "0"}));
  // Only typed cells are stored. The spread parts of the taxes have no rows, the refused entry
  // left none, and "abc" left an explicit zero.
  EXPECT_EQ(infoVal(1), (QStringList{QStringLiteral("#(все)#2024#3#6#Напитки# 10.00 -"),
                                     QStringLiteral("#(все)#2024#3#8#Всего# 40.00 -"),
                                     QStringLiteral("#(все)#2024#3#9#Всего# 0.00 -")}));

  // The branch: only the buyers of groups tagged "Север"; another month
  // shows no typed figures.
  r.BuildReport(EncodeDateSafe(1, 3, 24), QStringLiteral("Север"));
  EXPECT_EQ(at(2, 2), QStringLiteral("70"));
  // The branch is part of the key, so the 40 typed under "(все)" does not appear under "Север".
  EXPECT_EQ(at(8, 1), QStringLiteral("0"));
  EXPECT_EQ(at(20, 1), QStringLiteral("20"));
  r.BuildReport(EncodeDateSafe(1, 4, 24), QStringLiteral("(все)"));
  EXPECT_EQ(at(2, 1), QStringLiteral("0"));
  EXPECT_EQ(r.Cells[size_t(plRow(6) + 1)][1], QStringLiteral("0"));
}

TEST_F(GroupLinesSql, ProfitAndLossWindowKeepsTypedCellsAndItsSettingsFile) {
  load();
  auto o = open("MenuRepGroupPL");
  auto* w = qobject_cast<TFormRepGroupPL*>(o.get());
  ASSERT_NE(w, nullptr);
  // Two choices, "(все)" and "Север": the empty tag of group 102 adds none.
  EXPECT_EQ(w->ComBoxBO->count(), 2);
  EXPECT_EQ(w->ComBoxBO->itemText(1), QStringLiteral("Север"));
  EXPECT_EQ(cellOf(w->SGRep, plRow(15), 0), QStringLiteral(" (15)  З/п торговых представителей"));
  w->ValEdit->setLines(kPlLines);
  w->DTPSel->setDate(QDate(2024, 3, 1));
  w->ButRef->click();
  // The settings file: Windows-1251, CR LF.
  QFile f(TFormRepGroupPL::SettingsFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // One "key=codes" line for each setting, in the order of the editor; the space inside "3; 4" is
  // written as typed.
  EXPECT_EQ(f.readAll(), QByteArray("\xcd\xe0\xef\xe8\xf2\xea\xe8=1;2\r\n\xd7\xe0\xe9=1\r\n\xcf\xf0\xee\xf7\xe5\xe5=3; 4\r\n"));
  f.close();
  EXPECT_EQ(cellOf(w->SGRep, plRow(2), 2), QStringLiteral("90"));
  EXPECT_FALSE(w->SGRep->item(plRow(8), 2)->flags() & Qt::ItemIsEditable);
  ASSERT_TRUE(w->SGRep->item(plRow(8), 1)->flags() & Qt::ItemIsEditable);
  // Typed key by key: each keystroke is stored.
  for (const char* t : {"1", "15", "150"}) w->SGRep->item(plRow(15), 3)->setText(QString::fromLatin1(t));
  // Changing the item's text is all that is needed to store it: no button is pressed before the
  // window is closed below.
  w->SGRep->item(plRow(8), 1)->setText(QStringLiteral("60"));
  // With this option on, column 0 is hidden and its captions move to the vertical header, where
  // they stay visible while the table scrolls sideways.
  w->MenuFixCol->setChecked(true);
  EXPECT_TRUE(w->SGRep->isColumnHidden(0));
  EXPECT_EQ(w->SGRep->verticalHeaderItem(plRow(2))->text(), QStringLiteral(" (2)   Продажи (закуп.)"));
  // The first window is destroyed before the second is made, so what the second shows can only
  // come from the settings file and the database.
  o.reset();
  o = open("MenuRepGroupPL");
  w = qobject_cast<TFormRepGroupPL*>(o.get());
  ASSERT_EQ(w->ValEdit->lines().size(), 3u);
  w->DTPSel->setDate(QDate(2024, 3, 1));
  w->ButRef->click();
  EXPECT_EQ(cellOf(w->SGRep, plRow(15), 3), QStringLiteral("150"));
  EXPECT_EQ(cellOf(w->SGRep, plRow(8), 1), QStringLiteral("60"));
  EXPECT_EQ(cellOf(w->SGRep, plRow(8), 2), QStringLiteral("45"));  // 75 % of it
  // Sorting reaches the file with the next save only.
  w->ButSort->click();
  // The order was "Напитки", "Чай", "Прочее"; sorting by name puts "Прочее" before "Чай".
  EXPECT_EQ(w->ValEdit->lines()[0].key, QStringLiteral("Напитки"));
  EXPECT_EQ(w->ValEdit->lines()[1].key, QStringLiteral("Прочее"));
  // A picture of the window is saved only when this variable names a folder; an ordinary run skips
  // it. Pending events are handled first so that the shown window is laid out before it is
  // grabbed.
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (!folder.isEmpty()) {
    w->show();
    QCoreApplication::processEvents();
    w->grab().save(folder + QStringLiteral("/grouppl.png"));
  }
}

TEST_F(GroupLinesSql, AFailedStoreSaysSoAndKeepsTheStoredValue) {
  load();
  TFormRepGroupPL w;
  w.ValEdit->setLines(kPlLines);
  w.DTPSel->setDate(QDate(2024, 3, 1));
  w.ButRef->click();
  // Stored while the database is still reachable; this is the value that must survive the failure.
  w.SGRep->item(plRow(6), 2)->setText(QStringLiteral("7"));
  // Collects message boxes in a journal instead of showing them, so the test does not stop at a
  // dialog and can read its text.
  ScopedRecordingPresenter boxes;
  DataMod().DisConnectDB();
  const QString name = globals().SQLDBName;
  // Closing the connection and changing the name go together: a new name alone would leave an open
  // connection working, and a closed one could be opened again under the old name.
  globals().SQLDBName = name + QStringLiteral(".gone");
  w.SGRep->item(plRow(6), 2)->setText(QStringLiteral("500"));
  // Exactly one message: putting the old 7 back into the cell must not set off another store and a
  // second complaint.
  ASSERT_EQ(boxes.rec.journal.size(), 1u);
  EXPECT_TRUE(boxes.rec.journal[0].text.startsWith(QStringLiteral("Сумма не сохранена"))) << boxes.rec.journal[0].text.toStdString();
  EXPECT_EQ(cellOf(w.SGRep, plRow(6), 2), QStringLiteral("7"));
  // The name is put back before connecting, so the next read goes to the real database and shows
  // that 500 never reached it.
  globals().SQLDBName = name;
  DataMod().ConnectDB();
  EXPECT_DOUBLE_EQ(DataMod().SelectInfoValFloat(1, TRepGroupPL::InfoKey(QStringLiteral("(все)"), 2024, 3, 6, QStringLiteral("Напитки"))), 7);
}

// One group for each line and none shared, so a figure of a line is the figure of its group.
const TSettingLines kOstLines = {{QStringLiteral("Чайная"), QStringLiteral("1")},
                                 {QStringLiteral("Кофейная"), QStringLiteral("2")},
                                 {QStringLiteral("Бакалея"), QStringLiteral("4")}};

TEST(SaleOstSum, DaysDatesAndDynamicsCells) {
  // Zero, empty text and text that is not a number all fall back to 30 days, so a day count of
  // zero is never used.
  for (const char* t : {"0", "", "abc", " 0 "}) EXPECT_EQ(TRepSaleOstSum::DayCount(QString::fromLatin1(t)), 30) << t;
  EXPECT_EQ(TRepSaleOstSum::DayCount(QStringLiteral(" 45 ")), 45);
  // The codes come back sorted. " 2" is dropped for its space and 101 for its size, while 100 is
  // still accepted.
  EXPECT_EQ(TRepSaleOstSum::AccountCodes(QStringLiteral("3;1; 2;100;101")), (std::vector<int>{1, 3, 100}));
  auto dates = [](const QDate& d) {
    QStringList out;
    const auto a = TRepSaleOstSum::DynamicsDates(d);
    for (int i = 1; i <= 6; ++i) out << a[size_t(i)].toString(QStringLiteral("dd.MM.yy"));
    return out.join(QLatin1Char(' '));
  };
  // Six marks on the 1st and 15th of the months, the last being the latest one not after the date.
  // The 15th itself counts; a day earlier the whole row moves back by one mark and crosses into
  // December.
  EXPECT_EQ(dates(QDate(2024, 3, 15)), QStringLiteral("01.01.24 15.01.24 01.02.24 15.02.24 01.03.24 15.03.24"));
  EXPECT_EQ(dates(QDate(2024, 3, 14)), QStringLiteral("15.12.23 01.01.24 15.01.24 01.02.24 15.02.24 01.03.24"));
  TRecDynamOst r = TRecDynamOst::Create01();
  r.OstKol[1] = 12;
  // A cell shows for how many days the stock lasts at the rate of 30 days' sales: 20 * 30 / 60 =
  // 10.
  r.OstKol[2] = 20, r.SaleKol[2] = 60;
  r.OstKol[3] = 100, r.SaleKol[3] = 30;
  r.OstKol[4] = 50, r.SaleKol[4] = 30;
  r.SaleKol[5] = 5;
  // Stock without sales has no day count, so the quantity itself is shown in brackets and shaded
  // aqua. Sales without stock, as at mark 5, give an empty cell.
  EXPECT_EQ(r.OstInDaySt(1), QStringLiteral("[ 12 ]"));
  EXPECT_EQ(r.OstInDaySt(2), QStringLiteral("        10"));
  EXPECT_EQ(r.OstInDaySt(5), QString());
  EXPECT_EQ(TRepSaleOstSum::CellShade(r, 1), TRepSaleOstSum::Shade::Aqua);
  EXPECT_EQ(TRepSaleOstSum::CellShade(r, 2), TRepSaleOstSum::Shade::Window);
  // 100 * 30 / 30 = 100 days of stock is tomato, the 50 days of mark 4 yellow, and the 10 days of
  // mark 2 keep the window colour.
  EXPECT_EQ(TRepSaleOstSum::CellShade(r, 3), TRepSaleOstSum::Shade::Tomato);
  EXPECT_EQ(TRepSaleOstSum::CellShade(r, 4), TRepSaleOstSum::Shade::Yellow);
  // True once there is stock at some mark; a newly created record has none.
  EXPECT_TRUE(r.TestOst());
  EXPECT_FALSE(TRecDynamOst::Create01().TestOst());
}

TEST_F(GroupLinesSql, SalesAndStockBySumsWithPlansDetailAndDynamics) {
  load();
  TRepSaleOstSum r;
  r.Lines = kOstLines;
  r.BuildSummary(30);  // from 14.02.2024 on
  // A heading row, three lines and the total, so line i of the settings is row i + 1 counted from
  // zero.
  ASSERT_EQ(r.Summary.size(), 5u);
  // After the name come sales, stock, days of stock, plan, purchases and percentage of the plan.
  // The days are 120 * 30 / 30 = 120 here and 160 * 30 / 60 = 80 for coffee; without a plan the
  // percentage stays empty.
  EXPECT_EQ(r.Summary[1], (QStringList{"Чайная", "30", "120", "120", "0", "100", ""}));
  EXPECT_EQ(r.Summary[2], (QStringList{"Кофейная", "60", "160", "80", "0", "0", ""}));
  EXPECT_EQ(r.Summary[3], (QStringList{"Бакалея", "21", "0", "0", "0", "10", ""}));
  // The total's days are worked out from its own sums, not added up: 280 * 30 / 111 gives 76.
  EXPECT_EQ(r.Summary[4], (QStringList{"Итого", "111", "280", "76", "0", "110", ""}));
  QString error;
  EXPECT_TRUE(r.SetPlan(1, QStringLiteral("200"), error)) << error.toStdString();
  EXPECT_FALSE(r.SetPlan(4, QStringLiteral("5"), error));  // the total row
  r.BuildSummary(30);
  // Purchases against the plan: 100 / 200 = 50 %. The total sets all purchases against the plans
  // typed so far, 110 / 200 = 55 %.
  EXPECT_EQ(r.Summary[1][6], QStringLiteral("50"));
  EXPECT_EQ(r.Summary[4][4], QStringLiteral("200"));
  EXPECT_EQ(r.Summary[4][6], QStringLiteral("55"));
  // One account, with its transfers out as sales.
  r.StSh = QStringLiteral(";1");
  r.FlagMove = true;
  r.BuildSummary(30);
  EXPECT_EQ(r.Summary[2][1], QStringLiteral("60"));  // 40 sold + 20 moved out
  // With an account chosen the stock is also limited to it: 100 instead of the 160 of all
  // accounts.
  EXPECT_EQ(r.Summary[2][2], QStringLiteral("100"));
  // The goods of a line: a sale of cost 0.50 gives no row.
  r.StSh.clear();
  r.FlagMove = false;
  r.BuildSummary(30);
  r.BuildDetail(QStringLiteral("4"));
  ASSERT_EQ(r.Detail.size(), 1u);
  EXPECT_EQ(r.Detail[0].Name, QStringLiteral("Сахар"));
  // The detail gives 20 where the summary gave 21: the summary still includes the sale of 0.50,
  // and 20.50 is rounded up.
  EXPECT_DOUBLE_EQ(r.Detail[0].SaleSum, 20);
  EXPECT_DOUBLE_EQ(r.Detail[0].PrSum, 10);
  EXPECT_DOUBLE_EQ(r.Detail[0].SaleCount, 10);
  // The turnover table from the documents and the opening stock, then the
  // dynamics on both accounts.
  ASSERT_TRUE(r.PrepareTurnover(0, 0, true));
  r.BuildDynamics({1, 2}, QStringLiteral("(все)"));
  ASSERT_EQ(r.Dynam.size(), 2u);  // sugar never had stock
  // Each record carries the name of its line. Coffee comes before tea here although kOstLines has
  // them the other way round.
  EXPECT_EQ(r.Dynam[0].PostName, QStringLiteral("Кофейная"));
  const TRecDynamOst& tea = r.Dynam[1];
  EXPECT_EQ(tea.TovName, QStringLiteral("Чай черный"));
  EXPECT_EQ(tea.OstInDaySt(1), QStringLiteral("[ 12 ]"));
  EXPECT_EQ(TRepSaleOstSum::CellShade(tea, 1), TRepSaleOstSum::Shade::Aqua);
  EXPECT_DOUBLE_EQ(tea.OstKol[4], 7);
  EXPECT_DOUBLE_EQ(tea.SaleKol[4], 5);
  EXPECT_DOUBLE_EQ(tea.OstKol[6], 14);
  EXPECT_DOUBLE_EQ(tea.SaleKol[6], 3);
  // 14 * 30 / 3 = 140 days of stock, well into the tomato range.
  EXPECT_EQ(TRepSaleOstSum::CellShade(tea, 6), TRepSaleOstSum::Shade::Tomato);
  // A line name instead of "(все)" leaves only the goods of that line.
  r.BuildDynamics({1, 2}, QStringLiteral("Чайная"));
  ASSERT_EQ(r.Dynam.size(), 1u);
  // Plans are stored under kind 2 with the bare line name as key, so they depend on no month or
  // branch. The refused plan of the total left no row.
  EXPECT_EQ(infoVal(2), (QStringList{QStringLiteral("Чайная 200.00 -")}));
}


// The figures of both analyses against the fixture's own reference
// (tests/reports/fixture/sales.py over grouplines.json).
QJsonArray groupLinesOracle(QJsonObject c, const TSettingLines& lines) {
  // Passes the query and the lines to the script as one compact JSON argument and returns its
  // answer, one array of figures for each line. Output that cannot be parsed gives an empty array,
  // so callers check the size before indexing.
  QJsonArray l;
  for (const TSettingLine& x : lines) l.append(QJsonArray{x.key, x.codes});
  c["lines"] = l;
  const QByteArray out = test::runFixture({test::reportFixture("sales.py"), test::reportFixture("grouplines.json"),
                                           QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact))});
  return QJsonDocument::fromJson(out).array();
}

double cellNumber(const QString& t) { return QString(t).remove(QChar(0x00A0)).remove(QLatin1Char(' ')).toDouble(); }

TEST_F(GroupLinesSql, BothAnalysesEqualTheReference) {
  load();
  const struct {
    const char* branch;
    // The clients the script should count for the branch; an empty list means no restriction.
    QJsonArray clients;
  } branches[] = {{"(все)", {}}, {"Север", {1001}}};
  for (const auto& b : branches) {
    SCOPED_TRACE(b.branch);
    TRepGroupPL r;
    r.Lines = kPlLines;
    r.BuildReport(EncodeDateSafe(5, 3, 24), QString::fromUtf8(b.branch));
    QJsonObject c{{"report", "group_pl"}, {"month", 3}, {"yy", 24}};
    if (!b.clients.isEmpty()) c["branch"] = b.clients;
    const QJsonArray want = groupLinesOracle(c, kPlLines);
    ASSERT_EQ(want.size(), 3);
    for (int i = 0; i < 3; ++i) {
      // Both sides are whole numbers, so a tolerance of 0.5 lets no difference of 1 through. The
      // offset of 2 skips the captions and "Всего".
      EXPECT_NEAR(cellNumber(r.Cells[size_t(plRow(2))][i + 2]), std::round(want[i].toArray()[0].toDouble()), 0.5) << i;
      EXPECT_NEAR(cellNumber(r.Cells[size_t(plRow(3))][i + 2]), std::round(want[i].toArray()[1].toDouble()), 0.5) << i;
      EXPECT_NEAR(cellNumber(r.Cells[size_t(plRow(20))][i + 2]), std::round(want[i].toArray()[2].toDouble()), 0.5) << i;
    }
  }
  const struct {
    const char* what;
    QString accounts;
    bool moves;
  } cases[] = {{"all accounts", QString(), false}, {"account 1 with its transfers", QStringLiteral(";1"), true},
               {"account 2", QStringLiteral(";2"), false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    TRepSaleOstSum r;
    r.Lines = kOstLines;
    r.StSh = k.accounts;
    r.FlagMove = k.moves;
    r.BuildSummary(30);
    QJsonObject c{{"report", "sale_ost"}, {"from", QJsonArray{14, 2, 24}}, {"month", 3}, {"yy", 24}, {"moves", k.moves}};
    // The report takes the account with a leading ";", the script as a number, so the first
    // character is cut off: ";2" becomes 2.
    if (!k.accounts.isEmpty()) c["accounts"] = QJsonArray{k.accounts.mid(1).toInt()};
    const QJsonArray want = groupLinesOracle(c, kOstLines);
    ASSERT_EQ(want.size(), 3);
    for (int i = 0; i < 3; ++i) {
      const QStringList& row = r.Summary[size_t(i + 1)];
      // Sales, stock and purchases are compared; days, plan and percentage are left to the test of
      // the summary itself.
      EXPECT_NEAR(cellNumber(row[1]), std::round(want[i].toArray()[0].toDouble()), 0.5) << i;
      EXPECT_NEAR(cellNumber(row[2]), std::round(want[i].toArray()[1].toDouble()), 0.5) << i;
      EXPECT_NEAR(cellNumber(row[5]), std::round(want[i].toArray()[2].toDouble()), 0.5) << i;
    }
  }
}

TEST_F(GroupLinesSql, SalesAndStockWindowFromItsMenuRow) {
  load();
  // The settings and the accounts are stored before the window is opened, because it reads them
  // while opening. Coffee is left out of these lines.
  test::writeFile(TFormRepSaleOstSum::SettingsFile(), QByteArray("\xd7\xe0\xe9\xed\xe0\xff=1\r\n\xc1\xe0\xea\xe0\xeb\xe5\xff=4\r\n"));
  QString error;
  ASSERT_TRUE(TRepSaleOstSum::StoreAccounts(QStringLiteral("2;1"), error));
  auto o = open("MenuRepSaleOstSum");
  auto* w = qobject_cast<TFormRepSaleOstSum*>(o.get());
  ASSERT_NE(w, nullptr);
  // The field keeps the accounts in the order stored, while the list beside it starts with account
  // 1.
  EXPECT_EQ(w->EdSh->text(), QStringLiteral("2;1"));
  ASSERT_EQ(w->CLBoxBO->count(), 2);
  EXPECT_EQ(w->CLBoxBO->item(0)->data(Qt::UserRole).toInt(), 1);
  EXPECT_EQ(w->ComBoxPost->itemText(0), QStringLiteral("(все)"));
  EXPECT_EQ(w->ComBoxPost->count(), 3);
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 1, 30));
  w->EdDayCount->setText(QStringLiteral("abc"));
  w->ButRef->click();
  // The unusable count is replaced in the field itself, so the user sees the 30 days the figures
  // were built with.
  EXPECT_EQ(w->EdDayCount->text(), QStringLiteral("30"));
  EXPECT_EQ(w->LabInfo1->text(), QStringLiteral("Покупки с 01.03.2024 по 01.04.2024.   Продажи с 14.02.2024"));
  EXPECT_EQ(cellOf(w->SGRep, 1, 0), QStringLiteral("Чайная"));
  EXPECT_FALSE(w->SGRep->item(1, 3)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(w->SGRep->item(3, 4)->flags() & Qt::ItemIsEditable);  // the total row
  for (const char* t : {"3", "30", "300"}) w->SGRep->item(2, 4)->setText(QString::fromLatin1(t));
  // The double click on a line shows its goods.
  w->SGRepDblClick(2);
  // Row 2 is "Бакалея", group 4, so the detail page comes to the front with sugar as its one row.
  EXPECT_EQ(w->PageC->currentWidget(), w->StGRepDetal);
  ASSERT_EQ(w->StGRepDetal->rowCount(), 1);
  EXPECT_EQ(cellOf(w->StGRepDetal, 0, 0), QStringLiteral("Сахар"));
  // Both bounds open and the opening stock: the whole table.
  w->CBoxBegin->setChecked(false);
  w->CBoxEnd->setChecked(false);
  w->CBoxInit->setChecked(true);
  // The dynamics are built from the turnover table, so it has to be prepared before the refresh
  // below.
  w->ButPrepare->click();
  w->PageC->setCurrentWidget(w->StGRepDynam);
  // The refresh button works on the page in front: it built the summary before and now builds the
  // dynamics.
  w->ButRef->click();
  ASSERT_EQ(w->StGRepDynam->rowCount(), 1);  // tea; coffee is in no line here
  EXPECT_EQ(cellOf(w->StGRepDynam, 0, 1), QStringLiteral("Чай черный [7001]"));
  EXPECT_EQ(w->StGRepDynam->horizontalHeaderItem(2)->text(), QStringLiteral("01.01.24"));
  // Aqua, the shade of stock without sales: tea had 12 in stock and no sales at the first mark.
  EXPECT_EQ(w->StGRepDynam->item(0, 2)->background().color(), QColor(0, 255, 255));
  o.reset();
  o = open("MenuRepSaleOstSum");
  w = qobject_cast<TFormRepSaleOstSum*>(o.get());
  w->ButRef->click();
  // The plan was set key by key as 3, 30 and 300; the last one is what the reopened window finds
  // in the database.
  EXPECT_EQ(cellOf(w->SGRep, 2, 4), QStringLiteral("300"));
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (!folder.isEmpty()) {
    w->show();
    QCoreApplication::processEvents();
    w->grab().save(folder + QStringLiteral("/saleostsum.png"));
  }
}

}  // namespace grouplines_test
}  // namespace lmw
