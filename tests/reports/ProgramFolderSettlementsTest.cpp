// The settlement reports not run elsewhere on a data folder the program
// made itself: the overdue and the unpaid invoices, the settlements with
// buyers and the settlement sheet, against the settlement references over
// the folder read back (fixture/folder.py) and figures worked by hand; and
// with the folder's first money operation, a payment of today, the debts,
// the settlement card and the settlements with buyers; the debts, the card
// and the turnover dynamics also on the folder moved into a new database.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "clients/KlientDir.h"
#include "reports/ProgramFolderAnalytics.h"
#include "reports/settlements/CardText.h"
#include "reports/settlements/SettlementRows.h"
#include "reports/settlements/cards/MoveKl.h"
#include "reports/settlements/cards/RepKlVed.h"
#include "reports/settlements/cards/RepVedKl.h"
#include "reports/settlements/debts/DolgKl.h"
#include "reports/settlements/debts/DolgNk.h"
#include "reports/settlements/debts/DolgPokup.h"
#include "reports/settlements/debts/OldDolg.h"
#include "reports/settlements/debts/Purchaser.h"
#include "reports/settlements/debts/Realiz.h"
#include "reports/settlements/results/RDinOb.h"

namespace lmw::test {
namespace {

using ProgramFolderSettlements = ProgramFolderAnalyticsBase;


// The debts reference's answer over the folder's description.
QJsonDocument debtsReference(const char* report, const QString& desc, const QJsonObject& cond) {
  return QJsonDocument::fromJson(
      runFixture({reportFixture(QStringLiteral("debts.py")), QString::fromLatin1(report), desc,
                  QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}));
}

// The overdue invoices of today (credit 0 days) and the unpaid ones:
// yesterday's 500 is a day overdue, today's 700 is not yet.
TEST_F(ProgramFolderSettlements, TheOverdueInvoicesCountTheFirstCardsSales) {
  const QString desc = description();
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 16, p.me = 3, p.ge = 24;
  p.k = -1;
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}},
                         {"end", QJsonArray{16, 3, 24}},
                         {"today", 45366},
                         {"day", 0},
                         {"mg", 1000},
                         {"kl", -1}};
  reports::TDolgNk c;
  ASSERT_TRUE(c.Work());
  QJsonArray got;
  for (const TRepDolgNk& r : c.StGRep)
    got.append(QJsonArray{r.CodeKl, r.DocNom, int(r.DocDat), r.DOfKr, cents(r.MSum), cents(r.DolgSum()),
                          cents(r.DolgSum7()), cents(r.DolgSum14()), cents(r.DolgSum21()),
                          cents(r.DolgSum28())});
  const QJsonArray want = debtsReference("dolgnk", desc, cond).array();
  EXPECT_EQ(compactJson(got), compactJson(want));
  // By hand: the one-time buyer's 500 of the 14th (day 45365), a day old.
  EXPECT_EQ(compactJson(want), compactJson(QJsonArray{QJsonArray{1001, 1, 45365, 0, 0, 500, 0, 0, 0, 0}}));

  reports::TDolgNk2 d;
  ASSERT_TRUE(d.Work());
  QJsonArray got2;
  for (const TRepDolgNk& r : d.StGRep)
    got2.append(QJsonArray{r.CodeKl, r.DocNom, int(r.DocDat), cents(r.DocSum), cents(r.DolgSum())});
  const QJsonArray want2 = debtsReference("dolgnk2", desc, cond).array();
  EXPECT_EQ(compactJson(got2), compactJson(want2));
  EXPECT_EQ(compactJson(want2),
            compactJson(QJsonArray{QJsonArray{1001, 1, 45365, 500, 500}, QJsonArray{1001, 2, 45366, 700, 700}}));
}

