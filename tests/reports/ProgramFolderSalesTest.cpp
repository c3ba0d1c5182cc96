// The sales analyses not run elsewhere on a data folder the program made
// itself: the purchase structure, the sales and purchase dynamics, the
// structures by goods groups and by suppliers, the stock and sales
// structures by supplier and by group (of today, and of a past day through
// the temporary stock), the sales and purchase selections and the retail
// sales and stock, against the sales references over the folder read back
// (fixture/folder.py) and figures worked by hand; the structures of today
// by group and the selections also on the folder moved into a new database.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <memory>

#include "base/dates/DateTime.h"
#include "common/CodeSets.h"
#include "reports/ProgramFolder.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/dynamics/DinamSale.h"
#include "reports/sales/hits/HitSale.h"
#include "reports/sales/hits/HitSaleGr.h"
#include "reports/sales/hits/HitSalePst.h"
#include "reports/sales/selections/SelectSale.h"
#include "reports/sales/structures/RepOstSt.h"
#include "reports/sales/structures/RepSORT.h"
#include "store/FileTable.h"

namespace lmw::test {
namespace {

using ProgramFolderSales = ProgramFolder;

double folderR4(double v) { return std::round(v * 10000) / 10000 + 0.0; }
double folderR2(double v) { return std::round(v * 100) / 100 + 0.0; }

// The purchase structure of the two receipts: yesterday's 20 of each at no
// purchase price, today's 10 teas at 60 and 5 coffees at 150.
TEST_F(ProgramFolderSales, ThePurchaseStructureCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    reports::SetRepAccount(march(), 0, Set100{});
    reports::THitSalePr s;
    s.Work();
    const QJsonArray want = reference("sales.py", {desc},
                                      {{"report", "hit_pr"},
                                       {"begin", QJsonArray{1, 3, 24}},
                                       {"end", QJsonArray{16, 3, 24}},
                                       {"sh", 0},
                                       {"sql", sql},
                                       {"not_nds", false}})
                                .array();
    EXPECT_EQ(compactJson(structureRows(s.StGrid, false)), compactJson(want)) << s.Text.join('\n').toStdString();
    // By hand: the tea's 30 bought for 600, the coffee's 25 for 750.
    ASSERT_EQ(want.size(), 2) << compactJson(want);
    for (const QJsonValue& v : want) {
      const QJsonArray r = v.toArray();
      EXPECT_EQ(r[2].toDouble(), r[0].toInt() == 1001 ? 30 : 25);
      EXPECT_EQ(r[3].toDouble(), r[0].toInt() == 1001 ? 600 : 750);
    }
  }
}

// The sales and purchase dynamics by day and by week of March.
TEST_F(ProgramFolderSales, TheDynamicsCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  for (bool sql : {false, true})
    for (bool pk : {false, true})
      for (int interval : {0, 1}) {
        SCOPED_TRACE(testing::Message() << (pk ? "purchases" : "sales") << ", interval " << interval
                                        << (sql ? ", SQL" : ""));
        if (sql && !dm) {
          ASSERT_NO_FATAL_FAILURE(toDatabase());
        }
        reports::SetRepAccount(march(), 0, Set100{});
        std::unique_ptr<reports::TDinamSale> s =
            pk ? std::make_unique<reports::TDinamPk>() : std::make_unique<reports::TDinamSale>();
        s->C.CBoxInt = interval;
        s->Work();
        const QJsonObject want = reference("sales.py", {desc},
                                           {{"report", pk ? "dinam_pk" : "dinam"},
                                            {"begin", QJsonArray{1, 3, 24}},
                                            {"end", QJsonArray{16, 3, 24}},
                                            {"sh", 0},
                                            {"sql", sql},
                                            {"interval", interval}})
                                     .object();
        const QJsonArray b = want["buckets"].toArray();
        ASSERT_EQ(s->StGrid.rows, b.size() + 1) << s->Text.join('\n').toStdString();
        double third = 0;
        for (int i = 0; i < b.size(); ++i) {
          const QJsonArray w = b[i].toArray();
          const double z = gridNumber(s->StGrid.cell(2, i + 1)), t = gridNumber(s->StGrid.cell(3, i + 1));
          EXPECT_NEAR(z, w[2].toDouble(), 0.005) << i;
          EXPECT_NEAR(t, pk ? w[3].toDouble() - w[2].toDouble() : w[3].toDouble(), 0.005) << i;
          third += w[3].toDouble();
        }
        // By hand: sold 500 + 700; bought at sale prices 20 x 100 + 20 x 200
        // and 10 x 100 + 5 x 200.
        EXPECT_NEAR(third, pk ? 8000 : 1200, 0.005);
      }
}

// The sales structure by goods groups and the purchases by goods groups:
// both cards in the group a new card gets.
TEST_F(ProgramFolderSales, TheGroupStructureCountsTheFirstCard) {
  const QString desc = description();
  for (bool sql : {false, true})
    for (bool receipts : {false, true}) {
      SCOPED_TRACE(testing::Message() << (receipts ? "receipts" : "sales") << (sql ? ", SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      reports::SetRepAccount(march(), 0, Set100{});
      std::unique_ptr<reports::THitSaleGr> run =
          receipts ? std::make_unique<reports::THitPrGr>() : std::make_unique<reports::THitSaleGr>();
      run->C.CBoxNDS = true;
      run->Work();
      const reports::RepGrid& g = run->StGrid;
      QJsonArray got;
      for (int r = 1; r < g.rows; ++r)
        got.append(QJsonArray{g.cell(1, r).toInt(), gridNumber(g.cell(3, r)), gridNumber(g.cell(4, r)),
                              gridNumber(g.cell(5, r)), gridNumber(g.cell(7, r)), gridNumber(g.cell(8, r)),
                              gridNumber(g.cell(9, r))});
      const QJsonArray want = reference("sales.py", {desc},
                                        {{"report", "hit_tg"},
                                         {"begin", QJsonArray{1, 3, 24}},
                                         {"end", QJsonArray{16, 3, 24}},
                                         {"sh", 0},
                                         {"sql", sql},
                                         {"not_zero_cen", false},
                                         {"receipts", receipts}})
                                  .array();
      EXPECT_EQ(compactJson(got), compactJson(want)) << run->Text.join('\n').toStdString();
      // By hand: one group; sold 1200, received 40 at sale prices 6000.
      ASSERT_EQ(want.size(), 1) << compactJson(want);
      EXPECT_EQ(want[0].toArray()[2].toDouble(), receipts ? 6000 : 1200);
    }
}

// The stock and sales structures by supplier and by goods group on every
// account and on each, of today and, through the temporary stock, of the
// day before the 15th, the day after it.
TEST_F(ProgramFolderSales, TheStockStructuresCountTheFirstCard) {
  const QString desc = description();
  struct Case {
    int sh;
    QDate stock;
  };
  // In file mode, then on the folder moved into a new database.
  for (bool sql : {false, true}) {
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    for (bool bySupplier : {false, true})
      for (const Case& c :
           {Case{-1, {}}, Case{0, {}}, Case{1, {}}, Case{-1, QDate(2024, 3, 15)}, Case{0, QDate(2024, 3, 15)}}) {
        // The database keeps today's stock only, and the structure by
        // supplier reads the files alone.
        if (sql && (bySupplier || !c.stock.isNull())) continue;
        SCOPED_TRACE(testing::Message() << (bySupplier ? "by supplier" : "by group") << ", account " << c.sh
                                        << (c.stock.isNull() ? "" : ", the stock before the 15th") << (sql ? ", SQL" : ""));
        std::unique_ptr<reports::TRepSt> s;
        if (bySupplier)
          s = std::make_unique<reports::TRepOstStPst>();
        else
          s = std::make_unique<reports::TRepOstStGr>();
        // A past date's stock is built into the temporary stock: the 15th
        // is one the day after.
        day(c.stock.isNull() ? 15 : 16);
        s->Dat = fromQDate(c.stock.isNull() ? QDate(2024, 3, 15) : c.stock);
        s->DatB = fromQDate(QDate(2024, 3, 1));
        s->DatE = fromQDate(QDate(2024, 3, 16));
        s->h = c.sh;
        QFile::remove(fileTable().tempbaza.path);
        s->SetData();
        std::vector<const reports::TRepOstSt*> rows;
        for (const auto& r : s->StGRep) rows.push_back(r.get());
        std::sort(rows.begin(), rows.end(), [](auto a, auto b) { return a->Kod < b->Kod; });
        QJsonArray got;
        for (const reports::TRepOstSt* r : rows)
          got.append(QJsonArray{r->Kod, folderR4(r->ZSum), folderR4(r->USum), folderR4(r->NSum), folderR4(r->Kol),
                                folderR4(r->Proc), folderR4(r->SaleZSum), folderR4(r->SaleUSum), folderR4(r->SaleNSum),
                                folderR4(r->SaleKol), folderR4(r->SaleProc)});
        QJsonObject cond{{"report", bySupplier ? "ost_pst" : "ost_gr"},
                         {"begin", QJsonArray{1, 3, 24}},
                         {"end", QJsonArray{16, 3, 24}},
                         {"sh", c.sh}};
        if (!c.stock.isNull()) cond["stock_date"] = QJsonArray{c.stock.day(), c.stock.month(), c.stock.year() % 100};
        const QJsonArray want = reference("sales.py", {desc}, cond).array();
        EXPECT_EQ(compactJson(got), compactJson(want));
        // By hand: today the tea's 8 and the coffee's 18 at the main
        // warehouse, the tea's 4 at the second account, at 100 and 200.
        ASSERT_FALSE(want.isEmpty());
        const QJsonArray total = want[0].toArray();  // the total's key -1 sorts first
        EXPECT_EQ(total[0].toInt(), -1);
        // Before the 15th: the 20 of each received less the 5 teas sold.
        EXPECT_EQ(total[4].toDouble(), !c.stock.isNull() ? 35 : c.sh == -1 ? 30 : c.sh == 0 ? 26 : 4);
        if (!c.stock.isNull()) {
          EXPECT_TRUE(QFile::exists(fileTable().tempbaza.path));
        }
        EXPECT_EQ(total[9].toDouble(), c.sh == 1 ? 0 : 10);  // sold: 8 teas and 2 coffees
      }
  }
}

// The sales and purchase selections, line by line and merged by client and
// goods: the first card's lines of both days.
TEST_F(ProgramFolderSales, TheSelectionsListTheFirstCardsLines) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  struct Case {
    const char* what;
    bool pk;
    std::function<void(reports::TSelectSale::Cond&)> set;
    QJsonObject cond;
    bool merged = false;
  };
  const Case cases[] = {
      {"plain", false, [](reports::TSelectSale::Cond&) {}, {}},
      {"by clients", false, [](reports::TSelectSale::Cond& c) { c.CBoxSortKl = true; }, {{"sort_kl", true}}},
      {"grouped by clients", false, [](reports::TSelectSale::Cond& c) { c.CBoxGroupKl = true; }, {{"group", 1}}},
      {"clients and goods",
       false,
       [](reports::TSelectSale::Cond& c) { c.CBoxGroupKl = c.CBoxGroupT = true; },
       {{"group", 1}, {"goods", true}},
       true},
      {"purchases", true, [](reports::TSelectSale::Cond&) {}, {{"pk", true}}},
  };
  // In file mode, then on the folder moved into a new database.
  for (bool sql : {false, true}) {
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (sql ? ", SQL" : ""));
      TParamRec& p = march();
      reports::SetRepAccount(p, 0, Set100{});
      p.k = -1;
      p.k_set.clear();
      std::unique_ptr<reports::TSelectSale> s =
          c.pk ? std::make_unique<reports::TSelectPk>() : std::make_unique<reports::TSelectSale>();
      c.set(s->C);
      s->Work();
      QJsonArray got;
      for (const auto& r : s->StGRep) {
        if (c.merged)
          got.append(QJsonArray{r.Kod, int(r.RecT.nn()), folderR2(r.IKol), folderR2(r.ISum), folderR2(r.IMip2),
                                folderR2(r.IMip)});
        else
          got.append(QJsonArray{r.N, r.Kod, int(r.RecT.nn()), r.RecT.kol(), c.pk ? r.RecT.cz() : r.RecT.czg()});
      }
      QJsonObject cond = c.cond;
      cond["begin"] = QJsonArray{1, 3, 24};
      cond["end"] = QJsonArray{16, 3, 24};
      cond["sql"] = sql;
      const QJsonArray want = reference("selsale.py", {desc}, cond).array();
      EXPECT_EQ(compactJson(got), compactJson(want)) << s->Text.join('\n').toStdString();
      // By hand: three sale lines (5 teas, 3 teas, 2 coffees), merged the
      // one-time buyer's 8 teas and 2 coffees; four receipt lines.
      EXPECT_EQ(want.size(), c.pk ? 4 : c.merged ? 2 : 3) << compactJson(want);
    }
  }
}

