// The print views of the account cards, the card of mutual settlements by
// account, the list of operations and the supplier reports byte for byte
// against their golden copies (Windows-1251, the clock of the tests;
// LMW_UPDATE_GOLDEN rewrites them).
#include <gtest/gtest.h>

#include <cmath>

#include <QJsonArray>
#include <QRegularExpression>

#include "base/text/CodePage.h"
#include "reports/settlements/cards/AccountCard.h"
#include "reports/settlements/AccountsFixture.h"
#include "reports/settlements/CardText.h"
#include "reports/settlements/LaidOut.h"
#include "reports/settlements/cards/ListOperSh.h"
#include "reports/settlements/cards/MoveKS.h"
#include "reports/settlements/debts/RepPst.h"

namespace lmw {
namespace {

void expectAccountGolden(const QString& tempName, const QString& golden) {
  const QByteArray text = test::readFile(globals().DirTemp + QLatin1Char('/') + tempName);
  const QString path = test::fixturePath(QStringLiteral("reports/settlements/golden/") + golden);
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(path, text);
  EXPECT_EQ(cp::fromCp1251(text).toStdString(), cp::fromCp1251(test::readFile(path)).toStdString()) << golden.toStdString();
  EXPECT_EQ(text, test::readFile(path)) << golden.toStdString();
}

class AccountGolden : public ::testing::Test {
 protected:
  test::AccountFiles f;
};

TEST_F(AccountGolden, TheAccountCard) {
  reports::ParamRec().h = 0;
  reports::TMoveSh m;
  m.Work();
  expectAccountGolden(QStringLiteral("karta2-FormMoveSh.txt"), QStringLiteral("karta2-warehouse.txt"));
  // Its operations and totals against the accounts fixture's card.
  const QJsonObject want = test::accountsOracle("card", {{"sh", 0}, {"org", 1000}});
  ASSERT_FALSE(want.isEmpty());
  test::CardFigures w = test::cardFiguresOf(want["opening"].toDouble(), want["rows"].toArray(), 4, 5);
  EXPECT_EQ(w.lines.last().section(QLatin1Char(' '), 2), QString::number(want["closing"].toDouble()));
  test::expectCardFigures(globals().DirTemp + QStringLiteral("/karta2-FormMoveSh.txt"), w);
}

TEST_F(AccountGolden, TheCardWithPrices) {
  reports::ParamRec().h = 0;
  globals().BoxKinds[0].Price = 1.5;
  for (int price : {0, 1}) {
    reports::TRepMoveSh2 m;
    m.RGCen = price;
    m.Work();
    expectAccountGolden(QStringLiteral("karta2a-FormRepMoveSh2.txt"),
                        price ? QStringLiteral("karta2a-purchase.txt") : QStringLiteral("karta2a-accounting.txt"));
    const QJsonObject want =
        test::accountsOracle("card2", {{"sh", 0}, {"price", price}, {"boxes", QJsonArray{1.5, 0, 0}}});
    ASSERT_FALSE(want.isEmpty());
    test::expectCardFigures(globals().DirTemp + QStringLiteral("/karta2a-FormRepMoveSh2.txt"),
                            test::cardFiguresOf(want["opening"].toDouble(), want["rows"].toArray(), 2, 3));
  }
}

TEST_F(AccountGolden, TheCardByAccount) {
  reports::ParamRec().k = 1001;
  reports::ParamRec().h = 1;
  globals().UseRub = false;
  reports::TMoveKS m;
  ASSERT_TRUE(m.Work());
  expectAccountGolden(QStringLiteral("karta70-FormMoveKS.txt"), QStringLiteral("karta70-rate90.txt"));
  // Its operations, running debt and turnovers against the fixture's card
  // of the client on the account.
  const QJsonObject want = test::accountsOracle("ks", {{"kl", 1001}, {"sh", 1}, {"userub", false}});
  ASSERT_FALSE(want.isEmpty());
  test::CardFigures w = test::cardFiguresOf(want["opening"].toDouble(), want["rows"].toArray(), 3, 4);
  EXPECT_EQ(w.lines.last().section(QLatin1Char(' '), 2), QString::number(want["closing"].toDouble()));
  test::expectCardFigures(globals().DirTemp + QStringLiteral("/karta70-FormMoveKS.txt"), w);
}

TEST_F(AccountGolden, TheListOfOperations) {
  reports::ParamRec().h = 0;
  reports::TRepListOperSh l;
  l.Work();
  expectAccountGolden(QStringLiteral("karta27-FormRepListOperSh.txt"), QStringLiteral("karta27-warehouse.txt"));
  // Each row's number (a money operation's text names the document it pays,
  // not its own) and its amounts in their 12-wide columns, and the turnover
  // line, as the layout lays out the fixture's list: amounts with "'"
  // between thousands and no decimals when whole, 12 blanks for none.
  const QJsonObject want = test::accountsOracle("list", {{"sh", 0}, {"fkl", -1}, {"fsh", -1}});
  const QJsonArray rows = want["rows"].toArray();
  ASSERT_EQ(rows.size(), 12);
  const auto amount = [](const QJsonValue& v) {
    if (v.isNull()) return QString(12, QLatin1Char(' '));
    const double x = v.toDouble();
    QString t = QString::number(std::abs(x), 'f', x == std::floor(x) ? 0 : 2);
    for (qsizetype i = t.indexOf(QLatin1Char('.')) < 0 ? t.size() : t.indexOf(QLatin1Char('.')); i > 3; i -= 3)
      t.insert(i - 3, QLatin1Char('\''));
    return ((x < 0 ? QStringLiteral("-") : QString()) + t).rightJustified(12);
  };
  QStringList expected, got;
  for (const QJsonValue& v : rows) {
    const QJsonArray r = v.toArray();
    expected << (r[1].toInt() == 5 ? QStringLiteral("-") : QString::number(r[0].toInt())) + QStringLiteral(" | ") + amount(r[3]) +
                    QStringLiteral(" | ") + amount(r[4]) + QStringLiteral(" | ");
  }
  expected << QStringLiteral("| ") + QStringLiteral("Обороты за период ").rightJustified(61) + QStringLiteral(" | ") + amount(want["out"]) +
                  QStringLiteral(" | ") + amount(want["in"]) + QStringLiteral(" | ");
  static const QRegularExpression row(QStringLiteral("^\\|\\d\\d\\.\\d\\d\\.\\d\\d\\|(.{54})\\| (.*)$"));
  static const QRegularExpression number(QStringLiteral("^(?!док\\.N).*? N (\\d+)"));
  for (const QString& l :
       cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/karta27-FormRepListOperSh.txt"))).split(QStringLiteral("\r\n"))) {
    const QRegularExpressionMatch m = row.match(l);
    if (m.hasMatch()) {
      const QRegularExpressionMatch n = number.match(m.captured(1));
      got << (n.hasMatch() ? n.captured(1) : QStringLiteral("-")) + QStringLiteral(" | ") + m.captured(2);
    } else if (l.contains(QStringLiteral("Обороты за период"))) {
      got << l;
    }
  }
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(AccountGolden, TheSupplierReports) {
  globals().FlagUseFastOpt = true;
  reports::TRepPst r;
  r.Pst = 1002;
  r.CBoxMP = true;
  ASSERT_TRUE(r.Work());
  expectAccountGolden(QStringLiteral("rep_pst-FormRepPst.txt"), QStringLiteral("rep_pst-1002.txt"));
  // From the goods section down as the fixture lays out its own rows: the
  // goods with their minimum lots, the documents with the running debt, the
  // final calculation. By hand: 400 owed, 750 received, 100 sent back, 270
  // paid, 8 revalued away leave 772; less the stock's 1582, -810.
  const QString goods = QStringLiteral("^ Обороты и остатки по товарам$");
  QJsonObject cond{{"begin", test::march()}, {"end", test::april()}, {"pst", 1002}, {"mp", true}};
  test::expectLaidOut(QStringLiteral("rep_pst-FormRepPst.txt"), goods, 0, "settle_print.py", "pst", test::accountsJson(), cond);
  EXPECT_TRUE(cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/rep_pst-FormRepPst.txt")))
                  .contains(QStringLiteral(" Долг на             01.04.24      772.00\r\n")));
  globals().FlagUseFastOpt = false;
  reports::TRepPstDC dc;
  dc.Pst = 1002;
  dc.CBoxDatPr = true;
  ASSERT_TRUE(dc.Work());
  expectAccountGolden(QStringLiteral("rep_pst2-FormRepPstDC.txt"), QStringLiteral("rep_pst2-1002.txt"));
  // By price and receipt date: Кофе sold at 100 instead of 130 moves the
  // unit from the 130 row to a row of its own.
  cond.remove("mp");
  cond["datpr"] = true;
  test::expectLaidOut(QStringLiteral("rep_pst2-FormRepPstDC.txt"), goods, 0, "settle_print.py", "pstdc", test::accountsJson(),
                      cond);
}

}  // namespace
}  // namespace lmw