// The settlements with buyers (opening, sales, returns, payments, closing)
// of every client and of the one-time buyer, with and without the zero rows.
TEST_F(ProgramFolderSettlements, TheBuyersSettlementsCountTheFirstCardsSales) {
  const QString desc = description();
  for (int32_t kl : {-1, 1001})
    for (bool vnil : {false, true}) {
      SCOPED_TRACE(testing::Message() << kl << (vnil ? ", zero rows" : ""));
      TParamRec& p = march();
      p.k = kl;
      reports::TRepKlVed k;
      k.CBoxVNil = vnil;
      ASSERT_TRUE(k.Work());
      QJsonArray got;
      for (const TRecObSum& r : k.StGRep)
        got.append(QJsonArray{r.Code, cents(r.OstB), cents(r.SumS), cents(r.SumA),
                              cents(r.SumR), cents(r.OstE())});
      const QJsonObject cond{
          {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"kl", kl}, {"vnil", vnil}};
      const QJsonArray want = reference("settle.py", {QStringLiteral("klved"), desc}, cond).array();
      EXPECT_EQ(compactJson(got), compactJson(want));
      // By hand: the one-time buyer took 1200 and paid nothing.
      bool seen = false;
      for (const QJsonValue& v : want)
        if (v.toArray()[0].toInt() == 1001) {
          seen = true;
          EXPECT_EQ(v.toArray()[5].toDouble(), 1200) << compactJson(want);
        }
      EXPECT_TRUE(seen) << compactJson(want);
    }
}

// The settlement sheet of the one-time buyer: its two sales by date.
TEST_F(ProgramFolderSettlements, TheSettlementSheetListsTheFirstCardsSales) {
  const QString desc = description();
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    TParamRec& p = march();
    p.k = 1001;
    reports::TRepVedKl v;
    ASSERT_TRUE(v.Work());
    const QJsonArray got = settlementSheetRows(v.StGrid);
    const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}},
                           {"end", QJsonArray{16, 3, 24}},
                           {"kl", 1001},
                           {"org", 1000},
                           {"sql", sql},
                           {"r31", true}};
    const QJsonArray want = reference("settle.py", {QStringLiteral("ved"), desc}, cond).array();
    EXPECT_EQ(compactJson(got), compactJson(want));
    // By hand: the opening row, no debt, and the two sales (the sheet's
    // second column of operations) of 500 and 700, numbers 1 and 2.
    EXPECT_EQ(compactJson(want), compactJson(QJsonArray{QJsonArray{1001, 6, 0, 0}, QJsonArray{1001, 2, 1, 500},
                                                        QJsonArray{1001, 2, 2, 700}}));
  }
}

