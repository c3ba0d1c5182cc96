// The print views of the buyers' debt and turnover reports byte for byte
// against their golden copies in tests/reports/settlements/golden
// (Windows-1251, CR LF, the clock of the tests; LMW_UPDATE_GOLDEN rewrites
// the copies: read the diff against the layouts before committing it).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <optional>
#include <string>

#include "base/text/CodePage.h"
#include "platform/sys/KeptThreads.h"
#include "reports/settlements/BuyerFixture.h"
#include "reports/settlements/LaidOut.h"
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

// Which lines of a print take part: empty lines (after the first line
// taken) with `blanks`, each cut to `cut` characters, a line equal to
// `drop` left out.
struct PrintCut {
  bool blanks = false;
  int cut = -1;
  QString drop;
};

// The print's lines from the first that `from` matches (the one after it
// with `after`), frame lines left out, against the fixture's layout of its
// own reading of the store (debts.py REPORT_print): the figures a golden
// copy alone would take as they first came out.
void expectPrintLines(const QString& tempName, const QString& from, bool after, const char* report,
                      const QJsonObject& cond, const PrintCut& k = {}) {
  const QStringList text =
      cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + tempName)).split(QStringLiteral("\r\n"));
  const qsizetype at = text.indexOf(QRegularExpression(from));
  ASSERT_GE(at, 0) << tempName.toStdString();
  QStringList want;
  for (const QJsonValue& v : test::debtsOracle(report, cond)) want << v.toString();
  ASSERT_FALSE(want.isEmpty()) << report;
  QStringList got;
  for (qsizetype i = at + (after ? 1 : 0); i < text.size() && got.size() < want.size(); ++i) {
    const QString& l = text[i];
    if (l.startsWith(QLatin1Char('+')) || (l.isEmpty() && (!k.blanks || got.isEmpty())) || (!k.drop.isEmpty() && l == k.drop))
      continue;
    got << (k.cut > 0 ? l.left(k.cut) : l);
  }
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString()) << report;
}

class BuyerGolden : public ::testing::Test {
 protected:
  test::BuyerFiles f;
};

// The overdue print made in pieces at once, a piece from each change of
// buyer on, on the parts' threads or all on the caller's, is the one made in
// one piece, which the test above holds against its golden copy and the
// fixture's oracle: the totals cross the pieces as they cross the buyers.
TEST_F(BuyerGolden, TheOverduePrintMadeInPiecesIsTheSame) {
  const QString file = globals().DirTemp + QStringLiteral("/repdnk-FormRepDolgNk.txt");
  auto run = [&](size_t pieceRows, QStringList& lines) {
    reports::TDolgNk c;
    c.EdDay = QStringLiteral("3");
    c.PieceRows = pieceRows;
    EXPECT_TRUE(c.Work());
    lines = c.MemoPrint.mid(1);  // the first line is the time stamp
    QByteArray text = test::readFile(file);
    return text.mid(text.indexOf('\n'));
  };
  QStringList wantLines;
  const QByteArray want = run(size_t(1) << 30, wantLines);
  int buyerTotals = 0;
  for (const QString& l : wantLines) buyerTotals += l.contains(QStringLiteral("Итого по покупателю")) ? 1 : 0;
  ASSERT_GE(buyerTotals, 3);  // pieces of one row begin at several buyers
  for (const size_t rows : {size_t(1), size_t(2), size_t(5)})
    for (const bool onThreads : {false, true}) {
      SCOPED_TRACE(std::to_string(rows) + (onThreads ? " on the parts' threads" : " on the caller's"));
      std::optional<sys::HeldWakeUps> held;
      std::optional<sys::PartsKeepToTheirThreads> kept;
      if (onThreads) kept.emplace();
      else held.emplace();
      QStringList lines;
      EXPECT_EQ(run(rows, lines), want);
      EXPECT_EQ(lines, wantLines);
    }
}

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
  // The whole table against the fixture's rows of manager 2: each invoice,
  // the buyer's, the manager's and the grand totals.
  cond = test::debtsCond();
  cond["mg"] = 2;
  cond["mnames"] = QJsonObject{{"1", QStringLiteral("Иванов")}, {"2", QStringLiteral("Петров")}};
  test::expectLaidOut(QStringLiteral("repdnk2-FormRepDolgNk2.txt"), QStringLiteral("^\\+-+\\+$"), 0, "settle_print.py", "dolgnk2",
                      test::debtsJson(), cond);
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
  // By hand: Бета's weeks are 100, 0, 0, 400, 300; the totals 3100, 0, 650,
  // 400, 300.
  const QString weeks = cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/dinam_ob-FormRDinOb.txt")));
  EXPECT_TRUE(weeks.contains(QStringLiteral("Итого :     3100.00       0.00   -3100.00 -100.00     650.00")));
  const QString rows = QStringLiteral("^ +1\\..*");
  expectPrintLines(QStringLiteral("dinam_ob-FormRDinOb.txt"), rows, false, "dinob_print",
                   {{"begin", QJsonArray{1, 2, 24}}, {"type", 1}, {"dif", true}, {"difproc", true}}, {true, -1, {}});
  reports::TRDinOb g;
  g.CBoxType = 2;
  g.ComBoxVid = 2;
  g.CBoxGr = true;
  g.Work();
  expectBuyerGolden(QStringLiteral("dinam_ob-FormRDinOb.txt"), QStringLiteral("dinam_ob-groups.txt"));
  expectPrintLines(QStringLiteral("dinam_ob-FormRDinOb.txt"), rows, false, "dinob_print",
                   {{"begin", QJsonArray{1, 2, 24}}, {"type", 2}, {"vid", 2}, {"gr", true}}, {true, -1, {}});
}

