// The reports on a data folder the program made itself, as a new firm has
// it: the store's own files, goods numbered from 1001 with the first card
// in stock, a receipt and a sale of yesterday, sales and a transfer to the
// second account of today, each entered through the document editors. The
// references read the folder back apart from the program's code
// (fixture/folder.py) and must find what the reports find.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/SharedBuffers.h"
#include "clients/KlientDir.h"
#include "clients/KlientEdit.h"
#include "common/CodeSets.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "docs/DocsFixture.h"
#include "docs/StoredGoods.h"
#include "docs/transfers/VNkl.h"
#include "reports/FolderClients.h"
#include "reports/ProgramFolder.h"
#include "reports/ReportsFixture.h"
#include "reports/analytics/OLAP.h"
#include "reports/analytics/SaleOrevand.h"
#include "reports/dashboards/DashBoard1.h"
#include "reports/dashboards/DashFixture.h"
#include "reports/sales/hits/HitSale.h"
#include "reports/sales/structures/HitSaleOst.h"
#include "reports/sales/movements/RepMoveT.h"
#include "reports/sales/selections/RepSale001.h"
#include "reports/sales/movements/RepSale01.h"
#include "reports/sales/structures/SaleA.h"
#include "reports/sales/selections/RepGPS.h"
#include "reports/sales/dynamics/RepProfTv.h"
#include "reports/sales/selections/RepSaleNac.h"
#include "reports/dashboards/ui/DashboardWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartKeys.h"
#include "reports/sales/statistics/StatSale.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/settlements/cards/AccountCard.h"
#include "reports/settlements/CardText.h"
#include "reports/settlements/SettlementRows.h"
#include "reports/settlements/debts/DolgKl.h"
#include "reports/settlements/cards/MoveKl.h"
#include "reports/settlements/books/TaxBooks.h"
#include "reports/stock/OstBatch.h"
#include "reports/stock/orders/EasyZ.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "reports/stock/moves/ObVedom.h"
#include "reports/turnover/NewLast.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"
#include "support/SharedState.h"