TEST_F(ProgramFolderSettlements, TheFirstPaymentSettlesTheFirstCardsSale) {
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));  // the money file's first operation, after its head
  const QString desc = description();
  const QJsonObject period{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}};
  // The clients' debts and the settlement card in file mode, then after
  // the remaining pages on the folder moved into a new database.
  const auto debtsAndCard = [&](bool sql) {
    {
      SCOPED_TRACE(sql ? "the clients' debts, SQL" : "the clients' debts");
      TParamRec& p = march();
      p.k = -1;
      reports::TDolgKl d;
      d.CBoxReal = true;
      ASSERT_TRUE(d.Work());
      const QJsonArray got = clientDebtRows(d);
      const QJsonArray want =
          reference("settle.py", {QStringLiteral("debts"), desc},
                    {{"end", QJsonArray{16, 3, 24}}, {"group", -1}, {"day", 0}, {"day_int", 5}, {"sql", sql}})
              .array();
      EXPECT_EQ(compactJson(got), compactJson(want));
      // By hand: 1200 taken, 300 paid.
      ASSERT_FALSE(want.isEmpty());
      EXPECT_EQ(want[0].toArray()[0].toInt(), 1001);
      EXPECT_EQ(want[0].toArray()[1].toDouble(), 900);
    }
    {
      SCOPED_TRACE(sql ? "the settlement card, SQL" : "the settlement card");
      TParamRec& p = march();
      p.k = 1001;
      reports::TMoveKl c;
      c.Work();
      QJsonObject cond = period;
      cond["kl"] = 1001;
      cond["org"] = 1000;
      cond["sql"] = sql;
      const QJsonObject want = reference("settle.py", {QStringLiteral("card"), desc}, cond).object();
      // By hand: the two sales and the payment; the debt 900.
      ASSERT_EQ(want["rows"].toArray().size(), 3) << QJsonDocument(want).toJson().toStdString();
      EXPECT_EQ(want["closing"].toDouble(), -900);
      expectCardFigures(globals().DirTemp + QStringLiteral("/karta1-FormMoveKl.txt"),
                        cardFiguresOf(want["opening"].toDouble(), want["rows"].toArray(), 3, 4));
    }
  };
  debtsAndCard(false);
  {
    SCOPED_TRACE("the settlements with buyers");
    TParamRec& p = march();
    p.k = -1;
    reports::TRepKlVed k;
    ASSERT_TRUE(k.Work());
    QJsonArray got;
    for (const TRecObSum& r : k.StGRep)
      got.append(QJsonArray{r.Code, cents(r.OstB), cents(r.SumS), cents(r.SumA), cents(r.SumR),
                            cents(r.OstE())});
    QJsonObject cond = period;
    cond["kl"] = -1;
    cond["vnil"] = false;
    const QJsonArray want = reference("settle.py", {QStringLiteral("klved"), desc}, cond).array();
    EXPECT_EQ(compactJson(got), compactJson(want));
    EXPECT_EQ(compactJson(want), compactJson(QJsonArray{QJsonArray{1001, 0, 1200, 300, 0, 900}}));
  }
  {
    SCOPED_TRACE("the unpaid invoices");
    reports::ParamRec().k = -1;
    reports::TDolgNk2 d;
    ASSERT_TRUE(d.Work());
    QJsonArray got;
    for (const TRepDolgNk& r : d.StGRep)
      got.append(QJsonArray{r.CodeKl, r.DocNom, int(r.DocDat), cents(r.DocSum), cents(r.DolgSum())});
    QJsonObject cond = period;
    cond["today"] = 45366, cond["day"] = 0, cond["mg"] = 1000, cond["kl"] = -1;
    const QJsonArray want = debtsReference("dolgnk2", desc, cond).array();
    EXPECT_EQ(compactJson(got), compactJson(want));
    // By hand: 300 of yesterday's 500 paid by its number.
    EXPECT_EQ(compactJson(want),
              compactJson(QJsonArray{QJsonArray{1001, 1, 45365, 500, 200}, QJsonArray{1001, 2, 45366, 700, 700}}));
  }
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());  // the directory too: the debts list its clients
  debtsAndCard(true);
}

// With the first payment: the debts of buyers invoice by invoice, the
// overdue debts by day of March and the agents' report of the sales and
// their payment.
TEST_F(ProgramFolderSettlements, TheFirstPaymentInTheDebtsByInvoiceAndByDay) {
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));
  const QString desc = description();
  const Globals& g = globals();
  {
    SCOPED_TRACE("the debts of buyers");
    TParamRec& p = march();
    p.k = -1;
    reports::TDolgPokup c;
    const QJsonObject got = buyerDebtsRun(c);
    const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}},
                           {"end", QJsonArray{16, 3, 24}},
                           {"today", 45366},
                           {"usenal", g.UseNal},
                           {"userub", g.UseRub},
                           {"useval", g.FlagUseVal},
                           {"useval2", g.FlagUseVal2},
                           {"view", 0},
                           {"mg", 1000},
                           {"kl", -1},
                           {"types", QJsonArray{}}};
    const QJsonObject want = debtsReference("dolgpokup", desc, cond).object();
    EXPECT_EQ(QJsonDocument(got).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(want).toJson(QJsonDocument::Compact).toStdString());
    // By hand: yesterday's 500 less the 300 paid for it, overdue 2 days at
    // the period's end (the 16th); today's 700 not yet due; 900 owed.
    const QJsonArray rows = want["rows"].toArray();
    ASSERT_EQ(rows.size(), 2) << QJsonDocument(want).toJson().toStdString();
    EXPECT_EQ(compactJson(rows[0].toArray()), compactJson(QJsonArray{1001, 1, 45365, 2, 500, 300, 0, 200}));
    EXPECT_EQ(rows[1].toArray()[7].toDouble(), 900);
  }
  {
    SCOPED_TRACE("the overdue debts by day");
    reports::ParamRec().k = -1;
    reports::TOldDolg c;
    c.DTPic = QDate(2024, 3, 1);
    ASSERT_TRUE(c.Work());
    const QJsonObject want =
        debtsReference("olddolg", desc, {{"month", QJsonArray{3, 24}}, {"kl", -1}, {"day", "0"}, {"add", "0"}})
            .object();
    EXPECT_EQ(QJsonDocument(overdueDaysRows(c)).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(want).toJson(QJsonDocument::Compact).toStdString());
    ASSERT_EQ(want["rows"].toArray().size(), 1) << QJsonDocument(want).toJson().toStdString();
  }
  {
    SCOPED_TRACE("the agents' report");
    TParamRec& p = march();
    p.k = -1;
    for (bool dolg : {false, true}) {
      reports::TRealiz c;
      c.CBoxDolg = dolg;
      ASSERT_TRUE(c.Work());
      const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}},
                             {"end", QJsonArray{16, 3, 24}},
                             {"today", 45366},
                             {"kl", -1},
                             {"dolg", dolg},
                             {"real", false},
                             {"r31", true}};
      const QJsonArray want = debtsReference("realiz", desc, cond).array();
      EXPECT_EQ(compactJson(realizRows(c)), compactJson(want)) << dolg;
      // By hand: each invoice due the day it was made (no credit days), the
      // first 300 of 500 paid today, the second unpaid (its last payment
      // the empty date).
      EXPECT_EQ(compactJson(want), compactJson(QJsonArray{QJsonArray{1, 1001, 45365, 45365, 45366, 500, 300, 500},
                                                          QJsonArray{2, 1001, 45366, 45366, 36526, 700, 0, 700}}));
    }
  }
}

