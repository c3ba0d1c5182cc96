// The sales selections on a data folder the program made itself: the
// regular buyers due on the report's date, the suppliers' price rises, the
// buyer's and the goods item's portraits, the price check and the universal
// sales report, against the selections' references over the folder read
// back (fixture/sales.py, fixture/saleun.py) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "base/Dates.h"
#include "reports/ProgramFolderClients.h"
#include "reports/sales/selections/Alarms.h"
#include "reports/sales/selections/Portrets.h"
#include "reports/sales/selections/RepControlCen.h"
#include "reports/sales/selections/RepSaleUn.h"

namespace lmw::test {
namespace {

using ProgramFolderSelections = ProgramFolderClients;

// The buyers' purchase intervals typed on their cards (the one-time buyer
// every day, the new buyer every 3 days), the new buyer's last purchase
// yesterday; refused in SQL mode.
TEST_F(ProgramFolderSelections, TheRegularBuyersDueCountTheFirstCardsSales) {
  ASSERT_NO_FATAL_FAILURE(makeClients());
  for (const auto& [kod, interval] : {std::pair{1001, "1"}, std::pair{1003, "3"}}) {
    Pk c = KlientDir().AttrKS(kod);
    c.setOkkod02(QString::fromLatin1(interval));
    ASSERT_TRUE(SaveKlRecord(2, c));
  }
  InstallKlientDir();
  day(14);
  ASSERT_NO_FATAL_FAILURE(sell({{1002, QStringLiteral("1")}}, 1003));
  day(15);
  struct Case {
    int day;
    std::vector<int32_t> due;
  };
  // By hand: the one-time buyer last bought on the 15th, the new buyer on
  // the 14th; the supplier has no interval.
  for (const Case& c : {Case{15, {}}, Case{16, {1001}}, Case{17, {1003, 1001}}}) {
    SCOPED_TRACE(c.day);
    TParamRec& p = march();
    p.de = uint16_t(c.day);
    p.k = -1;
    p.k_set.clear();
    reports::TRepAlarmKl r;
    r.Work();
    std::vector<int32_t> due;
    for (const auto& e : r.Table)
      if (r.Due(e)) due.push_back(e.code);
    EXPECT_EQ(due, c.due);
    for (const auto& e : r.Table)
      if (e.code == 1001 || e.code == 1003) {
        EXPECT_EQ(DateToShortStr(e.last), e.code == 1001 ? QStringLiteral("15.03.24") : QStringLiteral("14.03.24"));
      }
  }
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  reports::TRepAlarmKl sql;
  sql.Work();
  EXPECT_TRUE(sql.Table.empty());
}

// Today's receipts: the tea at 60 and then at 70, the coffee at 150 and
// then at 140; yesterday's at no purchase price is no rise.
TEST_F(ProgramFolderSelections, TheSuppliersPriceRisesReadTheFirstCardsReceipts) {
  ASSERT_NO_FATAL_FAILURE(receiveAt({{{1001, 0}, {QStringLiteral("10"), QStringLiteral("60")}},
                                     {{1002, 0}, {QStringLiteral("5"), QStringLiteral("150")}}}));
  ASSERT_NO_FATAL_FAILURE(receiveAt({{{1001, 0}, {QStringLiteral("10"), QStringLiteral("70")}},
                                     {{1002, 0}, {QStringLiteral("5"), QStringLiteral("140")}}}));
  const QString desc = description();
  TParamRec& p = march();
  p.db = 15;
  p.k = -1;
  reports::TRepAlarmPst r;
  r.Work();
  QJsonArray got;
  for (const auto& x : r.Rises)
    got.append(QJsonArray{x.pst, x.name, x.oldCen, x.newCen, DateToShortStr(PackDateToDate(x.oldDate)),
                          DateToShortStr(PackDateToDate(x.newDate))});
  const QJsonArray want =
      reference("sales.py", {desc}, {{"report", "alarm_pst"}, {"begin", QJsonArray{15, 3, 24}}, {"end", QJsonArray{16, 3, 24}}})
          .array();
  EXPECT_EQ(compactJson(got), compactJson(want));
  // By hand: the tea's rise from 60 to 70 of today; the coffee fell.
  ASSERT_EQ(want.size(), 1) << compactJson(want);
  EXPECT_EQ(want[0].toArray()[2].toDouble(), 60);
  EXPECT_EQ(want[0].toArray()[3].toDouble(), 70);
  EXPECT_EQ(want[0].toArray()[1].toString().left(3), QStringLiteral("Чай"));
}

// The buyer's and the supplier's portraits of March and the tea's buyers,
// with a receipt of 10 teas at 60 and a sale of 2 teas to the new buyer
// today; refused in SQL mode.
TEST_F(ProgramFolderSelections, ThePortraitsCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(makeClients());
  ASSERT_NO_FATAL_FAILURE(receiveAt({{{1001, 0}, {QStringLiteral("10"), QStringLiteral("60")}}}));
  ASSERT_NO_FATAL_FAILURE(sellAt({{{1001, 60}, QStringLiteral("2")}}, 1003));
  const auto rows = [](const reports::TRepPortretKl& r) {
    QStringList out;
    for (const auto& x : r.StGRep)
      out << QStringLiteral("%1 %2 %3 %4 %5").arg(x->nn).arg(x->kol).arg(x->sum).arg(x->cen).arg(x->czg);
    return out.join(',');
  };
  TParamRec& p = march();
  reports::SetRepAccount(p, -1, Set100{});
  p.k_set.clear();
  p.k = 1001;
  reports::TRepPortretKl kl;
  kl.Work();
  // By hand: the one-time buyer took 2 coffees for 400 and 8 teas for 800
  // and delivered nothing.
  EXPECT_EQ(rows(kl), QStringLiteral("1002 2 400 0 0,1001 8 800 0 0"));
  p.k = 1002;
  kl.Work();
  // The supplier delivered 20 coffees at no price and 30 teas for 600.
  EXPECT_EQ(rows(kl), QStringLiteral("1002 0 0 20 0,1001 0 0 30 600"));
  reports::TRepPortretTov tv;
  tv.Model = 1001;
  tv.ModelName = QStringLiteral("Чай");
  for (bool byInvoice : {false, true}) {
    SCOPED_TRACE(byInvoice ? "by invoice" : "by price");
    tv.CBoxVideoNkl = byInvoice;
    tv.Work();
    QStringList got;
    for (const auto& x : tv.StGRep) got << QStringLiteral("%1 %2 %3").arg(x->Kod).arg(x->Kol).arg(x->Cen);
    // By hand: the one-time buyer's 5 and 3 teas, the new buyer's 2, all
    // at 100.
    EXPECT_EQ(got.join(','), byInvoice ? QStringLiteral("1001 5 100,1001 3 100,1003 2 100")
                                       : QStringLiteral("1001 8 100,1003 2 100"));
  }
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  kl.Work();
  tv.Work();
  EXPECT_TRUE(kl.StGRep.empty());
  EXPECT_TRUE(tv.StGRep.empty());
}

// The sale prices under control with today's receipt at purchase prices (10
// teas at 60, 5 coffees at 150) and a sale of 2 teas and a coffee from it:
// below the purchase price, below the accounting price, below the purchase
// price with 50% markup; refused in SQL mode.
TEST_F(ProgramFolderSelections, ThePriceCheckReadsTheFirstCardsLines) {
  ASSERT_NO_FATAL_FAILURE(receiveAt({{{1001, 0}, {QStringLiteral("10"), QStringLiteral("60")}},
                                     {{1002, 0}, {QStringLiteral("5"), QStringLiteral("150")}}}));
  ASSERT_NO_FATAL_FAILURE(sellAt({{{1001, 60}, QStringLiteral("2")}, {{1002, 150}, QStringLiteral("1")}}));
  struct Case {
    int control;
    const char* markup;
    const char* lines;
  };
  // By hand: every line sold at its accounting price, the purchase prices
  // 0, 60 and 150 under the sale prices 100 and 200; with 50% the coffee at
  // 150 should have fetched 225, with 70% the tea at 60 102 (the lines by
  // name).
  const Case cases[] = {
      {0, "1", ""}, {1, "1", ""}, {9, "50", "3 1002 1 200 225"}, {9, "70", "3 1002 1 200 255,3 1001 2 100 102"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    TParamRec& p = march();
    reports::SetRepAccount(p, 0, Set100{});
    p.k = -1;
    p.k_set.clear();
    reports::TRepControlCenRun r;
    r.Control = c.control;
    r.ComBoxNac = QString::fromLatin1(c.markup);
    r.Work();
    QStringList got;
    for (const auto& x : r.StGRep)
      got << QStringLiteral("%1 %2 %3 %4 %5").arg(x.N).arg(x.RecT.nn()).arg(x.RecT.kol()).arg(x.RecT.czg()).arg(x.ACen);
    EXPECT_EQ(got.join(','), QString::fromLatin1(c.lines));
  }
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  reports::TRepControlCenRun sql;
  sql.Control = 9;
  sql.ComBoxNac = QStringLiteral("70");
  sql.Work();
  EXPECT_TRUE(sql.StGRep.empty());
}

// The universal sales report of March with a buyer of the directory, who
// takes a coffee today: every line, the group of the goods, the buyers
// without a manager, a name's text; refused in SQL mode.
TEST_F(ProgramFolderSelections, TheUniversalSalesCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(makeClients());
  ASSERT_NO_FATAL_FAILURE(sell({{1002, QStringLiteral("1")}}, 1003));
  const QString desc = description();
  struct Case {
    const char* what;
    std::set<int> groups;
    int mg;
    QString name;
  };
  const Case cases[] = {{"everything", {}, 1000, {}},
                        {"group 1", {1}, 1000, {}},
                        {"no manager", {}, 0, {}},
                        {"the tea's name", {}, 1000, QStringLiteral("Чай")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TParamRec& p = march();
    reports::SetRepAccount(p, -1, Set100{});
    p.k = -1, p.k_set.clear();
    reports::TRepSaleUn r;
    r.Groups = c.groups;
    r.MgCode = c.mg;
    r.NameText = c.name;
    r.Work();
    QJsonArray got;
    const auto r2 = [](double v) { return std::round(v * 100) / 100 + 0.0; };
    for (auto it = r.Rows.begin(); it != r.Rows.end(); ++it) {
      const TRecUnSale& x = *it;
      got.append(QJsonArray{it.key(), x.NameT, r2(x.Mip2), r2(x.KolSale), r2(x.KolRet), r2(x.SumSale), r2(x.SumRet),
                            r2(x.ZSumSale), r2(x.ZSumRet)});
    }
    QJsonObject o{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"mg", c.mg}, {"name", c.name}};
    QJsonArray g;
    for (int x : c.groups) g.append(x);
    o["groups"] = g;
    const QJsonArray want = reference("saleun.py", {desc}, o).array();
    EXPECT_EQ(compactJson(got), compactJson(want));
    // By hand: the one-time buyer's 2 coffees for 400 and 8 teas for 800,
    // the new buyer's coffee for 200; the tea alone by its name.
    QStringList hand;
    for (const QJsonValue& v : want) {
      const QJsonArray w = v.toArray();
      hand << QStringLiteral("%1 %2 %3").arg(w[0].toString()).arg(w[3].toDouble()).arg(w[5].toDouble());
    }
    EXPECT_EQ(hand.join(','), c.name.isEmpty() ? QStringLiteral("0=1001=1001= 8 800,0=1001=1002= 2 400,0=1003=1002= 1 200")
                                               : QStringLiteral("0=1001=1001= 8 800"));
  }
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  reports::TRepSaleUn sql;
  sql.Work();
  EXPECT_TRUE(sql.Rows.isEmpty());
}

}  // namespace
}  // namespace lmw::test
