// The sales report (1) over tests/reports/fixture/sale001.json against the
// fixture's own reading (sale001.py) in file mode and with "Режим SQL": rows
// per buyer and goods or per invoice, goods groups, a supplier and a
// supplier group, both orders; the places of a row without them; "-" for a
// zero sum; the window from its menu rows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTabWidget>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/selections/RepSale001.h"
#include "reports/sales/MenuOpener.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/selections/ui/FormRepSale001.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace sale001test {

using namespace reports;

// Sets what each run here reads from the shared ParamRec: March 2024, account choice -1, client -1
// with an empty set. The record outlives a report object, so values left by an earlier test would
// otherwise reach the next one. The oracle repeats these dates by hand, so change both together.
void conditions() {
  TParamRec& p = ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 31, p.me = 3, p.ge = 24;
  SetRepAccount(p, -1, {});
  p.k = -1, p.k_set.clear();
}

// One selection, given both to the report and to the script. -1 in sh or pst means no choice, and
// so does an empty group set.
struct Case {
  const char* what;
  int sh;
  std::set<int> groups;
  int pst;
  bool docn;
  int sort;
};

const Case kCases[] = {
    {"buyer and goods", -1, {}, -1, false, 0},
    {"per invoice", -1, {}, -1, true, 0},
    {"by client group", -1, {}, -1, false, 1},
    {"group 1", -1, {1}, -1, false, 0},
    {"one supplier", -1, {}, 2002, false, 0},
    {"a supplier group", -1, {}, 102, false, 0},
    {"account 2", 2, {}, -1, false, 0},
};

// Runs the script on the same JSON fixture with the case as its third argument, and returns its
// rows. Output that is not a JSON array becomes an empty array, which then differs from any report
// that has rows.
QJsonArray oracle(const Case& c) {
  QJsonArray g;
  for (int x : c.groups) g.append(x);
  const QJsonObject o{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{31, 3, 24}}, {"sh", c.sh}, {"groups", g},
                      {"pst", c.pst}, {"docn", c.docn}, {"sort", c.sort}};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("sale001.py"), test::reportFixture("sale001.json"),
                                                   QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))}))
      .array();
}

double r2(double v) { return std::round(v * 100) / 100 + 0.0; }

// Expects the store and conditions() to be in place; the caller decides the mode.
void runCases() {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    SetRepAccount(ParamRec(), c.sh, {});
    TRepSale001Run r;
    r.GrSet = c.groups;
    r.SelPst = c.pst;
    r.CBoxDocN = c.docn;
    r.ComBoxSort = c.sort;
    r.Work();
    QJsonArray rows;
    // Rows are taken in StGRep's order without sorting. The eight values are matched by position,
    // so their order must follow the script's.
    for (const TRecSale001& x : r.StGRep)
      rows.append(QJsonArray{x.CodeKl, x.DocNom, int(x.NN), r2(x.Kol), r2(x.SumZC), r2(x.SumUC), r2(x.SumRC), r2(x.Mip)});
    EXPECT_EQ(test::compactJson(rows), test::compactJson(oracle(c)));
  }
  // The last case leaves account 2 in ParamRec, which would narrow later reports.
  SetRepAccount(ParamRec(), -1, {});
}

// The client directory is a pointer because it must be made after the store files are written, not
// together with env. Being declared last, it is also destroyed first.
struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("sale001.json");
    d = std::make_unique<test::KlientDirectory>();
    conditions();
  }
};

TEST(Sale001, FileModeAgreesWithTheFixture) {
  Store st;
  runCases();
}

class Sale001Sql : public test::StockSql {};

// Store is not used here, as it turns RepSQLMode off. The files are written first and moved
// afterwards.
TEST_F(Sale001Sql, ReportModeSqlAgreesWithTheFixture) {
  test::writeSalesStore("sale001.json");
  test::moveClientsWithoutAccounts();
  moveStore();
  test::KlientDirectory d;
  conditions();
  // Without this check the cases could pass in file mode and prove nothing about SQL.
  ASSERT_TRUE(RepRunsSQL());
  runCases();
}

TEST(Sale001, OptionalColumnsAndPlaces) {
  Store st;
  TRepSale001Run r;
  // The column numbers below hold with all five boxes ticked; fewer boxes give a narrower table.
  r.CBoxMP = r.CBoxZC = r.CBoxRC = r.CBoxDocN = r.CBoxCodePr = true;
  r.Work();
  const RepGrid& g = r.Grid;
  ASSERT_EQ(g.cols, 10);
  EXPECT_EQ(g.fixedRows, 1);
  EXPECT_EQ(g.cell(5, 0), QStringLiteral("Кол-во МП"));
  EXPECT_EQ(g.cell(8, 0), QStringLiteral("Адрес доставки"));
  EXPECT_EQ(g.width(0), 200);
  EXPECT_EQ(g.width(8), 150);
  // Finds the first data row by goods name (column 2) and address (column 8); row 0 is the
  // heading.
  auto rowOf = [&](const QString& goods, const QString& address) {
    for (int i = 1; i < g.rows; ++i)
      if (g.cell(2, i) == goods && g.cell(8, i) == address) return i;
    return -1;
  };
  // The tea of invoice 1 has no places: its quantity stands for them; the
  // coffee's 6 a place; the sugar's sums of 0 show "-".
  const int tea = rowOf(QStringLiteral("Чай"), QStringLiteral("ул. Ленина 1"));
  // Stops on rowOf's -1 before it is used as a row number.
  ASSERT_GT(tea, 0);
  EXPECT_EQ(g.cell(5, tea).trimmed(), QStringLiteral("2"));
  EXPECT_EQ(g.cell(9, tea), QStringLiteral("A-1"));
  // A null QString equals an empty one, so this finds the line with an empty address cell.
  const int sugar = rowOf(QStringLiteral("Сахар"), QString());
  ASSERT_GT(sugar, 0);
  EXPECT_EQ(g.cell(6, sugar).trimmed(), QStringLiteral("-"));
}

TEST(Sale001, WindowFromBothMenuRows) {
  Store st;
  test::SalesMenu menu;
  for (const char* row : {"MenuRepSale01", "MenuRepSale01Copy"}) {
    SCOPED_TRACE(row);
    // QPointer becomes null when the window is destroyed, so it can be tested after closing.
    QPointer<TFormRepSale001> w = menu.open<TFormRepSale001>(row);
    ASSERT_NE(w, nullptr);
    w->show();
    // Set again after opening, so that the run uses March whatever the window put into ParamRec.
    conditions();
    w->CBoxRC->setChecked(true);
    w->ButtonWorkClick();
    EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGrid);
    EXPECT_EQ(w->Rep.StGRep.size(), 3u);
    EXPECT_EQ(w->StGridData.cols, 6);
    test::windowShot(w, QStringLiteral("MenuRepSale01"));
    test::closeAndCheckFreed(w);
  }
}

}  // namespace sale001test
}  // namespace lmw