namespace lmw::test {
namespace {

// The turnover sheet's rows just before it prints.
class TurnoverRows : public reports::TObVedom {
 public:
  QJsonArray rows;
  void Print() override {
    rows = {};
    for (const auto& r : StGRep) {
      QJsonObject o;
      o["nn"] = int(r->nn);
      o["name"] = r->name;
      o["sek"] = int(r->sek);
      const std::pair<const char*, double> f[] = {{"ok", r->ok},   {"ozs", r->ozs}, {"ors", r->ors}, {"pk", r->pk},
                                                  {"pzs", r->pzs}, {"prs", r->prs}, {"rk", r->rk},   {"rzs", r->rzs},
                                                  {"rrs", r->rrs}, {"dk", r->dk},   {"dzs", r->dzs}, {"drs", r->drs}};
      for (auto [k, v] : f) o[k] = std::round(v * 100) / 100 + 0.0;
      rows.append(o);
    }
    TObVedom::Print();
  }
};

TEST_F(ProgramFolder, TheTurnoverSheetCountsTheFirstCard) {
  const QString desc = description();
  for (bool sql : {false, true})
    for (int h : {0, 1, -1}) {
      SCOPED_TRACE(testing::Message() << "account " << h << (sql ? " SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      TParamRec& p = march();
      reports::SetRepAccount(p, h, Set100{});
      TurnoverRows v;
      v.Work();
      const QJsonObject cond{
          {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"h", h}, {"r31", true}, {"sql", sql}};
      const QJsonArray want = reference("reference.py", {QStringLiteral("obved"), desc}, cond).array();
      EXPECT_EQ(QJsonDocument(v.rows).toJson().toStdString(), QJsonDocument(want).toJson().toStdString());
      if (h == 1) {
        // The second account: the 4 teas come in, nothing goes out.
        ASSERT_EQ(want.size(), 1) << QJsonDocument(want).toJson().toStdString();
        EXPECT_EQ(want[0].toObject()["nn"].toInt(), 1001);
        EXPECT_EQ(want[0].toObject()["pk"].toDouble(), 4);
        EXPECT_EQ(want[0].toObject()["rk"].toDouble(), 0);
        continue;
      }
      ASSERT_EQ(want.size(), 2) << QJsonDocument(want).toJson().toStdString();
      // By hand, in name order: coffee 20 in, 2 out; tea 20 in, 8 sold (and
      // at the main warehouse 4 moved out), its sales at its price 100.
      EXPECT_EQ(want[0].toObject()["nn"].toInt(), 1002);
      EXPECT_EQ(want[0].toObject()["rk"].toDouble(), 2);
      EXPECT_EQ(want[1].toObject()["nn"].toInt(), 1001);
      EXPECT_EQ(want[1].toObject()["pk"].toDouble(), 20);
      EXPECT_EQ(want[1].toObject()["rk"].toDouble(), h == 0 ? 12 : 8);  // the transfer leaves the main warehouse
      EXPECT_EQ(want[1].toObject()["rrs"].toDouble(), h == 0 ? 1200 : 800);
    }
}

// The sales structure by goods of the main warehouse: yesterday's and
// today's sales, the first card among them.
TEST_F(ProgramFolder, TheSalesStructureCountsTheFirstCard) {
  const QString desc = description();
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    TParamRec& p = march();
    reports::SetRepAccount(p, 0, Set100{});
    reports::THitSale s;
    s.C.CBoxProc = true;
    s.Work();
    const QJsonObject cond{
        {"report", "hit"}, {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"sh", 0}, {"r31", true},
        {"sql", sql}};
    const QJsonArray want = reference("sales.py", {desc}, cond).array();
    ASSERT_EQ(want.size(), 2) << QJsonDocument(want).toJson().toStdString();
    EXPECT_EQ(compactJson(structureRows(s.StGrid, false)), compactJson(want)) << s.Text.join('\n').toStdString();
    // By hand: tea 8 x 100 = 800 of the 1200 sold.
    bool tea = false;
    for (const QJsonValue& r : want)
      if (r.toArray()[0].toInt() == 1001) {
        tea = true;
        EXPECT_EQ(r.toArray()[2].toDouble(), 8);
        EXPECT_EQ(r.toArray()[4].toDouble(), 800);
      }
    EXPECT_TRUE(tea);
  }
}

// The clients' debts: the one-time buyer owes the three sales at their
// prices, 5 x 100 + 3 x 100 + 2 x 200.
TEST_F(ProgramFolder, TheDebtsCountTheFirstCardsSales) {
  const QString desc = description();
  TParamRec& p = reports::ParamRec();
  p.de = 16, p.me = 3, p.ge = 24;
  p.k = -1;
  reports::TDolgKl d;
  d.CBoxReal = true;
  ASSERT_TRUE(d.Work());
  const QJsonArray got = clientDebtRows(d);
  const QJsonObject cond{{"end", QJsonArray{16, 3, 24}}, {"group", -1}, {"day", 0}, {"day_int", 5}};
  const QJsonArray want = reference("settle.py", {QStringLiteral("debts"), desc}, cond).array();
  EXPECT_EQ(compactJson(got), compactJson(want));
  ASSERT_FALSE(want.isEmpty());
  EXPECT_EQ(want[0].toArray()[0].toInt(), 1001);
  EXPECT_EQ(want[0].toArray()[1].toDouble(), 1200);
}

// The warehouse stock of each account with today's sales and the receipts,
// the first card's batch among them.
TEST_F(ProgramFolder, TheStockListsTheFirstCard) {
  const QString desc = description();
  for (int sh : {0, 1, -1}) {
    SCOPED_TRACE(sh);
    ClearOstSpecBuf();
    struct Rows : reports::TRepOstSpec {
      QJsonArray rows;
      void Print() override {
        for (const auto& r : StGRep)
          rows.append(QJsonObject{{"model", r->b.model()},
                                  {"sek", r->b.sek()},
                                  {"ps", r->b.ps()},
                                  {"dt_pr", r->b.dt_pr()},
                                  {"kl", r->b.kl()},
                                  {"pr", r->KolPr},
                                  {"sale", r->KolSale}});
      }
      void PrintGrid() override {}
    } v;
    v.FormCreate();
    v.Sh = sh;
    v.SelSek = -1;
    v.DatSale = EncodeDateSafe(15, 3, 24);
    v.Work();
    const QJsonObject cond{{"sh", sh}, {"sek", -1}, {"sale", QJsonArray{15, 3, 24}}};
    const QJsonArray want = reference("reference.py", {QStringLiteral("ostspec"), desc}, cond).array();
    EXPECT_EQ(QJsonDocument(v.rows).toJson().toStdString(), QJsonDocument(want).toJson().toStdString());
    // By hand: the tea's stock is 20 - 8 - 4 = 8 at the main warehouse, 4 at
    // the second account, 12 in all; 3 of it sold today (5 yesterday).
    const double tea = sh == 0 ? 8 : sh == 1 ? 4 : 12;
    bool seen = false;
    for (const QJsonValue& r : want)
      if (r["model"].toDouble() == 1001) {
        seen = true;
        EXPECT_EQ(r["kl"].toDouble(), tea);
        if (sh != 1) {
          EXPECT_EQ(r["sale"].toDouble(), 3);
        }
      }
    EXPECT_TRUE(seen);
  }
}

// The one-time buyer's settlement card: the two days' sales as its
// operations, the debt growing to 1200.
TEST_F(ProgramFolder, TheSettlementCardOfTheBuyer) {
  const QString desc = description();
  TParamRec& p = march();
  p.k = 1001;
  reports::TMoveKl c;
  c.Work();
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"kl", 1001}, {"org", 1000}};
  const QJsonObject want = reference("settle.py", {QStringLiteral("card"), desc}, cond).object();
  ASSERT_EQ(want["rows"].toArray().size(), 2) << QJsonDocument(want).toJson().toStdString();
  EXPECT_EQ(want["closing"].toDouble(), -1200);
  expectCardFigures(globals().DirTemp + QStringLiteral("/karta1-FormMoveKl.txt"),
                    cardFiguresOf(want["opening"].toDouble(), want["rows"].toArray(), 3, 4));
}

// The main warehouse's account card: the receipt in, the sales and the
// transfer out, at the documents' accounting values.
TEST_F(ProgramFolder, TheAccountCardOfTheMainWarehouse) {
  const QString desc = description();
  TParamRec& p = march();
  p.h = 0;
  reports::TMoveSh m;
  m.Work();
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"sh", 0}, {"org", 1000}};
  const QJsonObject want = reference("accounts.py", {QStringLiteral("card"), desc}, cond).object();
  ASSERT_FALSE(want["rows"].toArray().isEmpty()) << QJsonDocument(want).toJson().toStdString();
  expectCardFigures(globals().DirTemp + QStringLiteral("/karta2-FormMoveSh.txt"),
                    cardFiguresOf(want["opening"].toDouble(), want["rows"].toArray(), 4, 5));
}

double r2(double v) { return std::round(v * 100) / 100 + 0.0; }

