// The sales by buyer on a data folder the program made itself: the sales
// dynamics by buyers, the sales structure by buyers and the buyers' cubes,
// in both modes, against the buyers' references over the folder read back
// (fixture/folder.py, its clients as a map by fixture/clientmap.py) and
// figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/CodeSets.h"
#include "reports/ProgramFolderClients.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/dynamics/TempSaleKl.h"
#include "reports/sales/hits/HitSaleKl.h"

namespace lmw::test {
namespace {

using ProgramFolderBuyers = ProgramFolderClients;

// The dynamics grid as the reference gives it: labels, then rows [name,
// interval values, total, intervals with sales].
QJsonObject dynamicsGrid(const reports::RepGrid& g) {
  QJsonArray labels, rows;
  for (int c = 3; c < g.cols - 2; ++c) labels.append(g.cell(c, 0));
  for (int r = 1; r < g.rows; ++r) {
    if (g.cell(0, r).isEmpty()) continue;  // the empty grid's one row
    QJsonArray v;
    for (int c = 3; c < g.cols - 2; ++c) v.append(gridNumber(g.cell(c, r)));
    rows.append(QJsonArray{g.cell(1, r), v, gridNumber(g.cell(g.cols - 1, r)), gridNumber(g.cell(g.cols - 2, r))});
  }
  return QJsonObject{{"labels", labels}, {"rows", rows}};
}

// The one-time buyer's sales by day and by week of the main warehouse.
TEST_F(ProgramFolderBuyers, TheDynamicsByBuyersCountTheFirstCard) {
  const QString desc = buyers();
  for (bool sql : {false, true})
    for (int kind : {reports::TTempSaleKl::Day, reports::TTempSaleKl::Week})
      for (int measure : {reports::TTempSaleKl::BySum, reports::TTempSaleKl::ByKol}) {
        SCOPED_TRACE(testing::Message() << (sql ? "SQL" : "files") << ", interval " << kind << ", measure "
                                        << measure);
        if (sql && !dm) {
          ASSERT_NO_FATAL_FAILURE(toDatabase());
        }
        TParamRec& p = reports::ParamRec();
        p.db = 13, p.mb = 3, p.gb = 24;
        p.de = 16, p.me = 3, p.ge = 24;
        reports::SetRepAccount(p, 0, Set100{});
        reports::TTempSaleKl s;
        s.C.CBoxInt = kind;
        s.C.ComBoxSK = measure;
        s.Work();
        const QJsonObject want = reference("sales.py", {desc},
                                           {{"report", "temp_kl"},
                                            {"begin", QJsonArray{13, 3, 24}},
                                            {"end", QJsonArray{16, 3, 24}},
                                            {"sh", 0},
                                            {"sql", sql},
                                            {"kind", kind},
                                            {"measure", measure}})
                                     .object();
        EXPECT_EQ(QJsonDocument(dynamicsGrid(s.StGrid)).toJson(QJsonDocument::Compact).toStdString(),
                  QJsonDocument(want).toJson(QJsonDocument::Compact).toStdString())
            << s.Text.join('\n').toStdString();
        // By hand: the one-time buyer took 5 teas for 500 yesterday, 3 teas
        // and 2 coffees for 700 today; by day nothing on the 13th.
        const QJsonArray rows = want["rows"].toArray();
        ASSERT_EQ(rows.size(), 1) << compactJson(rows);
        const QJsonArray r = rows[0].toArray();
        EXPECT_EQ(r[2].toDouble(), measure == reports::TTempSaleKl::BySum ? 1200 : 10);
        if (kind == reports::TTempSaleKl::Day) {
          EXPECT_EQ(compactJson(r[1].toArray()),
                    measure == reports::TTempSaleKl::BySum ? "[0,500,700]" : "[0,5,5]");
          EXPECT_EQ(r[3].toDouble(), 2);
        }
      }
}

// The sales structure by buyers and by client groups of the main
// warehouse with a buyer of the directory, who takes a coffee today: every
// column shown.
TEST_F(ProgramFolderBuyers, TheStructureByBuyersCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(makeClients());
  ASSERT_NO_FATAL_FAILURE(sell({{1002, QStringLiteral("1")}}, 1003));
  const QString desc = buyers();
  for (bool sql : {false, true})
    for (int grouping : {0, 1}) {
    SCOPED_TRACE(testing::Message() << (sql ? "SQL" : "files") << (grouping ? ", client groups" : ""));
    if (sql && !dm) {
      ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
    }
    TParamRec& p = reports::ParamRec();
    p.db = 14, p.mb = 3, p.gb = 24;
    p.de = 16, p.me = 3, p.ge = 24;
    reports::SetRepAccount(p, 0, Set100{});
    reports::THitSaleKl s;
    s.C.CBoxNac = s.C.CBoxZSum = s.C.CBoxMip2 = s.C.CBoxKol = s.C.CBoxStat = s.C.CBoxStatSum = s.C.CBoxR = true;
    s.C.ComBoxGrup = grouping;
    s.Work();
    const reports::RepGrid& g = s.StGrid;
    QJsonArray got;
    for (int r = 1; r < g.rows; ++r)
      got.append(QJsonArray{g.cell(1, r).toInt(), g.cell(2, r), gridNumber(g.cell(3, r)), gridNumber(g.cell(4, r)),
                            gridNumber(g.cell(6, r)), gridNumber(g.cell(7, r)), gridNumber(g.cell(8, r)),
                            g.cell(9, r).trimmed().toInt(), gridNumber(g.cell(10, r)), g.cell(11, r).trimmed().toInt()});
    const QJsonArray want = reference("sales.py", {desc},
                                      {{"report", "hitkl"},
                                       {"begin", QJsonArray{14, 3, 24}},
                                       {"end", QJsonArray{16, 3, 24}},
                                       {"sh", 0},
                                       {"sql", sql},
                                       {"grouping", grouping}})
                                .array();
    EXPECT_EQ(compactJson(got), compactJson(want)) << s.Text.join('\n').toStdString();
    // By hand: the one-time buyer 1200 in two invoices (8 teas, 2
    // coffees), the new buyer 200 in one; nothing bought at a purchase
    // price, so the sale is all markup; the rating 2 + 2 + 2 + 2 against 1
    // each.
    if (grouping == 0) {
      EXPECT_EQ(compactJson(want), "[[1001,\"Разовый клиент\",1200,1200,0,0,10,2,600,8],"
                                   "[1003,\"ООО Ромашка\",200,200,0,0,1,1,200,4]]");
    } else {
      EXPECT_EQ(compactJson(want), "[[101,\"Разные\",1200,1200,0,0,10,2,600,8],"
                                   "[102,\"Оптовики\",200,200,0,0,1,1,200,4]]");
    }
  }
}

}  // namespace
}  // namespace lmw::test
