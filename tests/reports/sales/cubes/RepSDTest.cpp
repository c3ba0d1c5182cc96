// The structural dynamics of sales over tests/reports/fixture/cube.json:
// the intervals, the buyers' and total rows, the manager filter, the
// exports read back by openpyxl and odfpy, the refusal in SQL storage and
// the window from its menu row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonObject>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "base/Dates.h"
#include "base/Globals.h"
#include "platform/PyCheck.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/cubes/RepSD.h"
#include "reports/sales/SalesShots.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/cubes/ui/FormRepSD.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/NamedLists.h"

namespace lmw {
namespace repsd_test {

using namespace reports;

// Runs the sales-by-interval report on a small fixture and compares its grid with figures worked
// out by hand. The interval arithmetic is tested alone; the other tests build a Store first,
// because the report reads the global state, named lists and period that Store sets up. They then
// set conditions in C, call Work and read StGrid, where buyers are rows and each goods group takes
// one column per interval. The last test goes the same way through the window and its button.
void period(std::array<int, 3> b, std::array<int, 3> e) {
  TParamRec& p = ParamRec();
  p.db = uint16_t(b[0]), p.mb = uint16_t(b[1]), p.gb = uint16_t(b[2]);
  p.de = uint16_t(e[0]), p.me = uint16_t(e[1]), p.ge = uint16_t(e[2]);
  SetRepAccount(p, -1, {});
}

TEST(RepSD, IntervalsOfWeeksMonthsAndThreeMonths) {
  struct Case {
    int div;
    std::array<int, 3> b, e;
    int maxInt;
    std::array<int, 3> at;
    int atInt;
  };
  // Weeks count from the first day: 29 January is 28 days after the 1st, 28 / 7 = 4, and the 28th
  // still gives 3. Months change with the calendar, so from 15 January the 1st of February is
  // already interval 1. Three-month intervals hold January to March as 0 and April as 1, and carry
  // on over the year's end.
  const Case cases[] = {
      {0, {1, 1, 24}, {1, 2, 24}, 4, {29, 1, 24}, 4},
      {0, {1, 1, 24}, {1, 2, 24}, 4, {28, 1, 24}, 3},
      {1, {15, 1, 24}, {15, 4, 24}, 3, {1, 2, 24}, 1},
      {2, {15, 1, 24}, {15, 4, 24}, 1, {31, 3, 24}, 0},
      {2, {15, 1, 24}, {15, 4, 24}, 1, {1, 4, 24}, 1},
      {2, {1, 11, 23}, {1, 3, 24}, 1, {1, 2, 24}, 1},
  };
  for (const Case& c : cases) {
    TRepSD r;
    r.C.Div = c.div;
    r.datb = EncodeDateSafe(c.b[0], c.b[1], c.b[2]);
    r.date = EncodeDateSafe(c.e[0], c.e[1], c.e[2]);
    // The end date is exclusive, so the last interval is that of the day before: for 1 February it
    // is 31 January, 30 / 7 = 4.
    EXPECT_EQ(r.GetNumInt(r.date - 1), c.maxInt) << c.div;
    EXPECT_EQ(r.GetNumInt(EncodeDateSafe(c.at[0], c.at[1], c.at[2])), c.atInt) << c.div;
  }
}

struct Store {
  // Declared before the directory, so it is destroyed after it.
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("cube.json");
    LoadGrupNameFile(globals().DirBase + QStringLiteral("/dat/grname.dat"), namedLists().GrupNames);
    d = std::make_unique<test::KlientDirectory>();
    period({1, 3, 24}, {1, 4, 24});
  }
  // The group names are global and would otherwise stay loaded for the next test.
  ~Store() { namedLists() = NamedLists{}; }
};

// Matches the whole text of column 0 and gives the first such row, or -1, which callers must rule
// out before using it as an index.
int rowOf(const RepGrid& g, const QString& text) {
  for (int r = 0; r < g.rows; ++r)
    if (g.cell(0, r) == text) return r;
  return -1;
}

TEST(RepSD, BuyersByGroupsAndWeeks) {
  Store st;
  TRepSD r;
  r.StD = QStringLiteral("f");
  ASSERT_TRUE(r.Work());
  const RepGrid& g = r.StGrid;
  // Groups Вино, Крупа, Чай, Бакалея in list order, weeks 1..5 each.
  ASSERT_EQ(r.MaxInt, 4);
  // Five weeks for each of four groups, plus the name column and the total column. Group k, week
  // w, both from 0, stand in column 1 + 5k + w, so column 9 is the second group's fourth week.
  ASSERT_EQ(g.cols, 5 * 4 + 2);
  EXPECT_EQ(g.cell(1, 0), QStringLiteral("Вино"));
  EXPECT_EQ(g.cell(5, 1), QStringLiteral("5"));
  EXPECT_EQ(g.cell(6, 0), QStringLiteral("Крупа"));
  EXPECT_EQ(g.cell(g.cols - 1, 0), QStringLiteral("Итого"));
  // Every buyer with a name has a row, sales or not.
  ASSERT_EQ(g.rows, 2 + 7 + 1);
  const int ivanov = rowOf(g, QStringLiteral("ИВАНОВ (1001)"));
  ASSERT_GE(ivanov, 0);
  EXPECT_EQ(g.cell(1, ivanov), QStringLiteral("2760"));  // 12 x 150 + 6 x 160 in the first week
  EXPECT_EQ(g.cell(6, ivanov), QStringLiteral("800"));   // buckwheat 20 x 40
  EXPECT_EQ(g.cell(9, ivanov), QStringLiteral("205"));   // buckwheat of the 25th, week 4
  EXPECT_EQ(g.cell(11, ivanov), QStringLiteral("240"));  // tea of the 5th
  // 2760 + 800 + 205 + 240.
  EXPECT_EQ(g.cell(g.cols - 1, ivanov), QStringLiteral("4005"));
  const int total = g.rows - 1;
  EXPECT_EQ(g.cell(0, total), QStringLiteral("Итого "));
  // All sales but the bag of group 0, which has no column.
  EXPECT_EQ(g.cell(g.cols - 1, total), QStringLiteral("13765"));
  // The screen shows thousands separators, the exports plain numbers.
  r.StD = QStringLiteral("n");
  // Only redraws the grid in the new format; the sums from Work are kept.
  r.RepInGrid();
  EXPECT_NE(r.StGrid.cell(1, ivanov), QStringLiteral("2760"));
  const RepGrid ex = r.ExportGrid();
  EXPECT_EQ(ex.cell(1, ivanov), QStringLiteral("2760"));
  QTemporaryDir dir;
  const QString xlsx = ExportGridExcel(ex, 1.0, QString(), dir.filePath(QStringLiteral("sd.xlsx")));
  // Grid rows count from 0 and openpyxl's from 1, hence the + 1; its column 2 is grid column 1.
  const QJsonObject x = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
v = ws.cell(row=int(sys.argv[2]) + 1, column=2).value
print(json.dumps({'number': isinstance(v, (int, float)), 'value': v}))
)"),
                                            {xlsx, QString::number(ivanov)})
                            .object();
  EXPECT_TRUE(x["number"].toBool());
  EXPECT_EQ(x["value"].toDouble(), 2760);
  const QString ods = ExportGridCalc(ex, 1.0, QStringLiteral("Структурная динамика продаж"));
  ASSERT_FALSE(ods.isEmpty());
  // Looks for the texts anywhere in the sheet, so a separator inside a number would fail it.
  const QJsonObject o = test::runPythonJson(QStringLiteral(R"(
import json, sys
from odf.opendocument import load
from odf import table, teletype
cells = [teletype.extractText(c) for c in load(sys.argv[1]).spreadsheet.getElementsByType(table.TableCell)]
print(json.dumps({'plain': '2760' in cells, 'total': '13765' in cells}))
)"),
                                            {ods})
                            .object();
  EXPECT_TRUE(o["plain"].toBool());
  EXPECT_TRUE(o["total"].toBool());
}