// The sales and stock analysis of every goods item, for each account: the
// first card's sales, its stock and its receipt.
TEST_F(ProgramFolder, TheSalesAndStockAnalysisCountsTheFirstCard) {
  const QString desc = description();
  for (bool sql : {false, true})
    for (int sh : {0, 1, -1}) {
      SCOPED_TRACE(testing::Message() << "account " << sh << (sql ? " SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      reports::SetRepAccount(march(), sh, Set100{});
      reports::TSaleA s;
      s.C.RGVid = 2;
      s.Work();
      std::vector<QJsonArray> rows;
      for (const auto& r : s.StGRep)
        rows.push_back(QJsonArray{int(r->NN), 0, 0, r2(r->RKol), r2(r->RSumZ), r2(r->RSumR), r2(r->PKol), r2(r->OstKol),
                                  r2(r->OSumZ), r2(r->OSumU), r2(r->OstKolBegin), r2(r->OstSumZBegin),
                                  r2(r->OstSumUBegin)});
      std::sort(rows.begin(), rows.end(),
                [](const QJsonArray& a, const QJsonArray& b) { return a[0].toInt() < b[0].toInt(); });
      QJsonArray got;
      for (const QJsonArray& r : rows) got.append(r);
      const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}},
                             {"end", QJsonArray{16, 3, 24}},
                             {"sh", sh},
                             {"kind", 2},
                             {"sql", sql},
                             {"r31", true}};
      const QJsonArray want = reference("salea.py", {desc}, cond).array();
      EXPECT_EQ(compactJson(got), compactJson(want)) << s.Text.join('\n').toStdString();
      // By hand: the tea, the first card, sold 8 of 20 (the sales of every
      // account count); 8 left at the main warehouse, 4 at the second account.
      ASSERT_FALSE(want.isEmpty());
      const QJsonArray tea = want[0].toArray();
      EXPECT_EQ(tea[0].toInt(), 1001);
      EXPECT_EQ(tea[3].toDouble(), 8);
      EXPECT_EQ(tea[7].toDouble(), sh == 0 ? 8 : sh == 1 ? 4 : 12);
    }
}

// Sales and stock by goods party: the first card's party received
// yesterday, its start and end quantities and its sales by price.
TEST_F(ProgramFolder, TheMovementsByPartyCountTheFirstCard) {
  const QString desc = description();
  for (int sh : {0, 1, -1}) {
    SCOPED_TRACE(sh);
    reports::SetRepAccount(march(), sh, Set100{});
    reports::TRepMoveT r;
    r.Work();
    QJsonArray got;
    for (const auto& o : r.StGRep) {
      std::vector<const TRepMTSale*> sales;
      for (const auto& s : r.StGRep2)
        if (s.NN == o.NN && s.ZCen == o.ZCen && s.DatPr == o.DatPr) sales.push_back(&s);
      std::sort(sales.begin(), sales.end(), [](auto a, auto b) { return a->RCen < b->RCen; });
      QJsonArray s;
      for (const TRepMTSale* x : sales) s.append(QJsonArray{x->RCen, x->Kol});
      got.append(QJsonArray{o.Name, o.DatPr, o.NN, o.ZCen, o.KolB, o.KolE, s});
    }
    const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"sh", sh}, {"prov", 0}};
    const QJsonArray want = reference("movet.py", {desc}, cond).array();
    EXPECT_EQ(compactJson(got), compactJson(want)) << r.Text.join('\n').toStdString();
    // By hand: the tea's party, 20 received; 8 sold at 100, and at the main
    // warehouse 4 moved out.
    bool tea = false;
    for (const QJsonValue& v : want)
      if (v.toArray()[2].toDouble() == 1001 && sh != 1) {
        tea = true;
        EXPECT_EQ(v.toArray()[4].toDouble(), 20);
        EXPECT_EQ(v.toArray()[5].toDouble(), sh == 0 ? 8 : 12);
        EXPECT_EQ(compactJson(v.toArray()[6].toArray()), compactJson(QJsonArray{QJsonArray{100, 8}}));
      }
    EXPECT_TRUE(tea || sh == 1);
  }
}

// The sales and stock analysis of goods (sold and unsold, by revenue).
TEST_F(ProgramFolder, TheHitsWithStockCountTheFirstCard) {
  const QString desc = description();
  for (bool sql : {false, true})
    for (int h : {0, 1, -1}) {
      SCOPED_TRACE(testing::Message() << "account " << h << (sql ? " SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      reports::SetRepAccount(march(), h, Set100{});
      reports::THitSaleOst r;
      r.CBoxSale = r.CBoxNotSale = true;
      r.Work();
      QJsonArray got;
      for (const auto& x : r.StGRep)
        got.append(QJsonArray{int(x->nn), r2(x->rk), r2(x->rzs), r2(x->rrs), r2(x->ok), r2(x->ozs), r2(x->ors)});
      const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}},
                             {"end", QJsonArray{16, 3, 24}},
                             {"h", h},
                             {"sql", sql},
                             {"sale", true},
                             {"not_sale", true},
                             {"sort", 0},
                             {"pst", -1}};
      const QJsonArray want = reference("hitso.py", {desc}, cond).array();
      EXPECT_EQ(compactJson(got), compactJson(want));
      // By hand: the outgoing of the turnover sheet is what the analysis
      // takes as sold, so at the main warehouse the tea's 8 sold and 4 moved
      // out make 1200, at every account 800. The second account had no stock
      // at the start and sold nothing: no row.
      if (h == 1) {
        EXPECT_TRUE(want.isEmpty()) << QJsonDocument(want).toJson().toStdString();
        continue;
      }
      ASSERT_EQ(want.size(), 2) << QJsonDocument(want).toJson().toStdString();
      EXPECT_EQ(want[0].toArray()[0].toInt(), 1001);
      EXPECT_EQ(want[0].toArray()[3].toDouble(), h == 0 ? 1200 : 800);
      EXPECT_EQ(want[0].toArray()[4].toDouble(), h == 0 ? 8 : 12);
    }
}