// The retail sales and stock of each account at accounting and purchase
// prices: the stock of March 1st and 16th and the sales of yesterday and
// today.
TEST_F(ProgramFolderSales, TheRetailSortCountsTheFirstCard) {
  const QString desc = description();
  for (int sh : {0, 1})
    for (int cen : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "account " << sh << (cen ? ", purchase prices" : ""));
      reports::SetRepAccount(march(), sh, Set100{});
      reports::TRepSORTRun r;
      r.MEDataBS = QStringLiteral("14.03.24");
      r.MEDataES = QStringLiteral("16.03.24");
      r.ComBoxCen = cen;
      r.Work();
      QJsonArray got;
      for (const auto& x : r.StGRep)
        got.append(QJsonArray{int(x.NN), x.SaleCen, folderR4(x.OstKolB), folderR4(x.OstKolE), folderR4(x.SaleKol)});
      const QJsonArray want = reference("sort.py", {desc},
                                        {{"begin", QJsonArray{1, 3, 24}},
                                         {"end", QJsonArray{16, 3, 24}},
                                         {"sbegin", QJsonArray{14, 3, 24}},
                                         {"send", QJsonArray{16, 3, 24}},
                                         {"sh", sh},
                                         {"cen", cen}})
                                  .array();
      EXPECT_EQ(compactJson(got), compactJson(want)) << r.Text.join('\n').toStdString();
      // By hand, in name order: at the main warehouse the coffee ends with
      // 18 of which 2 sold, the tea with 8 of which 8 sold; the second
      // account holds the tea's 4.
      QJsonArray hand;
      if (sh == 0) {
        hand = QJsonArray{QJsonArray{1002, cen ? 0 : 200, 0, 18, 2}, QJsonArray{1001, cen ? 0 : 100, 0, 8, 8}};
      } else {
        hand = QJsonArray{QJsonArray{1001, cen ? 0 : 100, 0, 4, 0}};
      }
      EXPECT_EQ(compactJson(want), compactJson(hand));
    }
}

