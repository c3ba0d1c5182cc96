// The print views of the buyers' debt and turnover reports byte for byte
// against their golden copies in tests/reports/settlements/golden
// (Windows-1251, CR LF, the clock of the tests; LMW_UPDATE_GOLDEN rewrites
// the copies: read the diff against the layouts before committing it).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>

#include "base/CodePage.h"
#include "reports/settlements/BuyerFixture.h"
#include "reports/settlements/debts/DolgNk.h"
#include "reports/settlements/debts/DolgPokup.h"
#include "reports/settlements/results/RDinOb.h"
#include "reports/settlements/cards/Klients.h"
#include "reports/settlements/debts/OldDolg.h"
#include "reports/settlements/debts/Purchaser.h"
#include "reports/settlements/debts/Realiz.h"

namespace lmw {
namespace {

void expectBuyerGolden(const QString& tempName, const QString& golden) {
  const QByteArray text = test::readFile(globals().DirTemp + QLatin1Char('/') + tempName);
  const QString path = test::fixturePath(QStringLiteral("reports/settlements/golden/") + golden);
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(path, text);
  EXPECT_EQ(cp::fromCp1251(text).toStdString(), cp::fromCp1251(test::readFile(path)).toStdString()) << golden.toStdString();
  EXPECT_EQ(text, test::readFile(path)) << golden.toStdString();
}

class BuyerGolden : public ::testing::Test {
 protected:
  test::BuyerFiles f;
};

TEST_F(BuyerGolden, TheOverdueInvoices) {
  reports::TDolgNk c;
  c.EdDay = QStringLiteral("3");
  ASSERT_TRUE(c.Work());
  expectBuyerGolden(QStringLiteral("repdnk-FormRepDolgNk.txt"), QStringLiteral("repdnk-buyers.txt"));
  // Every invoice line against the fixture's layout of its own rows: name,
  // credit days, dates, paid, debt and the four ageing columns.
  QJsonObject cond = test::debtsCond();
  cond["day"] = 3;
  QStringList want;
  for (const QJsonValue& v : test::debtsOracle("dolgnk_print", cond)) want << v.toString();
  ASSERT_FALSE(want.isEmpty());
  static const QRegularExpression invoiceLine(QStringLiteral("^\\|[^|]*\\| +\\d+\\|"));
  QStringList got;
  for (const QString& l : cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/repdnk-FormRepDolgNk.txt")))
                              .split(QStringLiteral("\r\n")))
    if (invoiceLine.match(l).hasMatch()) got << l;
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
  reports::TDolgNk2 d;
  d.MgObj = 2;
  d.MgText = QStringLiteral("Петров");
  ASSERT_TRUE(d.Work());
  expectBuyerGolden(QStringLiteral("repdnk2-FormRepDolgNk2.txt"), QStringLiteral("repdnk2-manager2.txt"));
}

TEST_F(BuyerGolden, TheDebtsOfBuyers) {
  globals().UseNal = true;
  reports::TDolgPokup c;
  c.SetTD = {1};
  ASSERT_TRUE(c.Work());
  globals().UseNal = false;
  expectBuyerGolden(QStringLiteral("rep_pur-FormRepDolgPokup.txt"), QStringLiteral("rep_pur-debts.txt"));
  // The buyer and document lines against the fixture's layout of its rows.
  QJsonObject cond = test::debtsCond();
  cond["types"] = QJsonArray{1};
  cond["usenal"] = true;
  QStringList want;
  for (const QJsonValue& v : test::debtsOracle("dolgpokup_print", cond)) want << v.toString();
  ASSERT_FALSE(want.isEmpty());
  QStringList got;
  const QStringList text =
      cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/rep_pur-FormRepDolgPokup.txt"))).split(QStringLiteral("\r\n"));
  for (qsizetype i = text.indexOf(QRegularExpression(QStringLiteral("^Покупатель/документ.*"))) + 2; i > 1 && i < text.size(); ++i)
    if (!text[i].startsWith(QLatin1Char('+')) && !text[i].isEmpty() && !text[i].contains(QStringLiteral("Итого по всем")))
      got << text[i];
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
}

TEST_F(BuyerGolden, TheTurnoverDynamics) {
  reports::TRDinOb c;
  c.CBoxType = 1;
  c.CBoxDif = c.CBoxDifProc = true;
  c.Work();
  expectBuyerGolden(QStringLiteral("dinam_ob-FormRDinOb.txt"), QStringLiteral("dinam_ob-weeks.txt"));
  reports::TRDinOb g;
  g.CBoxType = 2;
  g.ComBoxVid = 2;
  g.CBoxGr = true;
  g.Work();
  expectBuyerGolden(QStringLiteral("dinam_ob-FormRDinOb.txt"), QStringLiteral("dinam_ob-groups.txt"));
}

TEST_F(BuyerGolden, TheAgentsReports) {
  test::debtsPeriod(1, 2, 1, 3);
  reports::TRealiz c;
  ASSERT_TRUE(c.Work());
  expectBuyerGolden(QStringLiteral("r_realiz-FormRepRealiz.txt"), QStringLiteral("r_realiz-all.txt"));
  reports::ParamRec().k = 1004;
  reports::TRealiz one;
  one.CBoxDolg = true;
  ASSERT_TRUE(one.Work());
  expectBuyerGolden(QStringLiteral("r_realiz-FormRepRealiz.txt"), QStringLiteral("r_realiz-agent.txt"));
  reports::TRealizDay d;
  d.EdMax = QStringLiteral("11");
  d.EdProcInt = QStringLiteral("97");
  d.CBoxNacProc = true;
  d.EdProc = QStringLiteral("12,5");
  ASSERT_TRUE(d.Work());
  expectBuyerGolden(QStringLiteral("r_real_d-FormRepRealizDay.txt"), QStringLiteral("r_real_d-reward.txt"));
}

TEST_F(BuyerGolden, TheBuyersSettlements) {
  test::debtsPeriod(1, 2, 1, 4);
  globals().UseNal = true;
  reports::TPurchaser c;
  ASSERT_TRUE(c.Work());
  expectBuyerGolden(QStringLiteral("rep_pur-FormRepPurchaser.txt"), QStringLiteral("rep_pur-settlements.txt"));
  reports::TPurchaser all;
  all.CBoxZSum = all.CBoxNac = all.CBoxNacAll = all.CBoxDolg = all.CBoxDolgIt = all.CBoxNacSale = true;
  all.CBoxProblem = true;
  all.SetTD = {1};
  ASSERT_TRUE(all.Work());
  globals().UseNal = false;
  expectBuyerGolden(QStringLiteral("rep_pur-FormRepPurchaser.txt"), QStringLiteral("rep_pur-columns.txt"));
}

TEST_F(BuyerGolden, TheOverdueDebtByDay) {
  reports::ParamRec().k = 101;
  reports::TOldDolg c;
  c.DTPic = QDate(2024, 2, 1);
  c.EdDay = QStringLiteral("2");
  c.EdDayAdd = QStringLiteral("1");
  ASSERT_TRUE(c.Work());
  expectBuyerGolden(QStringLiteral("OldDolg-FormRepOldDolg.txt"), QStringLiteral("OldDolg-february.txt"));
  // Each client's line (number 3, code 6, credit days, then a day's
  // overdue debt in 10 for each of the 29 days) and the day totals against
  // the buyers' fixture over the same store.
  const QJsonObject want =
      QJsonDocument::fromJson(test::runFixture({test::reportFixture(QStringLiteral("debts.py")), QStringLiteral("olddolg"),
                                                test::debtsJson(), QStringLiteral(R"({"month":[2,24],"kl":101,"day":2,"add":1})")}))
          .object();
  QStringList expected;
  int n = 0;
  const auto days = [](const QJsonArray& v) {
    QString t;
    for (const QJsonValue& x : v) t += QString::number(x.toDouble(), 'f', 2).rightJustified(10);
    return t;
  };
  for (const QJsonValue& v : want["rows"].toArray()) {
    const QJsonArray r = v.toArray();
    expected << QString::number(++n).rightJustified(3) + QString::number(r[0].toInt()).rightJustified(6) + QStringLiteral(" ") +
                    QString::number(r[1].toInt()) + QStringLiteral(" ") + days(r[2].toArray());
  }
  expected << days(want["days"].toArray());
  ASSERT_EQ(n, 4);
  QStringList got;
  for (const QString& l : cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/OldDolg-FormRepOldDolg.txt")))
                              .split(QStringLiteral("\r\n"))) {
    if (l.contains(QStringLiteral("Итого за день :")))
      got << l.right(290);
    else if (l.size() > 300 && l.left(3).trimmed().toInt() > 0)
      // The name stands between the code and the credit days.
      got << l.left(9) + QStringLiteral(" ") + l.mid(9, l.size() - 9 - 290).section(QLatin1Char(' '), -1) + QStringLiteral(" ") +
                 l.right(290);
  }
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(BuyerGolden, TheTurnoversWithClients) {
  test::debtsPeriod(1, 2, 1, 4);
  reports::TKlients c;
  ASSERT_TRUE(c.Work());
  expectBuyerGolden(QStringLiteral("oborot-FormRepKlients.txt"), QStringLiteral("oborot-all.txt"));
}

}  // namespace
}  // namespace lmw