// The sales ledger: the two days' sales with the lines' own VAT rates.
TEST_F(ProgramFolder, TheSalesLedgerCountsTheFirstCardsSales) {
  const QString desc = description();
  march();
  reports::TBookProd c;
  c.Work();
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"sql", false}};
  const QJsonArray want = reference("books.py", {QStringLiteral("prod"), desc}, cond).array();
  QJsonArray got;
  for (const auto& r : c.Rows)
    got.append(QJsonObject{{"n", r.n},
                           {"kod", r.kod},
                           {"date", r.k1},
                           {"paid", r.k3a},
                           {"sums", QJsonArray{r2(r.k4), r2(r.k5a), r2(r.k5b), r2(r.k6a), r2(r.k6b), r2(r.k7)}}});
  QJsonArray wantR;
  for (const QJsonValue& v : want) {
    QJsonObject o = v.toObject();
    QJsonArray s;
    for (const QJsonValue& x : o["sums"].toArray()) s.append(r2(x.toDouble()));
    o["sums"] = s;
    wantR.append(o);
  }
  EXPECT_EQ(compactJson(got), compactJson(wantR));
  // By hand: yesterday's sale of 5 teas (500), today's of 3 teas and 2
  // coffees (700), both to the one-time buyer.
  ASSERT_EQ(want.size(), 2) << QJsonDocument(want).toJson().toStdString();
  EXPECT_EQ(want[0]["kod"].toInt(), 1001);
  EXPECT_EQ(want[0]["sums"][0].toDouble(), 500);
  EXPECT_EQ(want[1]["sums"][0].toDouble(), 700);
}

// The purchase ledger: yesterday's receipt without purchase prices (a zero
// row, kept only when asked) and today's of 10 teas at 60 and 5 coffees at
// 150 with the cards' own VAT.
TEST_F(ProgramFolder, ThePurchaseLedgerCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive({{1001, {QStringLiteral("10"), QStringLiteral("60")}},
                                   {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  for (bool zero : {false, true}) {
    SCOPED_TRACE(zero);
    march();
    reports::TBookPok c;
    c.CBoxZero = zero;
    c.Work();
    const QJsonObject cond{
        {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"sql", false}, {"zero", zero}};
    const QJsonArray want = reference("books.py", {QStringLiteral("pok"), desc}, cond).array();
    QJsonArray got, wantR;
    for (const auto& r : c.Rows)
      got.append(QJsonObject{{"n", r.n},
                             {"kod", r.kod},
                             {"date", r.k4},
                             {"sums", QJsonArray{r2(r.k7), r2(r.k8a), r2(r.k8b), r2(r.k9a), r2(r.k9b), r2(r.k10)}}});
    for (const QJsonValue& v : want) {
      QJsonObject o = v.toObject();
      o.remove(QStringLiteral("paid"));
      QJsonArray s;
      for (const QJsonValue& x : o["sums"].toArray()) s.append(r2(x.toDouble()));
      o["sums"] = s;
      wantR.append(o);
    }
    EXPECT_EQ(compactJson(got), compactJson(wantR));
    // By hand: 10 x 60 + 5 x 150 = 1350 from the supplier 1002, today.
    ASSERT_EQ(want.size(), zero ? 2 : 1) << QJsonDocument(want).toJson().toStdString();
    EXPECT_EQ(want.last()["kod"].toInt(), 1002);
    EXPECT_EQ(want.last()["sums"][0].toDouble(), 1350);
  }
}

// The sales statistics of the main warehouse in both modes: the two days'
// invoices entered at 10:00.
TEST_F(ProgramFolder, TheSalesStatisticsCountTheFirstCardsSales) {
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    march();
    reports::TStatSale s;
    s.sh = 0;
    s.Work();
    // By hand: 500 yesterday, 700 today, both in the hour from 10 and in
    // the band from 500 to 1000, over two working days.
    EXPECT_EQ(s.WDCount, 2);
    EXPECT_EQ(s.AKol[24], 2);
    EXPECT_DOUBLE_EQ(s.ASum[24], 1200);
    EXPECT_EQ(s.AKol[10], 2);
    EXPECT_DOUBLE_EQ(s.ASum[10], 1200);
    EXPECT_EQ(s.AKol500[24], 2);
    EXPECT_EQ(s.AKol0[24] + s.AKol200[24] + s.AKol1000[24] + s.AKol2000[24], 0);
    // The hour's line: one invoice a day, 600 a day, 600 an invoice, one a
    // day in the band from 500.
    const auto rj = [](const char* t) { return QString::fromLatin1(t).rightJustified(12); };
    const QString none = rj("- ");
    const QStringList printed =
        cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + s.PrintFN)).split(QStringLiteral("\r\n"));
    const QString hour = QStringLiteral("10.00 - 11.00") + rj("1.0") + rj("600.00") + rj("600.00") + none + none + rj("1.0") + none + none;
    EXPECT_TRUE(printed.contains(hour)) << printed.join('\n').toStdString();
  }
}

