// The sales statistics on a data folder the program made itself, with a
// receipt of today at purchase prices and a sale from it to a buyer of the
// client directory: the sales agents' pay of the buyers without a manager
// against its reference (fixture/mtp.py over the folder read back) with a
// payment of the money journal, the sales efficiency of the month on the
// database, and the seller bonuses with the firm's bonus.ini, against
// figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "common/CodeSets.h"
#include "platform/ini/IniFile.h"
#include "reports/ProgramFolderClients.h"
#include "reports/sales/statistics/RepMTP.h"
#include "reports/sales/statistics/SalePerf.h"
#include "reports/sales/statistics/StatBonus.h"
#include "shell/ConfigKeys.h"

namespace lmw::test {
namespace {

class ProgramFolderStatistics : public ProgramFolderClients {
 protected:
  void SetUp() override {
    ProgramFolderClients::SetUp();
    ASSERT_NO_FATAL_FAILURE(makeClients());
    ASSERT_NO_FATAL_FAILURE(receiveAt({{{1001, 0}, {QStringLiteral("10"), QStringLiteral("60")}},
                                       {{1002, 0}, {QStringLiteral("5"), QStringLiteral("150")}}}));
    ASSERT_NO_FATAL_FAILURE(sellAt({{{1001, 60}, QStringLiteral("2")}, {{1002, 150}, QStringLiteral("1")}}, 1003));
  }
};

// Today the one-time buyer pays 300 of yesterday's invoice 1 and 700 of
// today's invoice 2; then the tea's first additional price is typed as 90
// and the coffee's as 200, the buyer takes a tea and a coffee (invoice 4)
// and pays them.
TEST_F(ProgramFolderStatistics, TheAgentsPayCountsTheFirstCardsSales) {
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));
  ASSERT_NO_FATAL_FAILURE(payToday(700, 2));
  ASSERT_NO_FATAL_FAILURE(setAdditionalPrices({{1001, {QStringLiteral("90"), QString(), QString()}},
                                               {1002, {QStringLiteral("200"), QString(), QString()}}}));
  ASSERT_NO_FATAL_FAILURE(sellAt({{{1001, 0}, QStringLiteral("1")}, {{1002, 0}, QStringLiteral("1")}}));
  ASSERT_NO_FATAL_FAILURE(moneyToday(1001, 0, 300, 4));
  const QString desc = buyers();
  march();
  reports::TRepMTPRun r;
  r.SelMCode = 0;
  r.CodeCen = 1;
  r.Work();
  QJsonArray got;
  const auto r2 = [](double v) { return std::round(v * 100) / 100 + 0.0; };
  for (const TRepMTP& x : r.StGRep)
    got.append(QJsonArray{x.CodeKl, x.DocNom, r2(x.DocSum), DateToShortStr(x.DocDat), DateToShortStr(x.MDat), r2(x.MSum),
                          r2(x.MTPSumAsM())});
  const QJsonArray want =
      reference("mtp.py", {desc}, {{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"mg", 0}, {"cen", 1}})
          .array();
  EXPECT_EQ(compactJson(got), compactJson(want));
  // By hand: the first invoices' lines carry no base price, so no pay; the
  // tea sold at 100 over its base 90, 11.1% above, earns 0.4 x 11.1 + 3%
  // of 100, the coffee at its base 3% of 200: 4.44 + 3 + 6.
  EXPECT_EQ(compactJson(want), "[[1001,1,500,\"14.03.24\",\"15.03.24\",300,0],[1001,2,700,\"15.03.24\",\"15.03.24\",700,0],"
                               "[1001,4,300,\"15.03.24\",\"15.03.24\",300,13.44]]");
}

// March on the database for every client and for the group of the new
// buyer: the sales at purchase and sale prices, the markup, the active
// clients, the average invoice, the invoices and the goods sold.
TEST_F(ProgramFolderStatistics, TheSalesEfficiencyCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  reports::TRepSalePerf r;
  for (int32_t g : {-1, group}) {
    SCOPED_TRACE(g);
    r.RunRep(EncodeDateSafe(15, 3, 24), g);
    QStringList got;
    for (int row = 0; row < reports::TRepSalePerf::kRows; ++row) got << QString(r.Cell(row, 3)).replace(QChar(0xA0), u' ');
    // By hand: every client bought 1200 + 400 in three invoices, 270 of it
    // at purchase prices (the cards of yesterday's receipt cost nothing);
    // the new buyer's group (its supplier and buyer) 400 in one; both
    // goods sold, to every client as to the group.
    EXPECT_EQ(got.join('|'), g == -1 ? QStringLiteral("март|270|1 600|1 330|492.59|0.00|0.0|0.00|0.0|0|2|533.33|3|2")
                                     : QStringLiteral("март|270|400|130|48.15|0.00|0.0|0.00|0.0|2|1|400.00|1|2"));
    EXPECT_EQ(r.Cell(1, 1), QStringLiteral("0"));  // January
  }
}

// The firm's bonus.ini names the new folder's operator on the sale list,
// then on the raised list; refused in SQL mode.
TEST_F(ProgramFolderStatistics, TheSellerBonusesCountTheFirstCard) {
  const QString ini = globals().DirCommon + QStringLiteral("/bonus.ini");
  struct Keep {
    ~Keep() { globals().OperSetZ = globals().OperSetD = globals().GrSetNotBonus = QString(); }
  } keep;
  for (const char* list : {"OperSetZ", "OperSetD"}) {
    SCOPED_TRACE(list);
    writeFile(ini, QStringLiteral("[Tarin]\r\n%1=;0;\r\n").arg(QString::fromLatin1(list)).toLatin1());
    globals().OperSetZ = globals().OperSetD = QString();
    cfg::ReadKeys(ini::IniFile(ini), cfg::BonusKeys(), true);
    reports::TStatBonusRun r;
    r.DatB = EncodeDateSafe(1, 3, 24);
    r.DatE = EncodeDateSafe(16, 3, 24);
    r.WorkByOper();
    const bool raised = QString::fromLatin1(list) == QStringLiteral("OperSetD");
    // By hand: the operator of a new folder (0) made the three invoices of
    // 1600; only today's lines have purchase prices, both with a markup
    // above 20%: 1% (raised 1.2%) of 2 x 60 and of 150; sold at the
    // accounting prices, so no delivery bonus.
    ASSERT_EQ(r.StGRep1.size(), 1u);
    const reports::TRecStatBonus& o = *r.StGRep1[0];
    EXPECT_EQ(o.CodeOper, 0);
    EXPECT_NEAR(o.SumBonus1, raised ? 3.24 : 2.7, 1e-9);
    EXPECT_EQ(o.SumBonus2, 0);
    EXPECT_EQ(o.DocCount, 3);
    EXPECT_NEAR(o.DocSum, 1600, 1e-9);
    r.WorkByTov();
    QStringList goods;
    for (const auto& x : r.StGRep2) goods << QStringLiteral("%1 %2 %3").arg(x->nn).arg(x->kol).arg(x->bonus1);
    EXPECT_EQ(goods.join(','), raised ? QStringLiteral("1002 3 1.8,1001 10 1.44") : QStringLiteral("1002 3 1.5,1001 10 1.2"));
  }
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  reports::TStatBonusRun sql;
  sql.DatB = EncodeDateSafe(1, 3, 24);
  sql.DatE = EncodeDateSafe(16, 3, 24);
  sql.WorkByOper();
  EXPECT_TRUE(sql.StGRep1.empty());
}

}  // namespace
}  // namespace lmw::test
