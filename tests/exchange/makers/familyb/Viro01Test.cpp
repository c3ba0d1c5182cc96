// The brewery's sales report: from the database a grid row per buyer and
// goods item with packages, decalitres, sums and markup; package size 0
// leaves the package cell empty; the print holds the headings only; in file
// mode the grid keeps its header row. Opened from its menu item, the run
// shows the grid page.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>

#include "base/NumberText.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyb/ui/FamilyBWindowsUi.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "SaleLinesEnv.h"

namespace lmw::maker {
namespace viro01_test {

int rowOf(const reports::RepGrid& g, const QString& buyer, const QString& goods) {
  for (int r = 1; r < g.rows; ++r)
    if (g.cell(2, r) == buyer && g.cell(4, r) == goods) return r;
  return -1;
}

TEST(Viro01, TheFileModeKeepsTheHeaderRowAndTheHeadings) {
  test::SaleLinesEnv t;
  MakerRun r = t.run("TFormRepSaleViro01");
  RunMakerReport(r);
  ASSERT_EQ(r.grid.cols, 12);
  EXPECT_EQ(r.grid.rows, 1);
  EXPECT_EQ(r.grid.fixedRows, 0);
  EXPECT_EQ(r.grid.cell(6, 0), QStringLiteral("Кол-во"));
  const QString print = cp::fromCp1251(test::readFile(r.PrintPath()));
  EXPECT_TRUE(r.PrintPath().endsWith(QStringLiteral("/saleP1-FormRepSaleViro01.txt")));
  EXPECT_TRUE(print.contains(QStringLiteral("\r\n\r\n Отчет по продажам с 05.12.26 по 15.12.26.\r\n")));
  EXPECT_TRUE(print.endsWith(QStringLiteral("\r\n\r\n")));
}

class Viro01Sql : public test::SaleLinesSqlFixture {};

TEST_F(Viro01Sql, ARowPerBuyerAndGoods) {
  MakerRun r = run("TFormRepSaleViro01");
  RunMakerReport(r);
  const reports::RepGrid& g = r.grid;
  ASSERT_EQ(g.cols, 12);
  EXPECT_EQ(g.fixedRows, 1);
  const QString buyer = QStringLiteral("Ларёк; у дороги & <Ко>");
  // −2 at 10 bought at 8, 12 a package: a return row, negative.
  const int tea = rowOf(g, buyer, QStringLiteral("Чай; A&B <зеленый>"));
  ASSERT_GT(tea, 0);
  EXPECT_EQ(g.cell(1, tea), QStringLiteral(" Розница "));
  EXPECT_EQ(g.cell(5, tea), QStringLiteral("упак"));
  EXPECT_EQ(g.cell(6, tea), FmtNumDash(11, 1, -2.0 / 12));
  EXPECT_EQ(g.cell(8, tea), FmtNumDash(12, 2, -16));
  EXPECT_EQ(g.cell(9, tea), FmtNumDash(12, 2, -20));
  EXPECT_EQ(g.cell(10, tea), FmtNumDash(12, 2, -4));
  EXPECT_EQ(g.cell(11, tea), FmtNumDash(11, 1, 25));
  const int coffee = rowOf(g, buyer, QStringLiteral("Кофе Бодрость"));
  ASSERT_GT(coffee, 0);
  EXPECT_EQ(g.cell(6, coffee), FmtNumDash(11, 1, 0.4));
  EXPECT_EQ(g.cell(11, coffee), FmtNumDash(11, 1, 50));
  // 2003 of the buyer 1005: sold and returned, no package size.
  const int sugar = rowOf(g, QStringLiteral("Филиал"), QStringLiteral("Сахар СЛАДКИЙ"));
  ASSERT_GT(sugar, 0);
  EXPECT_TRUE(g.cell(6, sugar).isEmpty());
  EXPECT_EQ(g.cell(11, sugar), QStringLiteral("- ").rightJustified(11));  // no purchase sum
  // Ordered by the buyer's group: 101 before 205.
  EXPECT_LT(sugar, tea);
  // Nothing of an unticked group.
  EXPECT_LT(rowOf(g, buyer, QStringLiteral("Печенье без кода")), 0);
}

// No database to ask: the grid keeps its header row, the run goes through
// and the information log says why.
TEST_F(Viro01Sql, NoQueryGivesAnEmptyGridAndTheReasonInTheLog) {
  DataMod().DisConnectDB();
  const QString keep = globals().SQLDBName;
  globals().SQLDBName = env->exp + QStringLiteral("/none.fdb");
  MakerRun r = run("TFormRepSaleViro01");
  EXPECT_NO_THROW(RunMakerReport(r));
  globals().SQLDBName = keep;
  EXPECT_EQ(r.grid.rows, 1);
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Отчет о продажах (Зарнецкий): Ошибка базы данных: ")))
      << test::infolog().toStdString();
}

TEST_F(Viro01Sql, TheMenuItemOpensTheWindowAndTheRunShowsTheGrid) {
  registerMakerWindowsB(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepViro01"));
  auto* w = qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QStringLiteral("TFormRepSaleViro01")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("(SQL) Отчет о продажах (Зарнецкий)"));
  EXPECT_FALSE(w->PCReport->isTabVisible(w->PCReport->indexOf(w->SheetPrint)));
  test::TravelEnv::setPeriod(5, 12, 26, 15, 12, 26);
  w->ButtonWork->click();
  test::makerShot(w, QStringLiteral("SaleLines-Viro01"));
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGrid);
  EXPECT_GT(w->StGridData.rows, 3);
  delete w;
}

}  // namespace viro01_test
}  // namespace lmw::maker