// The analyses of the analytic menu with a receipt of today at purchase
// prices (10 teas at 60, 5 coffees at 150): the profitability month of the
// main warehouse as its files hold it, the turnovers by manager, client and
// goods, and the new arrivals, last sales and goods without movement of
// yesterday.
TEST_F(ProgramFolder, TheAnalysesCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive({{1001, {QStringLiteral("10"), QStringLiteral("60")}},
                                   {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  {
    SCOPED_TRACE("profitability");
    reports::TRepOLAPRun r;
    r.Month = 3;
    r.EdYear = QStringLiteral("2024");
    r.Accounts = {0};
    ASSERT_TRUE(r.Work());
    const QJsonObject cond{{"month", 3}, {"year", 2024}, {"accounts", QJsonArray{0}}};
    EXPECT_EQ(QString::fromUtf8(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("olap"), desc,
                                            QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact)),
                                            reports::OlapFolder()}))
                  .trimmed()
                  .toStdString(),
              "ok");
    // By hand: the tea is in stock from the 14th to the 31st (18 of 31
    // days), valued only by today's 10 at 60 from the 15th: 17 x 600 / 18.
    const QJsonArray recs = reference("reference.py", {QStringLiteral("olap"), desc}, cond)["records"].toArray();
    ASSERT_EQ(recs.size(), 2) << QJsonDocument(recs).toJson().toStdString();
    const QJsonObject tea = recs[0]["NN"].toDouble() == 1001 ? recs[0].toObject() : recs[1].toObject();
    EXPECT_EQ(tea["NN"].toDouble(), 1001);
    EXPECT_NEAR(tea["ProcTrust"].toDouble(), 1800.0 / 31, 1e-9);
    EXPECT_NEAR(tea["SumOst"].toDouble(), 17 * 600.0 / 18, 1e-9);
  }
  {
    SCOPED_TRACE("turnovers by manager");
    TParamRec& p = march();
    p.h = -1, p.h_set.fill(0), p.k = -1, p.k_set.clear();
    reports::TRepSaleOrevand r;
    r.Work();
    const QJsonObject cond{
        {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"managers", QJsonObject{}}, {"mcode", 1000}};
    // The goods lines: the name, returned packages, quantity and sum, sold
    // packages, quantity and sum.
    QJsonArray want;
    for (const QJsonValue& v : reference("reference.py", {QStringLiteral("orevand"), desc}, cond).array()) {
      const QJsonArray x = v.toArray();
      const double mip = x[4].toDouble();
      want.append(QJsonArray{x[3], r2(x[7].toDouble() / mip), x[7], r2(x[8].toDouble()), r2(x[5].toDouble() / mip), x[5],
                             r2(x[6].toDouble())});
    }
    QJsonArray got;
    for (const QString& l : r.MemoPrint) {
      if (l.size() != 59 + 6 * 12 || !l.startsWith(QStringLiteral("        ")) || l.left(58).trimmed().isEmpty()) continue;
      QJsonArray row{l.left(58).trimmed()};
      bool figures = true;
      for (int c = 0; c < 6 && figures; ++c) row.append(l.mid(59 + 12 * c, 12).trimmed().toDouble(&figures));
      if (figures) got.append(row);
    }
    EXPECT_EQ(compactJson(got), compactJson(want)) << r.MemoPrint.join('\n').toStdString();
    // By hand, in the order of the goods codes: the one-time buyer, without
    // a manager, took 8 teas for 800 and 2 coffees for 400.
    EXPECT_EQ(compactJson(want), compactJson(QJsonArray{QJsonArray{QStringLiteral("Чай"), 0, 0, 0, 8, 8, 800},
                                                        QJsonArray{QStringLiteral("Кофе"), 0, 0, 0, 2, 2, 400}}));
  }
  for (int kind = 0; kind <= 2; ++kind) {
    SCOPED_TRACE(testing::Message() << "new and last, kind " << kind);
    TParamRec& p = reports::ParamRec();
    p.db = 14, p.mb = 3, p.gb = 24, p.de = 15, p.me = 3, p.ge = 24;
    reports::SetRepAccount(p, -1, Set100{});
    reports::TRepNewLast r;
    r.ComBoxType = kind;
    r.Work();
    QJsonArray got;
    for (const QString& l : r.MemoPrint) {
      if (l.size() < 90 || l.startsWith(QLatin1Char('+')) || l.startsWith(QStringLiteral("Сек."))) continue;
      const auto num = [](const QString& t) { return t.trimmed() == QStringLiteral("-") ? 0.0 : t.trimmed().toDouble(); };
      got.append(QJsonArray{l.left(3).trimmed().toInt(), l.mid(4, 6).trimmed().toInt(), num(l.mid(71, 10)),
                            num(l.mid(81, 10))});
    }
    const QJsonObject cond{{"begin", QJsonArray{14, 3, 24}}, {"end", QJsonArray{15, 3, 24}}, {"kind", kind}};
    const QJsonArray want = reference("reference.py", {QStringLiteral("newlast"), desc}, cond).array();
    EXPECT_EQ(compactJson(got), compactJson(want)) << r.MemoPrint.join('\n').toStdString();
    // By hand, in section 1 (a new card's) by name: yesterday both cards
    // arrived (the tea 20 less 5 sold), none sold out, none stood still.
    if (kind == 0)
      EXPECT_EQ(compactJson(want), compactJson(QJsonArray{QJsonArray{1, 1002, 0, 20}, QJsonArray{1, 1001, 0, 15}}));
    else
      EXPECT_TRUE(want.isEmpty()) << QJsonDocument(want).toJson().toStdString();
  }
}

