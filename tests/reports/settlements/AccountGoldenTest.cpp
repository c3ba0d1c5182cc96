// The print views of the account cards, the card of mutual settlements by
// account, the list of operations and the supplier reports byte for byte
// against their golden copies (Windows-1251, the clock of the tests;
// LMW_UPDATE_GOLDEN rewrites them).
#include <gtest/gtest.h>

#include "base/CodePage.h"
#include "reports/settlements/cards/AccountCard.h"
#include "reports/settlements/AccountsFixture.h"
#include "reports/settlements/CardText.h"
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
}

TEST_F(AccountGolden, TheListOfOperations) {
  reports::ParamRec().h = 0;
  reports::TRepListOperSh l;
  l.Work();
  expectAccountGolden(QStringLiteral("karta27-FormRepListOperSh.txt"), QStringLiteral("karta27-warehouse.txt"));
}

TEST_F(AccountGolden, TheSupplierReports) {
  globals().FlagUseFastOpt = true;
  reports::TRepPst r;
  r.Pst = 1002;
  r.CBoxMP = true;
  ASSERT_TRUE(r.Work());
  expectAccountGolden(QStringLiteral("rep_pst-FormRepPst.txt"), QStringLiteral("rep_pst-1002.txt"));
  globals().FlagUseFastOpt = false;
  reports::TRepPstDC dc;
  dc.Pst = 1002;
  dc.CBoxDatPr = true;
  ASSERT_TRUE(dc.Work());
  expectAccountGolden(QStringLiteral("rep_pst2-FormRepPstDC.txt"), QStringLiteral("rep_pst2-1002.txt"));
}

}  // namespace
}  // namespace lmw
