// The goods movement card, the account card with prices, the list of an
// account's operations, the card of settlements by account and the
// supplier's settlements on a data folder the program made itself, in both
// modes where they have both, against their references over the folder read back
// (fixture/folder.py) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/CodeSets.h"
#include "reports/ProgramFolder.h"
#include "reports/settlements/SettlementRows.h"
#include "reports/settlements/cards/AccountCard.h"
#include "reports/settlements/cards/CardPrint.h"
#include "reports/settlements/cards/ListOperSh.h"
#include "reports/settlements/cards/MoveKS.h"
#include "reports/settlements/debts/RepPst.h"
#include "reports/stock/moves/RepMove.h"

namespace lmw::test {
namespace {

using ProgramFolderMoves = ProgramFolder;

QString folderCardText(double bk, const std::vector<TKart>& lines) {
  QStringList l{QStringLiteral("bk=%1").arg(bk)};
  for (const TKart& k : lines)
    l << QStringLiteral("%1/%2 %3<-%4 +%5 -%6").arg(k.n).arg(k.DocT).arg(k.pkd).arg(k.ikd).arg(k.pk).arg(k.rk);
  return l.join('\n');
}


// The rows with the figures of the columns `at` in cents, blanks kept.
QJsonArray centsAt(const QJsonArray& rows, std::initializer_list<int> at) {
  QJsonArray out;
  for (const QJsonValue& x : rows) {
    QJsonArray a = x.toArray();
    for (int i : at)
      if (!a[i].isNull()) a[i] = cents(a[i].toDouble());
    out.append(a);
  }
  return out;
}

// A card row's amount, null where the row has none on that side.
QJsonValue cardAmount(bool has, double v) { return has ? QJsonValue(v) : QJsonValue(); }

// The movement card of each card on each account and of the one-time
// buyer's: yesterday's receipt and sale, today's sale and transfer.
TEST_F(ProgramFolderMoves, TheMovementCardOfTheFirstCard) {
  const QString desc = description();
  struct Case {
    double model;
    int h, kl;
    const char* hand;  // worked by hand, or none
  };
  const Case cases[] = {
      {1001, 0, -1, "bk=0\n1/1 0<-1002 +20 -0\n1/2 1001<-0 +0 -5\n2/2 1001<-0 +0 -3\n1/3 1<-0 +0 -4"},
      {1001, 1, -1, "bk=0\n1/3 1<-0 +4 -0"},
      {1001, -1, -1, nullptr},
      {1001, 0, 1001, "bk=0\n1/2 1001<-0 +0 -5\n2/2 1001<-0 +0 -3"},
      {1002, 0, -1, "bk=0\n1/1 0<-1002 +20 -0\n2/2 1001<-0 +0 -2"},
  };
  for (bool sql : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.model << " account " << c.h << " client " << c.kl << (sql ? " SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      TParamRec& p = march();
      reports::SetRepAccount(p, c.h, Set100{});
      p.k = c.kl;
      reports::TRepMove v;
      v.Model = c.model;
      v.Work();
      const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}},
                             {"end", QJsonArray{16, 3, 24}},
                             {"model", c.model},
                             {"h", c.h},
                             {"kl", c.kl},
                             {"ignore", false},
                             {"pr_only", false},
                             {"re_pr", false},
                             {"sql", sql}};
      const QJsonObject o = reference("reference.py", {QStringLiteral("kart"), desc}, cond).object();
      std::vector<TKart> lines;
      for (const QJsonValue& x : o["lines"].toArray()) {
        const QJsonArray a = x.toArray();
        TKart k;
        k.n = a[0].toInt(), k.DocT = a[1].toInt(), k.pkd = a[2].toInt(), k.ikd = a[3].toInt();
        k.pk = a[4].toDouble(), k.rk = a[5].toDouble();
        lines.push_back(k);
      }
      const QString want = folderCardText(o["bk"].toDouble(), lines);
      EXPECT_EQ(folderCardText(v.bk, v.StGRep).toStdString(), want.toStdString());
      if (c.hand) {
        EXPECT_EQ(want.toStdString(), c.hand);
      }
    }
  reports::ParamRec().k = -1;
}