// The showcase loaded from the folder by its start key today: the goods of
// the folder and their day rows of the last ten days before today, against
// the fixture's reading of the folder (dash.py vitr).
TEST_F(ProgramFolder, TheShowcaseHoldsTheFirstCard) {
  const QString desc = description();
  DashShowcase vitr;
  reports::registerDashboardWindows(shell::windowRegistry());
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("DASHBOARDVITR")}), &owner);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString()
                               << readFile(globals().DirCommon + QStringLiteral("/infolog.txt")).toStdString();
  const QJsonObject want =
      reference("dash.py", {QStringLiteral("vitr"), desc}, {{"datb", QJsonArray{5, 3, 2024}}, {"date", QJsonArray{15, 3, 2024}}})
          .object();
  QStringList tov;
  for (const QJsonValue& r : want["tov"].toArray()) {
    QStringList v;
    for (const QJsonValue& x : r.toArray()) v << (x.isDouble() ? QString::number(x.toInt()) : x.toString());
    tov << v.join('|');
  }
  EXPECT_EQ(vitr.rows(QStringLiteral("SELECT CODE, CODE_GR, CODE_CL, NAME, NAME_GR, NAME_CL FROM VITR_TOV ORDER BY CODE"))
                .join('\n')
                .toStdString(),
            tov.join('\n').toStdString());
  const auto num = [](double x) {
    QString t = QString::number(x, 'f', 6);
    while (t.endsWith('0')) t.chop(1);
    if (t.endsWith('.')) t.chop(1);
    return t;
  };
  QStringList main;
  for (const QJsonValue& r : want["main"].toArray()) {
    const QJsonArray a = r.toArray();
    QStringList v{QString::number(a[0].toInt()),
                  QDate::fromString(a[1].toString(), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"))};
    for (int i = 2; i < a.size(); ++i) v << num(a[i].toDouble());
    v.insert(4, QStringLiteral("0"));  // no sale-price value of the stock
    v.insert(8, QStringLiteral("0"));  // no receipt price
    main << v.join('|');
  }
  EXPECT_EQ(vitr.rows(QStringLiteral("SELECT CODE, DAT, OST_KOL, OST_SUM_Z, OST_SUM_R, PR_KOL, PR_SUM_Z, PR_SUM_R, "
                                     "PR_CEN_Z, SALE_KOL, SALE_SUM_Z, SALE_SUM_R FROM VITR_MAIN ORDER BY CODE, DAT"))
                .join('\n')
                .toStdString(),
            main.join('\n').toStdString());
  // By hand: the tea's row of the 14th took in 20 and sold 5 for 500; on
  // the 15th it holds 15.
  EXPECT_TRUE(main.contains(QStringLiteral("1001|14.03.2024|0|0|0|20|0|2000|0|5|0|500"))) << main.join('\n').toStdString();
  EXPECT_TRUE(main.contains(QStringLiteral("1001|15.03.2024|15|0|0|0|0|0|0|0|0|0"))) << main.join('\n').toStdString();
}

// The sales control panel of today and of yesterday: the day's and the
// month's sales and margins by cluster, the first card's among them.
TEST_F(ProgramFolder, TheSalesPanelCountsTheFirstCardsSales) {
  const QString desc = description();
  reports::TDashBoard1 r;
  for (int d : {14, 15}) {
    SCOPED_TRACE(d);
    r.D = QDate(2024, 3, d);
    r.O.FlagBonus = false;
    r.RunRep();
    const QJsonObject cond{{"d", QJsonArray{d, 3, 2024}}, {"bonus", false}, {"k", 8}};
    const QJsonObject want = reference("dash.py", {QStringLiteral("panel"), desc}, cond).object();
    expectRows(gridRows(r.Grid), gridRows(want["grid"].toArray()));
    EXPECT_EQ(readFile(reports::TDashBoard1::SourcePath()).toStdString(),
              want["source"].toString().toLatin1().toStdString());
    // By hand: the tea's sales from the month's start, 500 yesterday, 800
    // with today's; its purchase price is none.
    const QString tea = QStringLiteral(";1001;") + QString::fromLatin1("\xd7\xe0\xe9") +  // "Чай" in 1251
                        (d == 14 ? QStringLiteral(";0;500;500;") : QStringLiteral(";0;800;800;"));
    EXPECT_TRUE(want["source"].toString().contains(tea)) << want["source"].toString().toStdString();
  }
}

// The sales report (1) by buyer and goods, then by invoice: yesterday's and
// today's sales of the main warehouse, the first card's among them.
TEST_F(ProgramFolder, TheSalesReportCountsTheFirstCard) {
  const QString desc = description();
  // By invoice number or not in file mode, then by number on the folder
  // moved into a new database.
  for (auto [docn, sql] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}}) {
    SCOPED_TRACE(testing::Message() << docn << (sql ? ", SQL" : ""));
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    reports::SetRepAccount(march(), -1, Set100{});
    reports::TRepSale001Run r;
    r.CBoxDocN = docn;
    r.Work();
    QJsonArray got;
    for (const auto& x : r.StGRep)
      got.append(
          QJsonArray{x.CodeKl, x.DocNom, int(x.NN), r2(x.Kol), r2(x.SumZC), r2(x.SumUC), r2(x.SumRC), r2(x.Mip)});
    const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}},
                           {"end", QJsonArray{16, 3, 24}},
                           {"sh", -1},
                           {"groups", QJsonArray{}},
                           {"pst", -1},
                           {"docn", docn},
                           {"sort", 0}};
    const QJsonArray want = reference("sale001.py", {desc}, cond).array();
    EXPECT_EQ(compactJson(got), compactJson(want));
    // By hand: the one-time buyer took 8 teas at 100 in two invoices.
    double teas = 0, sum = 0;
    for (const QJsonValue& v : want)
      if (v.toArray()[2].toInt() == 1001) teas += v.toArray()[3].toDouble(), sum += v.toArray()[6].toDouble();
    EXPECT_EQ(teas, 8);
    EXPECT_EQ(sum, 800);
    EXPECT_EQ(want.size(), docn ? 3 : 2) << QJsonDocument(want).toJson().toStdString();
  }
}

