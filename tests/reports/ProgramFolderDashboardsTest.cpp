// The dashboards on a data folder the program made itself, in file mode
// and moved into a new database by the program's own transfer: the
// cross-tab sales analyses, the goods-group chessboards and the assortment
// matrix against the references over the folder read back
// (fixture/folder_singles.py over cube.py) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/text/CodePage.h"
#include "model/clients/KlientLookup.h"
#include "reports/ProgramFolderAnalytics.h"
#include "reports/dashboards/CubM.h"
#include "reports/dashboards/Cube.h"
#include "reports/dashboards/CubeFixture.h"
#include "reports/dashboards/DashBoard3.h"
#include "reports/dashboards/DashBoard5.h"
#include "reports/dashboards/GridTPG.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/SalesTestSupport.h"
#include "support/CountedGroups.h"
#include "support/InvoiceOfNoLines.h"

namespace lmw::test {
namespace {

using ProgramFolderDashboards = ProgramFolderAnalyticsBase;

QStringList texts(const reports::RepGrid& g, int r) {
  QStringList l;
  for (int c = 0; c < g.cols; ++c) l << g.cell(c, r);
  return l;
}

// Six cross-tabs, each with the measures and names it offers, by goods
// group and buyer group, buyer and goods group, buyer and goods, buyer
// group and goods, buyer and group markup, buyer and facet.
TEST_F(ProgramFolderDashboards, TheCrossTabsCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(nameFirstGoodsGroup(QStringLiteral("Бакалея")));
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  const QString desc = description();
  struct Case {
    int kind;
    QJsonObject flags;
  };
  const Case cases[] = {
      {1, {}},
      {2, {{"CBoxGrupName", true}}},
      {3, {{"CBoxCount", true}, {"CBoxMP", true}, {"CBoxSum", true}, {"CBoxDocCount", true}, {"CBoxSumIt", true}}},
      {4, {{"CBoxGrupName", true}}},
      {5, {}},
      {6, {{"CBoxGrupName", true}}},
  };
  for (bool sql : {false, true}) {
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << (sql ? ", SQL" : ""));
      cubeMarch();
      reports::TRepCube r(reports::CubeKind(c.kind));
      auto b = [&](const char* k) { return c.flags[QString::fromLatin1(k)].toBool(); };
      r.C.CBoxGrupName = b("CBoxGrupName"), r.C.CBoxCount = b("CBoxCount"), r.C.CBoxMP = b("CBoxMP");
      r.C.CBoxSum = b("CBoxSum"), r.C.CBoxDocCount = b("CBoxDocCount"), r.C.CBoxSumIt = b("CBoxSumIt");
      r.Work();
      QJsonObject cond = c.flags;
      cond["kind"] = c.kind;
      cond["begin"] = QJsonArray{1, 3, 24};
      cond["end"] = QJsonArray{1, 4, 24};
      cond["sql"] = sql;
      cond["name0"] = NameKl(0, false);
      cond["group_names"] = QJsonObject{{"1", "Бакалея"}};
      const QJsonArray want = single("cube", desc, cond).object()["grid"].toArray();
      ASSERT_EQ(r.StGrid.rows, want.size());
      for (int row = 0; row < want.size(); ++row)
        EXPECT_EQ(texts(r.StGrid, row).join('|').toStdString(),
                  QVariant(want[row].toArray().toVariantList()).toStringList().join('|').toStdString())
            << "row " << row;
      if (c.kind != 6) continue;
      // By hand, each buyer's facet cell: the quantity, the packs, the sum,
      // the goods items and the invoices.
      int seen = 0;
      for (int row = 0; row < want.size(); ++row) {
        QStringList w = QVariant(want[row].toArray().toVariantList()).toStringList();
        for (QString& t : w) t = t.trimmed();
        if (w.value(1) == QStringLiteral("Разовый клиент")) {
          ++seen;
          EXPECT_EQ(w.mid(2, 5).join(' ').toStdString(), "10 10 1200.00 2 2");
        }
        if (w.value(1) == QStringLiteral("ООО Ромашка")) {
          ++seen;
          EXPECT_EQ(w.mid(2, 5).join(' ').toStdString(), "5 5 800.00 2 1");
        }
      }
      EXPECT_EQ(seen, 2);
    }
  }
}