TEST_F(BuyerGolden, TheAgentsReports) {
  test::debtsPeriod(1, 2, 1, 3);
  reports::TRealiz c;
  ASSERT_TRUE(c.Work());
  expectBuyerGolden(QStringLiteral("r_realiz-FormRepRealiz.txt"), QStringLiteral("r_realiz-all.txt"));
  // The rows' figures and the totals (the notes beyond column 69 are the
  // directory's texts).
  const QString heading = QStringLiteral("^Дата отп.*");
  QJsonObject cond = test::debtsCond(1, 2, 1, 3);
  expectPrintLines(QStringLiteral("r_realiz-FormRepRealiz.txt"), heading, true, "realiz_print", cond, {false, 69, {}});
  reports::ParamRec().k = 1004;
  reports::TRealiz one;
  one.CBoxDolg = true;
  ASSERT_TRUE(one.Work());
  expectBuyerGolden(QStringLiteral("r_realiz-FormRepRealiz.txt"), QStringLiteral("r_realiz-agent.txt"));
  cond["kl"] = 1004;
  cond["dolg"] = true;
  expectPrintLines(QStringLiteral("r_realiz-FormRepRealiz.txt"), heading, true, "realiz_print", cond, {false, 69, {}});
  reports::TRealizDay d;
  d.EdMax = QStringLiteral("11");
  d.EdProcInt = QStringLiteral("97");
  d.CBoxNacProc = true;
  d.EdProc = QStringLiteral("12,5");
  ASSERT_TRUE(d.Work());
  expectBuyerGolden(QStringLiteral("r_real_d-FormRepRealizDay.txt"), QStringLiteral("r_real_d-reward.txt"));
  // By hand: paid 995 of 1000 with a markup of 200, 12.5 % of the paid
  // markup is 24.88.
  cond = test::debtsCond(1, 2, 1, 3);
  cond["kl"] = 1004, cond["day"] = true, cond["max"] = "11", cond["proc"] = "97", cond["reward"] = 12.5;
  expectPrintLines(QStringLiteral("r_real_d-FormRepRealizDay.txt"), QStringLiteral("^Дата прод.*"), true,
                   "realiz_print", cond);
  EXPECT_TRUE(test::debtsOracle("realiz_print", cond)[0].toString().endsWith(QStringLiteral("1000.00       24.88")));
}

TEST_F(BuyerGolden, TheBuyersSettlements) {
  test::debtsPeriod(1, 2, 1, 4);
  globals().UseNal = true;
  reports::TPurchaser c;
  ASSERT_TRUE(c.Work());
  expectBuyerGolden(QStringLiteral("rep_pur-FormRepPurchaser.txt"), QStringLiteral("rep_pur-settlements.txt"));
  // Both sections' rows and the three totals, "Текущие документы " between.
  const QString heading = QStringLiteral("^Оплата предыдущих документов.*");
  QJsonObject cond = test::debtsCond(1, 2, 1, 4);
  cond["usenal"] = true;
  const auto purchaser = [&](const QJsonObject& c) {
    expectPrintLines(QStringLiteral("rep_pur-FormRepPurchaser.txt"), heading, true, "purchaser_print", c,
                     {false, -1, QStringLiteral("Текущие документы ")});
  };
  purchaser(cond);
  reports::TPurchaser all;
  all.CBoxZSum = all.CBoxNac = all.CBoxNacAll = all.CBoxDolg = all.CBoxDolgIt = all.CBoxNacSale = true;
  all.CBoxProblem = true;
  all.SetTD = {1};
  ASSERT_TRUE(all.Work());
  globals().UseNal = false;
  expectBuyerGolden(QStringLiteral("rep_pur-FormRepPurchaser.txt"), QStringLiteral("rep_pur-columns.txt"));
  cond["problem"] = true;
  cond["types"] = QJsonArray{1};
  cond["cols"] = QJsonArray{"z", "nac", "nacall", "dolg", "dolgit", "nacsale"};
  purchaser(cond);
  // By hand: Гамма's invoice 10, 1000 less 800 bought, paid 995: the paid
  // markup 199, the markup 200 at 25 %, 5 owed.
  EXPECT_TRUE(test::debtsOracle("purchaser_print", cond)[6].toString().contains(
      QStringLiteral("1000.00      995.00        0.00      800.00      199.00      200.00 25.0        5.00")));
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
  // The client lines, the groups' subtotals and the grand totals.
  expectPrintLines(QStringLiteral("oborot-FormRepKlients.txt"), QStringLiteral("^ +кол-во.*"), true, "klients_print",
                   test::debtsCond(1, 2, 1, 4), {true, -1, {}});
}

}  // namespace
}  // namespace lmw