TEST(RepSD, ManagerNoneKeepsBuyersWithoutManagers) {
  Store st;
  TRepSD r;
  r.C.MgCode = 0;
  r.StD = QStringLiteral("f");
  ASSERT_TRUE(r.Work());
  QStringList names;
  // Skips the two heading rows and the total row.
  for (int i = 2; i < r.StGrid.rows - 1; ++i) names << r.StGrid.cell(0, i);
  EXPECT_EQ(names, (QStringList{"БОРИСОВ (1006)", "ГРОМОВ (1007)", "ПЕТРОВ (1002)", "ЯКОВЛЕВ (1005)"}));
  // The total row sums the buyers listed only: ПЕТРОВ's wine of the 10th
  // (week 2), ЯКОВЛЕВ's of the 20th (week 3).
  EXPECT_EQ(r.StGrid.cell(2, r.StGrid.rows - 1), QStringLiteral("4680"));
  EXPECT_EQ(r.StGrid.cell(3, r.StGrid.rows - 1), QStringLiteral("930"));
}

TEST(RepSD, ChosenClientGroupsKeepTheirBuyers) {
  Store st;
  TRepSD r;
  r.C.KlGroups = {101};
  r.StD = QStringLiteral("f");
  ASSERT_TRUE(r.Work());
  QStringList names;
  for (int i = 2; i < r.StGrid.rows - 1; ++i) names << r.StGrid.cell(0, i);
  EXPECT_EQ(names, (QStringList{"ИВАНОВ (1001)", "СИДОРОВ (1004)"}));
}

TEST(RepSD, RefusedInSqlStorage) {
  Store st;
  globals().FlagSQL = true;
  TRepSD r;
  EXPECT_FALSE(r.Work());
  // Cleared before the ASSERT, which leaves the test on failure and would let the flag reach later
  // tests.
  globals().FlagSQL = false;
  ASSERT_FALSE(st.env.boxes.rec.journal.isEmpty());
}

TEST(RepSDWindow, FromItsMenuRow) {
  Store st;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuRepSD"));
  ASSERT_NE(row, nullptr);
  std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepSD*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ComBoxDiv->currentText(), QStringLiteral("неделя"));
  w->ComBoxDiv->setCurrentIndex(1);
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGrid);
  // March alone is one month, so each group has a single column.
  EXPECT_EQ(w->StGrid->columnCount(), 4 + 2);  // one month of four groups
  w->MenuFixKl->trigger();
  EXPECT_EQ(w->StGridData.fixedCols, 1);
  test::SalesShot(w, w->PCReport, QStringLiteral("repsd"));
}

}  // namespace repsd_test
}  // namespace lmw