// Transfers, sales and stock by accounting account: the tea moved to the
// second account and sold at the main warehouse.
TEST_F(ProgramFolder, TheSalesByAccountCountTheFirstCard) {
  const QString desc = description();
  march();
  reports::TRepSale01Run r;
  r.Work();
  QJsonArray got;
  for (const auto& x : r.StGRep) {
    QJsonArray cells;
    for (int a = 0; a <= reports::TRepSale01Run::kLastAccount; ++a)
      if (x.KolRv[a] != 0 || x.KolPr[a] != 0 || x.KolOst[a] != 0)
        cells.append(QJsonArray{a, x.KolRv[a] + 0.0, x.KolPr[a] + 0.0, x.KolOst[a] + 0.0});
    got.append(QJsonArray{x.b.name(), cells});
  }
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}};
  const QJsonArray want = reference("sale01.py", {desc}, cond).array();
  EXPECT_EQ(compactJson(got), compactJson(want));
  // By hand, in name order (coffee, tea): the tea sold 8 and kept 8 at the
  // main warehouse, 4 moved to the second account and kept there.
  ASSERT_EQ(want.size(), 2) << QJsonDocument(want).toJson().toStdString();
  EXPECT_EQ(compactJson(want[1].toArray()[1].toArray()),
            compactJson(QJsonArray{QJsonArray{0, 0, 8, 8}, QJsonArray{1, 4, 0, 4}}));
}

// A buyer entered through the client directory, a group of its own made
// first, who takes 3 coffees today: the clients' debts and its settlement
// card beside the one-time buyer's.
TEST_F(ProgramFolder, TheDebtsOfAClientOfTheDirectory) {
  FolderGroup fg;
  ASSERT_NO_FATAL_FAILURE(enterClientGroup(fg, QStringLiteral("Оптовики"), QStringLiteral("ООО Ромашка")));
  const Pk &g = fg.group, &c = fg.buyer;
  ASSERT_NO_FATAL_FAILURE(sell({{1002, QStringLiteral("3")}}, c.kod()));
  const QString desc = description();
  TParamRec& p = march();
  p.k = -1;
  reports::TDolgKl d;
  d.CBoxReal = true;
  ASSERT_TRUE(d.Work());
  const QJsonArray got = clientDebtRows(d);
  const QJsonObject cond{{"end", QJsonArray{16, 3, 24}}, {"group", -1}, {"day", 0}, {"day_int", 5}};
  const QJsonArray want = reference("settle.py", {QStringLiteral("debts"), desc}, cond).array();
  EXPECT_EQ(compactJson(got), compactJson(want));
  // By hand: 3 x 200 owed by the new client.
  bool seen = false;
  for (const QJsonValue& v : want)
    if (v.toArray()[0].toInt() == c.kod()) {
      seen = true;
      EXPECT_EQ(v.toArray()[1].toDouble(), 600);
    }
  EXPECT_TRUE(seen) << QJsonDocument(want).toJson().toStdString();
  // Its group's debts only.
  reports::TDolgKl dg;
  dg.CBoxReal = true;
  p.k = g.kod();
  ASSERT_TRUE(dg.Work());
  const QJsonArray gotG = clientDebtRows(dg);
  QJsonObject condG = cond;
  condG["group"] = g.kod();
  const QJsonArray wantG = reference("settle.py", {QStringLiteral("debts"), desc}, condG).array();
  EXPECT_EQ(compactJson(gotG), compactJson(wantG));
  ASSERT_EQ(wantG.size(), 1) << QJsonDocument(wantG).toJson().toStdString();  // the supplier owes nothing
  // The client's settlement card: the one sale, the debt 600.
  p.k = c.kod();
  reports::TMoveKl k;
  k.Work();
  const QJsonObject condC{
      {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"kl", c.kod()}, {"org", 1000}};
  const QJsonObject card = reference("settle.py", {QStringLiteral("card"), desc}, condC).object();
  ASSERT_EQ(card["rows"].toArray().size(), 1) << QJsonDocument(card).toJson().toStdString();
  EXPECT_EQ(card["closing"].toDouble(), -600);
  expectCardFigures(globals().DirTemp + QStringLiteral("/karta1-FormMoveKl.txt"),
                    cardFiguresOf(card["opening"].toDouble(), card["rows"].toArray(), 3, 4));
}

// The goods dynamics of the weeks from 01.03.24 with the stock and the
// goods without sales: the goods base's head record is no goods item, the
// first card's stock and sales are counted.
TEST_F(ProgramFolder, TheGoodsDynamicsCountTheFirstCard) {
  const QString desc = description();
  // In file mode, then on the folder moved into a new database.
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    reports::SetRepAccount(march(), -1, Set100{});
    reports::TRepProfTv s;
    s.CodeT = 1;
    s.C.CBoxType = 1;
    s.C.CBoxOst = s.C.CBoxZeroOst = true;
    s.Work();
    QJsonArray got;
    for (const auto& r : s.StGRep) {
      QJsonArray kol, sum;
      for (int n = 1; n <= s.IntCount; ++n) kol.append(r2(r->KolR[n])), sum.append(r2(r->SumR[n]));
      got.append(QJsonArray{r->NN, r->Name, r->Gr, r->KolMP, kol, sum, r2(r->KolOst), r2(r->SumOstR)});
    }
    const QJsonObject cond{{"report", "prof_tv"}, {"begin", QJsonArray{1, 3, 24}}, {"kind", 1}, {"sh", -1},
                           {"ost", true},         {"zero_ost", true}};
    const QJsonArray want = reference("sales.py", {desc}, cond).array();
    EXPECT_EQ(compactJson(got), compactJson(want)) << s.Text.join('\n').toStdString();
    // By hand: two goods and the totals; the tea's 5 of the 14th in the
    // second week, its 3 of the 15th in the third, its 12 in stock on both
    // accounts.
    ASSERT_EQ(want.size(), 3) << QJsonDocument(want).toJson().toStdString();
    for (const QJsonValue& v : want) {
      const QJsonArray r = v.toArray();
      EXPECT_NE(r[0].toInt(), 0);
      if (r[0].toInt() != 1001) continue;
      EXPECT_EQ(r[4].toArray()[1].toDouble(), 5);
      EXPECT_EQ(r[4].toArray()[2].toDouble(), 3);
      EXPECT_EQ(r[6].toDouble(), 12);
    }
  }
}