// The chessboards by buyer and by buyer group: every cell of goods group 1
// against the reference; by hand, the one-time buyer's 10 bought for 1200
// and the directory's buyer's 5 for 800.
TEST_F(ProgramFolderDashboards, TheGroupChessboardsCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(nameFirstGoodsGroup(QStringLiteral("Бакалея")));
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  const QString desc = description();
  for (bool sql : {false, true}) {
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    for (bool byGroup : {false, true}) {
      SCOPED_TRACE(testing::Message() << (byGroup ? "by buyer group" : "by buyer") << (sql ? ", SQL" : ""));
      cubeMarch();
      reports::TGridTPG g(byGroup);
      g.Work();
      const QJsonObject want = single("cube", desc,
                                      {{"kind", byGroup ? "tgpg" : "tpg"},
                                       {"begin", QJsonArray{1, 3, 24}},
                                       {"end", QJsonArray{1, 4, 24}},
                                       {"group_names", QJsonObject{{"1", "Бакалея"}}}})
                                   .object()["cells"]
                                   .toObject();
      QJsonObject got;
      for (const auto& r : g.StGRep)
        got[QString::number(r->CodeKl) + QLatin1Char('=') + QString::number(r->NN)] =
            QJsonArray{r->Kol, r->Sum, r->Mip, r->Mip2, r->Name};
      EXPECT_EQ(QJsonDocument(got).toJson().toStdString(), QJsonDocument(want).toJson().toStdString());
      const QString first = byGroup ? QStringLiteral("101=1") : QStringLiteral("1001=1");
      const QString second = QString::number(byGroup ? buyerGroup : buyer) + QStringLiteral("=1");
      EXPECT_EQ(compactJson(QJsonArray{want[first].toArray()[0], want[first].toArray()[1]}),
                compactJson(QJsonArray{10, 1200}));
      EXPECT_EQ(compactJson(QJsonArray{want[second].toArray()[0], want[second].toArray()[1]}),
                compactJson(QJsonArray{5, 800}));
    }
  }
}

// The assortment matrix of a price list of every goods item against the
// days of March it was sold on.
TEST_F(ProgramFolderDashboards, TheAssortmentMatrixCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  ASSERT_NO_FATAL_FAILURE(makePriceList(QStringLiteral("Основной")));
  const QString desc = description();
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    cubeMarch();
    reports::TRepCubM m;
    m.SpecName = QStringLiteral("Основной");
    ASSERT_TRUE(m.Work());
    const QJsonObject want =
        single("cubm", desc, {{"list", "Основной"}, {"b", QJsonArray{2024, 3, 1}}, {"e", QJsonArray{2024, 4, 1}}})
            .object();
    const QJsonArray dates = want["dates"].toArray(), rows = want["rows"].toArray();
    const reports::RepGrid& g = m.StGrid;
    ASSERT_EQ(g.cols, dates.size() + 2);
    ASSERT_EQ(g.rows, rows.size() + 2);
    for (int c = 0; c < dates.size(); ++c) EXPECT_EQ(g.cell(c + 2, 0), dates[c].toString());
    for (int r = 0; r < rows.size(); ++r) {
      const QJsonArray w = rows[r].toArray();
      EXPECT_EQ(m.RowObj[size_t(r + 2)], w[0].toInt());
      for (int c = 0; c < dates.size(); ++c)
        EXPECT_EQ(g.cell(c + 2, r + 2).trimmed(), w[c + 1].toString()) << "row " << r << ", day " << c;
    }
    // By hand: the tea's 5 of the 14th and 3 + 2 of the 15th, the
    // coffee's 2 + 3 of the 15th.
    EXPECT_EQ(compactJson(dates), compactJson(QJsonArray{"14.03.24", "15.03.24"}));
    for (const QJsonValue& v : rows) {
      const QJsonArray w = v.toArray();
      EXPECT_EQ(compactJson(w),
                compactJson(w[0].toInt() == 1001 ? QJsonArray{1001, "5", "5"} : QJsonArray{1002, "", "5"}));
    }
  }
}

// The assortment matrix of a buyer group asks a buyer's group once a run:
// a hundred invoices more of the one-time buyer take no look-up more.
TEST_F(ProgramFolderDashboards, TheAssortmentMatrixAsksABuyersGroupOnceARun) {
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  ASSERT_NO_FATAL_FAILURE(makePriceList(QStringLiteral("Основной")));
  appendInvoicesOfNoLines(1, 500, 1001);
  const int32_t g = buyerGroup;
  struct Case {
    const char* report;
    std::function<QStringList()> run;
  };
  const Case cases[] = {{"assortment matrix of a buyer group", [g] {
                           cubeMarch();
                           reports::ParamRec().k = g;
                           reports::TRepCubM m;
                           m.SpecName = QStringLiteral("Основной");
                           EXPECT_TRUE(m.Work());
                           reports::ParamRec().k = -1;
                           return m.StGrid.texts;
                         }}};
  expectAskedOnceARun(cases, [] { appendInvoicesOfNoLines(100, 1000, 1001); });
}

QStringList jsonTexts(const QJsonValue& row) { return QVariant(row.toArray().toVariantList()).toStringList(); }