// The sales structure by suppliers of every account, with the goods items
// counted: the receipts' supplier's two cards.
TEST_F(ProgramFolderSales, TheSupplierStructureCountsTheFirstCard) {
  const QString desc = description();
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    reports::SetRepAccount(march(), -1, Set100{});
    reports::THitSalePst s;
    s.CBoxTPosCount = true;
    s.Work();
    const reports::RepGrid& g = s.StGrid;
    QJsonArray got;
    for (int r = 1; r < g.rows; ++r)
      got.append(QJsonArray{g.cell(1, r).toInt(), gridNumber(g.cell(3, r)), gridNumber(g.cell(4, r)),
                            gridNumber(g.cell(6, r)), 0.0, g.cell(7, r).trimmed().toInt()});
    QJsonArray want;
    for (const QJsonValue& v : reference("sales.py", {desc},
                                         {{"report", "hit_pst"},
                                          {"begin", QJsonArray{1, 3, 24}},
                                          {"end", QJsonArray{16, 3, 24}},
                                          {"sh", -1},
                                          {"sql", sql},
                                          {"r31", true}})
                                   .array()) {
      QJsonArray r = v.toArray();
      r[4] = 0.0;  // the grid shows no weight
      want.append(r);
    }
    EXPECT_EQ(compactJson(got), compactJson(want)) << s.Text.join('\n').toStdString();
    // By hand: supplier 1002 sold for 1200, all markup (no purchase
    // price), 10 units of its 2 goods items.
    EXPECT_EQ(compactJson(want), compactJson(QJsonArray{QJsonArray{1002, 1200, 1200, 10, 0, 2}}));
  }
}

}  // namespace
}  // namespace lmw::test