// The account card at sale and at purchase prices of each account, with
// today's receipt at purchase prices and a payment.
TEST_F(ProgramFolderMoves, TheAccountCardWithPricesCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));
  const QString desc = description();
  for (bool sql : {false, true})
    for (int sh : {0, 1})
      for (int price : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "account " << sh << (price ? ", purchase prices" : "")
                                        << (sql ? " SQL" : ""));
        if (sql && !dm) {
          ASSERT_NO_FATAL_FAILURE(toDatabase());
        }
        march().h = sh;
        reports::TRepMoveSh2 m;
        m.RGCen = price;
        m.UseSQL = sql;
        m.Work();
        const AccountCard2 card = accountCard2Of(m, price);
        const QJsonObject want = reference("accounts.py", {QStringLiteral("card2"), desc},
                                           {{"begin", QJsonArray{1, 3, 24}},
                                            {"end", QJsonArray{16, 3, 24}},
                                            {"sh", sh},
                                            {"price", price},
                                            {"sql", sql},
                                            {"proc", false},
                                            {"boxes", QJsonArray{0, 0, 0}}})
                                     .object();
        EXPECT_EQ(cents(card.opening), cents(want["opening"].toDouble()));
        EXPECT_EQ(compactJson(centsAt(card.rows, {2, 3})), compactJson(centsAt(want["rows"].toArray(), {2, 3})));
        EXPECT_EQ(cents(card.closing), cents(want["closing"].toDouble()));
        // By hand, at sale prices: the main warehouse took 6000 and 2000 in
        // and the buyer's 300, and gave 500 + 700 sold and 400 moved: 6700;
        // the second account holds the moved 400. At purchase prices 1350
        // and 300 in, the sold and moved goods of yesterday's receipt at
        // none.
        EXPECT_EQ(cents(want["closing"].toDouble()), sh == 0 ? (price ? 1650 : 6700) : (price ? 0 : 400));
      }
}

// The list of the main warehouse's operations, of all, of the one-time
// buyer's and of those with the second account.
TEST_F(ProgramFolderMoves, TheOperationsListOfTheMainWarehouse) {
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));
  const QString desc = description();
  struct Case {
    int32_t fkl, fsh;
    int rows;  // by hand
  };
  for (bool sql : {false, true})
    for (const Case& c : {Case{-1, -1, 5}, Case{1001, -1, 3}, Case{-1, 1, 1}}) {
      SCOPED_TRACE(testing::Message() << "client " << c.fkl << " account " << c.fsh << (sql ? " SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      march().h = 0;
      reports::TRepListOperSh l;
      l.FKl = c.fkl, l.FSh = c.fsh;
      l.Work();
      QJsonArray rows;
      for (const TMovA& r : l.StGRep) {
        const reports::CardCells cells = reports::TRepListOperSh::Cells(r);
        rows.append(QJsonArray{r.NDoc, r.KDoc, r.KodPI, cardAmount(cells.hasOut, cells.out),
                               cardAmount(cells.hasIn, cells.in)});
      }
      const QJsonObject want = reference("accounts.py", {QStringLiteral("list"), desc},
                                         {{"begin", QJsonArray{1, 3, 24}},
                                          {"end", QJsonArray{16, 3, 24}},
                                          {"sh", 0},
                                          {"fkl", c.fkl},
                                          {"fsh", c.fsh},
                                          {"proc", false},
                                          {"sql", sql}})
                                   .object();
      const QJsonArray wantRows = centsAt(want["rows"].toArray(), {3, 4});
      EXPECT_EQ(compactJson(centsAt(rows, {3, 4})), compactJson(wantRows));
      // By hand: the receipt, the two sales, the transfer and the payment;
      // the buyer's two sales and payment; the one transfer.
      EXPECT_EQ(wantRows.size(), c.rows) << compactJson(wantRows);
    }
}

// The one-time buyer's settlements with the main warehouse, by invoice and
// goods too: the two sales and the payment.
TEST_F(ProgramFolderMoves, TheSettlementsByAccountCountTheFirstCardsSales) {
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));
  const QString desc = description();
  for (bool detail : {false, true}) {
    SCOPED_TRACE(detail ? "by invoice" : "by operation");
    TParamRec& p = march();
    p.k = 1001, p.h = 0;
    reports::TMoveKS m;
    m.CBoxTov = detail;
    ASSERT_TRUE(m.Work());
    QJsonArray rows;
    double closing = m.SumB;
    for (const TMovA& r : m.StGRep) {
      const reports::CardCells c = reports::TMoveKS::Cells(r);
      rows.append(QJsonArray{r.g * 10000 + r.m * 100 + r.d, r.NDoc, r.KDoc, cardAmount(c.hasOut, c.out),
                             cardAmount(c.hasIn, c.in)});
      closing += (c.hasIn ? c.in : 0) - (c.hasOut ? c.out : 0);
    }
    const QJsonObject want = reference("accounts.py", {QStringLiteral("ks"), desc},
                                       {{"begin", QJsonArray{1, 3, 24}},
                                        {"end", QJsonArray{16, 3, 24}},
                                        {"kl", 1001},
                                        {"sh", 0},
                                        {"detail", detail},
                                        {"userub", true}})
                                 .object();
    EXPECT_EQ(cents(m.SumB), cents(want["opening"].toDouble()));
    EXPECT_EQ(compactJson(centsAt(rows, {3, 4})), compactJson(centsAt(want["rows"].toArray(), {3, 4})));
    EXPECT_EQ(cents(closing), cents(want["closing"].toDouble()));
    // By hand: 500 and 700 taken, 300 paid, 900 owed.
    EXPECT_EQ(std::fabs(want["closing"].toDouble()), 900) << QJsonDocument(want).toJson().toStdString();
  }
  reports::ParamRec().k = -1;
}