// The sales control panel of the 15th by goods cluster and its price-change
// recommendations: the four weeks to it against the four weeks before, with
// February's receipt of 300 teas and sale of 100, and 105 sold on the 1st
// of March, 15 % more teas in the last four weeks; the purchases of the
// last four weeks at the last price received before them; the grid and the
// cluster's page against the reference.
TEST_F(ProgramFolderDashboards, TheClusterPanelsCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(clusterFirstGoodsGroup(QStringLiteral("Чайное")));
  onDate(QDate(2024, 2, 10));
  ASSERT_NO_FATAL_FAILURE(receiveOn(1001, 0, QStringLiteral("300"), QStringLiteral("50")));
  onDate(QDate(2024, 2, 12));
  ASSERT_NO_FATAL_FAILURE(sellBatches(1001, {{1001, 50, QStringLiteral("100")}}));
  onDate(QDate(2024, 3, 1));
  ASSERT_NO_FATAL_FAILURE(sellBatches(1001, {{1001, 50, QStringLiteral("105")}}));
  day(15);
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  const QString desc = description();
  for (int panel : {3, 4}) {
    SCOPED_TRACE(panel);
    std::unique_ptr<reports::TDashPanel> p;
    if (panel == 3)
      p = std::make_unique<reports::TDashBoard3>();
    else
      p = std::make_unique<reports::TDashBoard4>();
    p->D = QDate(2024, 3, 15);
    p->Calc();
    const QJsonObject want = single(panel == 3 ? "dash3" : "dash4", desc, {{"d", QJsonArray{15, 3, 2024}}}).object();
    const QJsonArray grid = want["grid"].toArray();
    ASSERT_EQ(p->Grid.rows, grid.size());
    for (int r = 0; r < grid.size(); ++r)
      EXPECT_EQ(texts(p->Grid, r).join('|').toStdString(), jsonTexts(grid[r]).join('|').toStdString()) << "row " << r;
    QStringList files;
    for (const QJsonValue& n : want["clusters"].toArray()) files << reports::TDashPanel::PagePath(n.toString().toInt());
    EXPECT_EQ(p->ListFiles, files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files)
      EXPECT_EQ(readFile(f).toStdString(),
                want["pages"].toObject()[reports::TDashPanel::PageCluster(f)].toString().toLatin1().toStdString());
    ASSERT_GE(p->Grid.rows, 3);
    EXPECT_TRUE(p->Grid.cell(0, 1).contains(QStringLiteral("Чайное"))) << p->Grid.cell(0, 1).toStdString();
    if (panel == 3) {
      // By hand, the cluster's sales title: 100 teas for 10000 in the weeks
      // before, 115 teas and 5 coffees for 12500 in the last four.
      EXPECT_EQ(gridNumber(p->Grid.cell(1, 1)), 10000);
      EXPECT_EQ(gridNumber(p->Grid.cell(2, 1)), 12500);
    } else {
      // By hand, the tea recommended: 100 then 115 sold, 15 % more.
      EXPECT_TRUE(p->Grid.cell(0, 2).startsWith(QStringLiteral("Чай"))) << p->Grid.cell(0, 2).toStdString();
      EXPECT_EQ(gridNumber(p->Grid.cell(1, 2)), 100);
      EXPECT_EQ(gridNumber(p->Grid.cell(2, 2)), 115);
      EXPECT_EQ(gridNumber(p->Grid.cell(4, 2)), 15);
    }
  }
}

// The personal discount offers of the 15th: the directory's buyer bought
// for 6000 in the two weeks before and for 800 in the last two; the
// one-time buyer bought nothing before.
TEST_F(ProgramFolderDashboards, TheDiscountOffersCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(enterBuyer());
  onDate(QDate(2024, 2, 20));
  ASSERT_NO_FATAL_FAILURE(sellBatches(buyer, {{1002, 0, QStringLiteral("15"), QStringLiteral("400")}}));
  day(15);
  ASSERT_NO_FATAL_FAILURE(receiveOn(1001, 0, QStringLiteral("10"), QStringLiteral("60")));
  ASSERT_NO_FATAL_FAILURE(sellBatches(buyer, {{1001, 60, QStringLiteral("2")}, {1002, 0, QStringLiteral("3")}}));
  const QString desc = description();
  reports::TDashBoard5 p;
  p.D = QDate(2024, 3, 15);
  p.CalcDiscounts();
  const QJsonArray grid = single("dash5", desc, {{"d", QJsonArray{15, 3, 2024}}}).object()["grid"].toArray();
  ASSERT_EQ(p.Grid.rows, grid.size());
  for (int r = 0; r < grid.size(); ++r)
    EXPECT_EQ(texts(p.Grid, r).join('|').toStdString(), jsonTexts(grid[r]).join('|').toStdString()) << "row " << r;
  // By hand: the one buyer, 6000 then 2 x 100 + 3 x 200, with its phone.
  ASSERT_EQ(p.SelList.size(), 1u);
  EXPECT_EQ(p.SelList[0].CodeT, buyer);
  ASSERT_GE(grid.size(), 2);
  const QStringList row = jsonTexts(grid[1]);
  EXPECT_EQ(row[0].toStdString(), "ООО Ромашка [1003]");
  EXPECT_EQ(gridNumber(row[1]), 6000);
  EXPECT_EQ(gridNumber(row[2]), 800);
  EXPECT_EQ(row[8].toStdString(), "89001234567");
}

}  // namespace
}  // namespace lmw::test