// With the first payment: the buyers' settlements of the period and the
// turnover dynamics of the expenses and the income by every kind of
// interval from March 1st.
TEST_F(ProgramFolderSettlements, TheFirstPaymentInTheSettlementsAndTheDynamics) {
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));
  const QString desc = description();
  {
    SCOPED_TRACE("the buyers' settlements");
    TParamRec& p = march();
    p.k = -1;
    reports::TPurchaser c;
    ASSERT_TRUE(c.Work());
    const QJsonObject want = debtsReference("purchaser", desc,
                                            {{"begin", QJsonArray{1, 3, 24}},
                                             {"end", QJsonArray{16, 3, 24}},
                                             {"today", 45366},
                                             {"kl", -1},
                                             {"usenal", globals().UseNal},
                                             {"problem", false},
                                             {"r31", true},
                                             {"types", QJsonArray{}}})
                                 .object();
    EXPECT_EQ(compactJson(purchRows(c.ListOldDoc, c, false)), compactJson(want["old"].toArray()));
    EXPECT_EQ(compactJson(purchRows(c.StGRep.rows, c, true)), compactJson(want["cur"].toArray()));
    // By hand: the two invoices of the period, 300 paid of the first; no
    // purchase price, sold at the accounting prices: no markup over them.
    EXPECT_EQ(compactJson(want["cur"].toArray()), compactJson(QJsonArray{QJsonArray{1001, 1, 45365, 500, 300, 0, 0, 0},
                                                                         QJsonArray{1001, 2, 45366, 700, 0, 0, 0, 0}}));
  }
  // The dynamics in file mode, then on the folder moved whole into a new
  // database.
  for (bool sql : {false, true}) {
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
    }
    for (int type = 0; type < 7; ++type)
      for (int vid : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "the dynamics, interval " << type << (vid ? ", income" : ", expenses")
                                        << (sql ? ", SQL" : ""));
        march();
        reports::TRDinOb c;
        c.CBoxType = type;
        c.ComBoxVid = vid;
        c.Work();
        const QJsonArray want =
            debtsReference("dinob", desc,
                           {{"begin", QJsonArray{1, 3, 24}}, {"type", type}, {"vid", vid}, {"gr", false}, {"sh", -1}})
                .array();
        EXPECT_EQ(compactJson(dinRows(c)), compactJson(want));
        // By hand: the one-time buyer's 1200 of goods, its 300 paid; the run
        // of days is March 1st to 7th, before them.
        double sum = 0;
        for (const QJsonValue& r : want)
          if (r.toArray()[0].toInt() == 1001)
            for (qsizetype k = 2; k < r.toArray().size(); ++k) sum += r.toArray()[k].toDouble();
        EXPECT_EQ(sum, type == 0 ? 0 : vid == 0 ? 1200 : 300) << compactJson(want);
      }
  }
}

}  // namespace
}  // namespace lmw::test
