// "Панель управления продажами (2)" on a data folder the program made
// itself, its goods group named and put into a cluster as the groups'
// editor keeps them, the tea received again yesterday and today at purchase
// prices and sold today from today's batch; the showcase loaded by its start
// key the next morning. The band pages against the panels' reference over
// the folder read back (fixture/vitrboard_folder.py over dash.py), in file
// mode and moved into a new database by the program's own transfer; the
// sales by goods and the purchase price changes by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <vector>

#include "reports/ProgramFolderAnalytics.h"
#include "reports/dashboards/DashBoardVitr.h"
#include "reports/dashboards/DashFixture.h"
#include "reports/dashboards/ui/DashboardWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartKeys.h"

namespace lmw::test {
namespace {

using ProgramFolderShowcaseBoard = ProgramFolderAnalyticsBase;

TEST_F(ProgramFolderShowcaseBoard, TheBandPagesCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(nameFirstGoodsGroup(QStringLiteral("Чай и кофе")));
  ASSERT_NO_FATAL_FAILURE(clusterFirstGoodsGroup(QStringLiteral("Напитки")));
  day(14);
  ASSERT_NO_FATAL_FAILURE(receiveOn(1001, 0, QStringLiteral("10"), QStringLiteral("50")));
  day(15);
  ASSERT_NO_FATAL_FAILURE(receiveOn(1001, 0, QStringLiteral("10"), QStringLiteral("60")));
  ASSERT_NO_FATAL_FAILURE(sellBatches(1001, {{1001, 60, QStringLiteral("2")}}));
  const QString desc = description();
  // The next morning the showcase takes the last ten days up to today.
  day(16);
  DashShowcase vitr;
  reports::registerDashboardWindows(shell::windowRegistry());
  {
    QWidget owner;
    const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("DASHBOARDVITR")}), &owner);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
  }
  reports::TDashBoardVitr r;
  r.DatBegin = QDate(2024, 3, 14);
  r.DatEnd = QDate(2024, 3, 16);
  struct Page {
    int kind;
    bool (reports::TDashBoardVitr::*run)();
    reports::RepGrid reports::TDashBoardVitr::*grid;
  };
  using V = reports::TDashBoardVitr;
  const Page pages[] = {{3, &V::RunRep3, &V::Grid3},
                        {4, &V::RunRep4, &V::Grid4},
                        {31, &V::RunRep31, &V::Grid31},
                        {41, &V::RunRep41, &V::Grid41},
                        {71, &V::RunRep71, &V::Grid71}};
  const auto bandsMatch = [&](const Page& p, int level) {
    SCOPED_TRACE(testing::Message() << "page " << p.kind << ", level " << level);
    r.Detal = level;
    ASSERT_TRUE((r.*p.run)()) << r.Error.toStdString();
    const QJsonObject cond{{"kind", p.kind},
                           {"level", level},
                           {"b", QJsonArray{14, 3, 2024}},
                           {"e", QJsonArray{16, 3, 2024}},
                           {"doct", -1},
                           {"bonus", false},
                           {"k", 8},
                           {"load", QJsonObject{{"datb", QJsonArray{6, 3, 2024}}, {"date", QJsonArray{16, 3, 2024}}}}};
    const QJsonArray want =
        QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("vitrboard_folder.py")), globals().DirBase, desc,
                                            QStringLiteral("bands"),
                                            QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
            .object()["grid"]
            .toArray();
    ASSERT_FALSE(want.isEmpty());
    expectRows(gridRows(r.*p.grid, 1, 1), gridRows(want));
  };
  for (int level = 0; level <= 3; ++level)
    for (const Page& p : pages) bandsMatch(p, level);
  // By hand, at goods level, in code order: the tea's sales of the two
  // days, 8 of the first batch at no purchase price for 800 and today's 2
  // at 60 for 200; the coffee's 2 at no price for 400.
  r.Detal = 3;
  ASSERT_TRUE(r.RunRep71());
  EXPECT_EQ(joined(gridRows(r.Grid71, 1, 1)),
            joined({{"Напитки", "Чай и кофе", "Чай", " 1", "         0.1", "         1.0", "         0.9", "       733.3",
                     "         0.0"},
                    {"Напитки", "Чай и кофе", "Кофе", " 1", "         0.0", "         0.4", "         0.4", "         0.0",
                     "         0.0"},
                    {"Итого", "", "", " 2", "         0.1", "         1.4", "         1.3", "", "         0.0"}}));
  // The purchase price changes before today: the tea came in yesterday at
  // 500 for 30 (the folder's 20 at no price and 10 at 50), today 10 at 60:
  // (60 - 500 / 30) x 10 = 433.33; the coffee came at no price.
  ASSERT_TRUE(r.RunRep5());
  EXPECT_EQ(joined(gridRows(r.Grid5, 1, 1)),
            joined({{"Напитки", "Чай и кофе", "Чай", "         0.4"},
                    {"Итого Чай и кофе", "", "", "         0.4"},
                    {"Итого Напитки", "", "", "         0.4"},
                    {"Итого", "", "", "         0.4"}}));
  // The stock in days of sales on yesterday's row ("по" today goes back to
  // yesterday): the tea's 15 left of the folder's 20 at no price and the
  // 10 bought at 50 hold 500 at purchase prices, those 10 the month's
  // purchases; neither card sold anything at a purchase price before, so
  // both stand in the first band; the coffee's 20 cost nothing.
  ASSERT_TRUE(r.RunRep2()) << r.Error.toStdString();
  EXPECT_EQ(r.DatEnd, QDate(2024, 3, 15));
  EXPECT_EQ(joined(gridRows(r.Grid2, 1, 1)),
            joined({{"менее 1", "Напитки", "Чай и кофе", "Чай", "         0.5", "         0.5"},
                    {"менее 1", "Напитки", "Чай и кофе", "Кофе", "         0.0", "         0.0"},
                    {"Итого", "", "", "", "         0.5", "         0.5"}}));
  r.DatEnd = QDate(2024, 3, 16);
  // The folder moved into a new database: the pages over the store's
  // invoices read the database's, the showcase pages the showcase.
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  // The showcase's daily stock comes from the data folder's documents: on
  // the database its loading refuses and says so.
  {
    reports::TDashBoardVitr load;
    EXPECT_FALSE(load.LoadVitr(0));
    EXPECT_TRUE(load.Refused);
    EXPECT_FALSE(load.Error.isEmpty());
  }
  for (int level = 0; level <= 3; ++level)
    for (const Page& p : pages) {
      SCOPED_TRACE("SQL");
      bandsMatch(p, level);
    }
}

}  // namespace
}  // namespace lmw::test
