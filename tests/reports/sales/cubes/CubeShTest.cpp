// The sales structure by accounting accounts over
// tests/reports/fixture/cube.json, every grid cell by cell against the
// fixture's own reading (cube.py) in file mode, in SQL storage with "Режим
// SQL" and with "Обычный режим"; the account codes outside the names; the
// window from its menu row.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <optional>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/dashboards/CubeFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/cubes/CubeSh.h"
#include "reports/sales/SalesShots.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/cubes/ui/FormRepCubeSh.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace cubesh_test {

using namespace reports;

void march() { test::cubeMarch(); }

struct Case {
  const char* what;
  const char* cond;
};
const Case kCases[] = {
    {"quantities", R"({})"},
    {"every column", R"({"CBoxSumZ": true, "CBoxSumR": true, "CBoxSumU": true, "CBoxDat": true, "CBoxSN": true})"},
    {"names as keys, dates", R"({"CBoxName": true, "CBoxDat": true, "CBoxSumR": true})"},
    {"one account ticked", R"({"checked": ["Склад"], "CBoxSumZ": true})"},
    {"name filter", R"({"name": "вино", "CBoxDat": true})"},
};

std::vector<QStringList> oracle(QJsonObject cond, bool sql) {
  cond["kind"] = "sh";
  cond["begin"] = QJsonArray{1, 3, 24};
  cond["end"] = QJsonArray{1, 4, 24};
  if (sql) cond["sql"] = true;
  return test::cubeOracle(cond);
}

void checkEveryCase(bool sql) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + (sql ? " (SQL)" : " (files)"));
    const QJsonObject o = QJsonDocument::fromJson(c.cond).object();
    TRepCubeSh r;
    r.FillShNames();
    r.C.EdName = o["name"].toString();
    r.C.CBoxName = o["CBoxName"].toBool(), r.C.CBoxSumZ = o["CBoxSumZ"].toBool();
    r.C.CBoxSumR = o["CBoxSumR"].toBool(), r.C.CBoxSumU = o["CBoxSumU"].toBool();
    r.C.CBoxDat = o["CBoxDat"].toBool(), r.C.CBoxSN = o["CBoxSN"].toBool();
    for (const auto& n : o["checked"].toArray()) r.C.CheckedSh << n.toString();
    r.Work();
    const std::vector<QStringList> want = oracle(o, sql);
    const RepGrid& g = r.StGrid;
    ASSERT_EQ(size_t(g.rows), want.size());
    ASSERT_EQ(g.cols, want[0].size()) << want[0].join('|').toStdString();
    for (int row = 0; row < g.rows; ++row)
      for (int col = 0; col < g.cols; ++col)
        EXPECT_EQ(g.cell(col, row), want[size_t(row)][col]) << "cell (" << col << ", " << row << ")";
  }
}

TEST(CubeSh, EveryGridAgainstTheFixturesReadingInFileMode) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  test::writeSalesStore("cube.json");
  test::KlientDirectory d;
  march();
  checkEveryCase(false);
  // Two accounts named alike are one column group, one item of the list.
  TRepCubeSh r;
  r.FillShNames();
  EXPECT_EQ(r.ShListItems().count(QStringLiteral("Магазин")), 1);
  // A code outside the names has no name.
  EXPECT_EQ(r.ShNameOf(150), QString());
  EXPECT_EQ(r.ShNameOf(-1), QString());
  EXPECT_EQ(r.ShNameOf(2), QStringLiteral("Склад"));
}

TEST(CubeSh, NoSalesGivesTheHeadingAndTotalsRows) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  test::writeSalesStore("cube.json");
  test::KlientDirectory d;
  march();
  ParamRec().gb = 23, ParamRec().ge = 23;
  TRepCubeSh r;
  r.FillShNames();
  r.Work();
  EXPECT_EQ(r.StGrid.rows, 2);
  EXPECT_EQ(r.StGrid.cols, 4);
  EXPECT_EQ(r.StGrid.cell(0, 1), QStringLiteral("Итого"));
}

class CubeShSql : public test::StockSql {
 protected:
  std::optional<test::KlientDirectory> clients;
  // The fixture's store moved into the database, reports reading it.
  void moveCube() {
    test::writeSalesStore("cube.json");
    {
      QStringList memo;
      TStoreTransfer t(DataMod(), memo);
      t.MoveKlient();
    }
    moveStore();
    clients.emplace();
    march();
  }
  void TearDown() override {
    clients.reset();
    StockSql::TearDown();
  }
};

TEST_F(CubeShSql, DatabaseAndFileReaders) {
  moveCube();
  ASSERT_TRUE(RepRunsSQL());
  checkEveryCase(true);
  SetRepDataModeSQL(false);
  checkEveryCase(false);
}

// The transfers' dates are read in three statements, the transfers, their
// lines and their archive, however many transfers there are: seven more, into the shop from
// the store, of goods the report does not list, change neither that count
// nor a figure.
TEST_F(CubeShSql, TransferDatesInThreeStatements) {
  moveCube();
  ASSERT_TRUE(RepRunsSQL());
  auto statements = [](bool dates) {
    TRepCubeSh r;
    r.FillShNames();
    r.C.CBoxDat = dates;
    return statementsOf([&] { r.Work(); });
  };
  EXPECT_EQ(statements(true) - statements(false), 3);
  for (int id = 900; id < 907; ++id) {
    exec(QStringLiteral("INSERT INTO VZ (VZ_ID, VZ_N, VZ_DAT, VZ_F1, VZ_F2, VZ_HI, VZ_HP) "
                        "VALUES (%1, %1, '2024-03-10', 1, 1, 2, 1)")
             .arg(id));
    exec(QStringLiteral("INSERT INTO VT (ID, NN, NAME, KOL) VALUES (%1, 99000, 'Нет в отчёте', 1)").arg(id));
  }
  EXPECT_EQ(statements(true) - statements(false), 3);
  checkEveryCase(true);
}

TEST(CubeShWindow, FromItsMenuRow) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  test::writeSalesStore("cube.json");
  test::KlientDirectory d;
  march();
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuRepCubeSh"));
  ASSERT_NE(row, nullptr);
  std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepCubeSh*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->CBoxSN->isVisibleTo(w));  // not the "Brosk" configuration
  EXPECT_FALSE(w->PCReport->isTabVisible(w->PCReport->indexOf(w->SheetPrint)));
  QStringList items;
  for (int i = 0; i < w->CLBoxSh->count(); ++i) items << w->CLBoxSh->item(i)->text();
  EXPECT_TRUE(items.contains(QStringLiteral("Склад")));
  w->CBoxSumZ->setChecked(true);
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGrid);
  EXPECT_EQ(w->StGrid->rowCount(), 8 + 2);  // eight goods, the heading and the totals
  EXPECT_EQ(w->StGrid->item(2, 0)->text(), QStringLiteral("Вино красное (скидка -7%)"));
  test::SalesShot(w, w->PCReport, QStringLiteral("cubesh"));
  // Under the "Brosk" configuration the serial numbers may be asked for.
  globals().ConfigCode = QStringLiteral("Brosk");
  TFormRepCubeSh brosk;
  EXPECT_TRUE(brosk.CBoxSN->isVisibleTo(&brosk));
  globals().ConfigCode.clear();
}

}  // namespace cubesh_test
}  // namespace lmw
