// The day and direction statistics on the database: picked and unpicked
// invoices, lines and weights per delivery day and forwarder, boxes taken
// whole, invoices without a forwarder left out, the total row last without
// a date; in file mode the menu item says it is not available.
#include "common/ui/grids/StGGrid.h"
#include "logistics/DayStat.h"
#include "logistics/ui/stats/FormDayStat.h"
#include "logistics/ui/LogisticsWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "support/DocSqlFixture.h"
#include "StepTestUtil.h"

namespace lmw::test {
namespace {

class DayStatSql : public DocSqlFixture {
 protected:
  void exec(const QString& sql) { execSql(db.params, sql); }
  // A posted invoice delivered on the day with one line of the weight.
  void inv(int32_t n, int day, int car, int boxes, double weight) {
    Naklad_1 z;
    z.setN(n);
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setF1(true);
    z.setF2(true);
    z.setKod(1001);
    z.setDatR(at(day, 0));
    z.setCar_code(uint8_t(car));
    z.setBox_count(boxes);
    const int id = dm->InsertNkl(z, 0, 0, 0, 10, true);
    ASSERT_GT(id, 0) << dm->lastError().toStdString();
    exec(QStringLiteral("INSERT INTO NT (ID, NN, KOL, KMP, KMP2) VALUES (%1, 101, 1, 1, %2)").arg(id).arg(weight));
  }
};

TEST_F(DayStatSql, CountsPickedAndUnpickedByDayAndDirection) {
  makeListRows(6);
  exec(QStringLiteral("UPDATE LIST SET LIST_NAME = 'Север' WHERE LIST_TYPE_ID = 6 AND LIST_KOD = 1"));
  exec(QStringLiteral("UPDATE LIST SET LIST_NAME = 'Юг' WHERE LIST_TYPE_ID = 6 AND LIST_KOD = 2"));
  inv(1, 18, 1, 0, 12.7);
  inv(2, 18, 1, -3, 10.6);  // picked: three boxes
  inv(3, 19, 2, 2, 5);
  inv(4, 18, 0, 1, 100);  // no forwarder: not counted
  inv(5, 25, 1, 1, 100);  // after the week
  TDayStat s;
  s.SetWeek(at(20, 10));
  EXPECT_DOUBLE_EQ(s.datb, at(18, 0));
  EXPECT_DOUBLE_EQ(s.date, at(25, 0));
  ASSERT_TRUE(s.RunDayStat());
  ASSERT_EQ(s.Rows.size(), 3u);
  EXPECT_EQ(s.CellText(1, 0), QStringLiteral("18.03.24"));
  EXPECT_EQ(s.CellText(2, 0), QStringLiteral("пн"));
  EXPECT_EQ(s.CellText(3, 0), QStringLiteral("Север"));
  EXPECT_EQ(s.CellText(4, 0), QStringLiteral("1"));   // picked invoices
  EXPECT_EQ(s.CellText(5, 0), QStringLiteral("1"));   // not picked
  EXPECT_EQ(s.CellText(12, 0), QStringLiteral("23"));  // 12.7 + 10.6
  EXPECT_EQ(s.CellText(10, 0), QStringLiteral("10"));
  EXPECT_EQ(s.CellText(11, 0), QStringLiteral("13"));
  EXPECT_EQ(s.CellText(13, 0), QStringLiteral("3"));
  EXPECT_EQ(s.CellText(3, 1), QStringLiteral("Юг"));
  // The total: no date, all counted.
  EXPECT_EQ(s.CellText(3, 2), QStringLiteral("Итого"));
  EXPECT_EQ(s.CellText(1, 2), QString());
  EXPECT_EQ(s.CellText(2, 2), QString());
  EXPECT_EQ(s.CellText(6, 2), QStringLiteral("3"));
  EXPECT_EQ(s.CellText(13, 2), QStringLiteral("5"));
  EXPECT_EQ(TDayStat::BackColor(6), QColor(0xC0, 0xC0, 0xC0));
}

TEST_F(DayStatSql, TheMenuItemOpensTheWeekAndRefreshFillsTheGrid) {
  CommonFolder common;
  registerLogisticsWindows(shell::windowRegistry());
  globals().ConfigCode = QStringLiteral("Varnet");
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepDayStat"));
  auto* w = dynamic_cast<TFormDayStat*>(shell::windowRegistry().current(QStringLiteral("TFormDayStat")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Статистика по дням и направлениям"));
  w->ButRefClick();
  ASSERT_EQ(w->Core.Rows.size(), 1u);  // the total alone
  EXPECT_EQ(w->StGRep->Cells(3, 1), QStringLiteral("Итого"));
  shot(w, QStringLiteral("FormDayStat"));
  delete w;
  // The store's files keep no statistics: said so, no window.
  globals().FlagSQL = false;
  menu.Click(QStringLiteral("MenuRepDayStat"));
  EXPECT_EQ(shell::windowRegistry().current(QStringLiteral("TFormDayStat")), nullptr);
  EXPECT_TRUE(shown(300));
}

}  // namespace
}  // namespace lmw::test
