// The goods movement card, the account card with prices and the list of an
// account's operations on a data folder the program made itself, in both
// modes, against their references over the folder read back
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

double folderCents2(double v) { return std::round(v * 100) / 100 + 0.0; }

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
      if (c.hand) EXPECT_EQ(want.toStdString(), c.hand);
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
        QJsonArray rows;
        for (const QJsonValue& x : card.rows) {
          QJsonArray a = x.toArray();
          a[2] = folderCents2(a[2].toDouble()), a[3] = folderCents2(a[3].toDouble());
          rows.append(a);
        }
        const QJsonObject want = reference("accounts.py", {QStringLiteral("card2"), desc},
                                           {{"begin", QJsonArray{1, 3, 24}},
                                            {"end", QJsonArray{16, 3, 24}},
                                            {"sh", sh},
                                            {"price", price},
                                            {"sql", sql},
                                            {"proc", false},
                                            {"boxes", QJsonArray{0, 0, 0}}})
                                     .object();
        QJsonArray wantRows;
        for (const QJsonValue& x : want["rows"].toArray()) {
          QJsonArray a = x.toArray();
          a[2] = folderCents2(a[2].toDouble()), a[3] = folderCents2(a[3].toDouble());
          wantRows.append(a);
        }
        EXPECT_EQ(folderCents2(card.opening), folderCents2(want["opening"].toDouble()));
        EXPECT_EQ(compactJson(rows), compactJson(wantRows));
        EXPECT_EQ(folderCents2(card.closing), folderCents2(want["closing"].toDouble()));
        // By hand, at sale prices: the main warehouse took 6000 and 2000 in
        // and the buyer's 300, and gave 500 + 700 sold and 400 moved: 6700;
        // the second account holds the moved 400. At purchase prices 1350
        // and 300 in, the sold and moved goods of yesterday's receipt at
        // none.
        EXPECT_EQ(folderCents2(want["closing"].toDouble()), sh == 0 ? (price ? 1650 : 6700) : (price ? 0 : 400));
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
      const auto amount = [](bool has, double v) { return has ? QJsonValue(folderCents2(v)) : QJsonValue(); };
      QJsonArray rows;
      for (const TMovA& r : l.StGRep) {
        const reports::CardCells cells = reports::TRepListOperSh::Cells(r);
        rows.append(
            QJsonArray{r.NDoc, r.KDoc, r.KodPI, amount(cells.hasOut, cells.out), amount(cells.hasIn, cells.in)});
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
      QJsonArray wantRows;
      for (const QJsonValue& x : want["rows"].toArray()) {
        QJsonArray a = x.toArray();
        for (int i : {3, 4})
          if (!a[i].isNull()) a[i] = folderCents2(a[i].toDouble());
        wantRows.append(a);
      }
      EXPECT_EQ(compactJson(rows), compactJson(wantRows));
      // By hand: the receipt, the two sales, the transfer and the payment;
      // the buyer's two sales and payment; the one transfer.
      EXPECT_EQ(wantRows.size(), c.rows) << compactJson(wantRows);
    }
}

}  // namespace
}  // namespace lmw::test