// The order proposal for the supplier of the receipt on the main warehouse:
// the first card among the supplier's goods with its stock and sales.
TEST_F(ProgramFolder, TheOrderProposalCountsTheFirstCard) {
  const QString desc = description();
  reports::TRepEasyZ r;
  r.Sh = 0, r.Kl = 1002;
  r.DatToday = EncodeDateSafe(15, 3, 24);
  r.Work();
  QStringList got;
  auto num = [](double x) { return QString::number(x + 0.0, 'f', 3); };
  for (const auto& p : r.StGRep)
    got << QStringList{QString::number(p->NN), p->Name, num(p->OstKol), num(p->SaleKol), num(p->SaleNac), num(p->KolZ),
                       num(p->ZCen), num(p->UCen), QString::number(p->Mip), QString::number(p->Gr), p->Name51}
               .join('|');
  const QJsonObject cond{{"kl", 1002},  {"sh", 0}, {"today", QJsonArray{15, 3, 2024}}, {"day_int", 30},
                         {"day_int_z", 15}, {"proc", 20}, {"mip", false}, {"sort", 0}, {"sort_gr", false},
                         {"gr", QJsonArray{}}, {"noms", QJsonObject{}}};
  QStringList want;
  for (const QJsonValue& row : reference("reference.py", {QStringLiteral("easyz"), desc}, cond).array()) {
    QStringList cells;
    for (const QJsonValue& v : row.toArray()) cells << (v.isString() ? v.toString() : QString::number(v.toInt()));
    want << cells.join('|');
  }
  EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  // By hand: the tea, 8 left at the main warehouse of 8 sold in 30 days,
  // half of it for 15 days is 4, within the stock and 20 %: no order.
  ASSERT_EQ(want.size(), 2);
  const QStringList tea = want.filter(QStringLiteral("1001|")).value(0).split(QLatin1Char('|'));
  ASSERT_EQ(tea.size(), 11) << want.join('\n').toStdString();
  EXPECT_EQ(tea[2] + QLatin1Char('|') + tea[3] + QLatin1Char('|') + tea[5], QStringLiteral("8.000|8.000|0.000"));
}

// The sales and markup lines and the markup bands of the two days' sales:
// the first card's lines among them.
TEST_F(ProgramFolder, TheMarkupReportsCountTheFirstCard) {
  const QString desc = description();
  reports::SetRepAccount(march(), -1, Set100{});
  reports::ParamRec().k = -1;
  reports::TRepSaleNacRun n;
  n.EdMin = QStringLiteral("-1000");
  n.EdMax = QStringLiteral("1000");
  n.Work();
  // The rows are freed after the views: read them from the table.
  const auto num = [](const QString& t) { return t.trimmed() == QStringLiteral("-") ? 0.0 : t.trimmed().toDouble(); };
  QJsonArray got;
  for (int row = 1; row < n.StGrid.rows; ++row)
    got.append(QJsonArray{n.StGrid.cell(1, row), n.StGrid.cell(2, row), n.StGrid.cell(3, row).trimmed().toInt(),
                          num(n.StGrid.cell(4, row)), num(n.StGrid.cell(5, row)), num(n.StGrid.cell(6, row)),
                          num(n.StGrid.cell(8, row))});
  QJsonArray want;
  for (const QJsonValue& v :
       reference("sales.py", {desc},
                 {{"report", "sale_nac"}, {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"pmin", -1000}, {"pmax", 1000}})
           .array()) {
    QJsonArray w = v.toArray();
    w.removeLast(), w.removeLast();  // the buyer and the supplier
    w[6] = r2(w[6].toDouble());
    want.append(w);
  }
  EXPECT_EQ(compactJson(got), compactJson(want));
  ASSERT_EQ(want.size(), 3) << compactJson(want);  // coffee today, tea yesterday and today

  const auto markupBands = [] {
    reports::TRepGPSRun g;
    g.EdMin = QStringLiteral("-1000");
    g.EdMax = QStringLiteral("1000");
    g.Work();
    QJsonArray bands;
    const auto r4 = [](double v) { return std::round(v * 10000) / 10000 + 0.0; };
    for (const auto& x : g.StGRep)
      bands.append(QJsonArray{x->NN, r4(x->Kol), r4(x->ZSum), r4(x->Nac), r4(x->RSum), r4(x->ProcNac())});
    return bands;
  };
  const QJsonArray bands = markupBands();
  const QJsonArray wantBands =
      reference("sales.py", {desc},
                {{"report", "gps"}, {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"sh", -1}, {"k", -1},
                 {"pmin", -1000}, {"pmax", 1000}})
          .array();
  EXPECT_EQ(compactJson(bands), compactJson(wantBands));
  // By hand: the tea's 8 sold at 100, 800 in all.
  bool tea = false;
  for (const QJsonValue& v : wantBands)
    if (v.toArray()[0].toInt() == 1001) {
      tea = true;
      EXPECT_EQ(v.toArray()[4].toDouble(), 800);
    }
  EXPECT_TRUE(tea);
  // The markup bands read the database's invoices the same.
  ASSERT_NO_FATAL_FAILURE(toDatabase());
  EXPECT_EQ(compactJson(markupBands()), compactJson(wantBands));
}

}  // namespace
}  // namespace lmw::test