// The supplier's settlements of the receipts' supplier: its two receipts,
// the goods it delivered and what of them was sold.
TEST_F(ProgramFolderMoves, TheSuppliersSettlementsCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "goods" : "goods folded");
    march();
    reports::TRepPst r;
    r.Pst = 1002;
    r.CBoxTvEnabled = true, r.CBoxTv = tv;
    ASSERT_TRUE(r.Work());
    QJsonArray docs, goods;
    for (const TPstRep& d : r.StGListDoc) docs.append(QJsonArray{d.Dat, d.DType, d.DNom, cents(d.Sum)});
    for (const TRepObVed& g : r.StGRep)
      goods.append(QJsonArray{g.nn, g.ok, cents(g.ozs), g.pk, cents(g.pzs), g.rk, cents(g.rzs),
                              cents(g.dzs)});
    const QJsonObject want = reference("accounts.py", {QStringLiteral("pst"), desc},
                                       {{"begin", QJsonArray{1, 3, 24}},
                                        {"end", QJsonArray{16, 3, 24}},
                                        {"pst", 1002},
                                        {"r31", true},
                                        {"tv_enabled", true},
                                        {"tv", tv}})
                                 .object();
    EXPECT_EQ(cents(r.DolgB), cents(want["dolgb"].toDouble()));
    EXPECT_EQ(compactJson(docs), compactJson(centsAt(want["docs"].toArray(), {3})));
    EXPECT_EQ(compactJson(goods), compactJson(centsAt(want["goods"].toArray(), {2, 4, 6, 7})));
    QJsonArray sums{cents(r.SumPr),   cents(r.SumNk), cents(r.SumAc),
                    cents(r.SumRePr), cents(r.SumTv), cents(r.SumSale)};
    QJsonArray wantSums;
    for (const QJsonValue& x : want["sums"].toArray()) wantSums.append(cents(x.toDouble()));
    EXPECT_EQ(compactJson(sums), compactJson(wantSums));
    // By hand: bought for 0 yesterday and 10 x 60 + 5 x 150 today.
    EXPECT_EQ(cents(r.SumPr), 1350);
  }
}

}  // namespace
}  // namespace lmw::test
