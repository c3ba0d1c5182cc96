// The assortment fulfilment matrix over tests/reports/fixture/cube.json
// and its price list "Весна" in file mode and in SQL storage; the missing
// assortment list; the window from its menu row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/dashboards/CubeFixture.h"
#include "reports/dashboards/CubM.h"
#include "reports/dashboards/ui/DashboardWindows.h"
#include "reports/dashboards/ui/FormRepCubM.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/SalesShots.h"
#include "reports/sales/SalesTestSupport.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace cubm_test {

using namespace reports;

void march() { test::cubeMarch(); }

// Rows: the assortment list in file order; columns: the days 7001, 7004 or
// 7003 sold on (12.03 sold other goods only); the return of buckwheat on
// the 10th counts against it.
void checkMatrix() {
  TRepCubM m;
  m.SpecName = QStringLiteral("Весна");
  ASSERT_TRUE(m.Work());
  const RepGrid& g = m.StGrid;
  const QStringList days{"01.03.24", "05.03.24", "10.03.24", "15.03.24", "20.03.24",
                         "22.03.24", "25.03.24", "26.03.24", "27.03.24"};
  ASSERT_EQ(g.cols, 2 + days.size());
  ASSERT_EQ(g.rows, 2 + 5);
  EXPECT_EQ(g.cell(1, 0), QStringLiteral("Дата продажи"));
  EXPECT_EQ(g.cell(1, 1), QStringLiteral("Наименование товара"));
  for (int c = 0; c < days.size(); ++c) EXPECT_EQ(g.cell(c + 2, 0), days[c]);
  const QStringList red{"12", "6", "12", "12", "6", "", "", "", "2"};
  const QStringList tea{"", "3", "", "", "5", "2", "", "", ""};
  const QStringList grain{"20", "", "-2", "10", "", "", "5", "3", ""};
  for (int c = 0; c < days.size(); ++c) {
    EXPECT_EQ(g.cell(c + 2, 2).trimmed(), red[c]) << c;
    EXPECT_EQ(g.cell(c + 2, 4).trimmed(), red[c]) << c;  // the code listed twice
    EXPECT_EQ(g.cell(c + 2, 3).trimmed(), tea[c]) << c;
    EXPECT_EQ(g.cell(c + 2, 5), QString()) << c;  // never sold: empty, not 0
    EXPECT_EQ(g.cell(c + 2, 6).trimmed(), grain[c]) << c;
  }
  EXPECT_EQ(g.cell(1, 2), QStringLiteral("Вино красное"));
  EXPECT_EQ(m.RowObj[3], 7004);
  // The empty cells (a third of the grid) were not looked for among the
  // cells sold: a grid of goods by days is mostly empty.
  EXPECT_EQ(m.CellsWalks(), 0);
}

TEST(CubM, MatrixOfTheAssortmentInFileMode) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  test::writeSalesStore("cube.json");
  test::KlientDirectory d;
  march();
  checkMatrix();
  // "(нет)" and a assortment list gone since: the message, no run.
  for (const char* name : {"(нет)", "Лето"}) {
    TRepCubM m;
    m.SpecName = QString::fromUtf8(name);
    EXPECT_FALSE(m.Work());
    ASSERT_FALSE(env.boxes.rec.journal.isEmpty());
    EXPECT_EQ(env.boxes.rec.journal.last().text, QStringLiteral("Отсутствует файл спецификации !"));
    EXPECT_EQ(env.boxes.rec.journal.last().caption, QStringLiteral("Ошибка"));
  }
}

class CubMSql : public test::StockSql {};

TEST_F(CubMSql, DatabaseAndFileReaders) {
  test::writeSalesStore("cube.json");
  test::moveClientsWithoutAccounts();
  moveStore();
  test::KlientDirectory d;
  march();
  ASSERT_TRUE(RepRunsSQL());
  checkMatrix();
  SetRepDataModeSQL(false);
  checkMatrix();
}

TEST(CubMWindow, FromItsMenuRow) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  test::writeSalesStore("cube.json");
  test::KlientDirectory d;
  march();
  shell::WindowRegistry reg;
  registerDashboardWindows(reg);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuRepCubeM"));
  ASSERT_NE(row, nullptr);
  std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepCubM*>(o.get());
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ComBoxPr->count(), 2);
  EXPECT_EQ(w->ComBoxPr->itemText(0), QStringLiteral("(нет)"));
  w->ButtonWork->click();
  EXPECT_NE(w->PCReport->currentWidget(), w->SheetGrid);
  w->ComBoxPr->setCurrentIndex(1);
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGrid);
  EXPECT_EQ(w->StGrid->columnCount(), 11);
  EXPECT_EQ(w->StGrid->item(3, 3)->text().trimmed(), QStringLiteral("3"));
  test::SalesShot(w, w->PCReport, QStringLiteral("cubm"));
}

TEST(CubM, MakesThePriceFolderWhenMissing) {
  test::ReportEnv env;
  QDir(globals().DirBase + QStringLiteral("/PRICE")).removeRecursively();
  EXPECT_EQ(TRepCubM::SpecNames(), QStringList{QStringLiteral("(нет)")});
  EXPECT_TRUE(QDir(globals().DirBase + QStringLiteral("/PRICE")).exists());
}

}  // namespace cubm_test
}  // namespace lmw
