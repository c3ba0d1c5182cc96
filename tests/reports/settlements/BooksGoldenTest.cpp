// The print views of the tax books and the firm's results byte for byte
// against their golden copies in tests/reports/settlements/golden/books
// (Windows-1251, CR LF, the clock of the tests; LMW_UPDATE_GOLDEN rewrites
// the copies: read the diff against the layouts before committing it).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "base/CodePage.h"
#include "reports/settlements/BooksFixture.h"
#include "reports/settlements/books/FirmBooks.h"
#include "reports/settlements/results/FirmResults.h"
#include "shell/Kurs.h"

namespace lmw {
namespace {

using namespace reports;

void expectBookGolden(const QString& tempName, const QString& golden) {
  const QByteArray text = test::readFile(globals().DirTemp + QLatin1Char('/') + tempName);
  const QString path = test::fixturePath(QStringLiteral("reports/settlements/golden/books/") + golden);
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(path, text);
  EXPECT_EQ(cp::fromCp1251(text).toStdString(), cp::fromCp1251(test::readFile(path)).toStdString()) << golden.toStdString();
  EXPECT_EQ(text, test::readFile(path)) << golden.toStdString();
}

// The turnover sheet's golden, the same in both storage modes.
void sheetGolden() {
  globals().FirmName = QStringLiteral("ООО Фирма");
  TBuhOb c;
  c.CheckedR1 = {0}, c.CheckedR2 = {5}, c.CheckedP1 = {1}, c.CheckedP2 = {2};
  c.Work();
  expectBookGolden(c.PrintFN, QStringLiteral("BuhOb-january.txt"));
}

class BooksGolden : public ::testing::Test {
 protected:
  test::BooksFiles f;
  void SetUp() override {
    globals().FirmName = QStringLiteral("ООО Фирма");
    globals().FirmINN = QStringLiteral("7700000000");
  }
};

TEST_F(BooksGolden, TheGoodsBooks) {
  TBookPMRun pm;
  pm.CheckedPNDS = {0, 2}, pm.CheckedRNDS = {0};
  pm.EdCount = QStringLiteral("6");
  ASSERT_TRUE(pm.Work());
  expectBookGolden(pm.PrintFN, QStringLiteral("book_pm-goods.txt"));
  TBookPMRun envd(TBookPMRun::Envd);
  envd.CheckedR = {5};
  ASSERT_TRUE(envd.Work());
  expectBookGolden(envd.PrintFN, QStringLiteral("book_en-move-type.txt"));
  TBookPMRun opt(TBookPMRun::Opt);
  opt.CheckedM = {5}, opt.CheckedR = {5};
  ASSERT_TRUE(opt.Work());
  expectBookGolden(opt.PrintFN, QStringLiteral("book_pm-wholesale.txt"));
}

TEST_F(BooksGolden, TheMoneyBook) {
  TBookMoneyPMRun c;
  c.EdCount = QStringLiteral("2");
  ASSERT_TRUE(c.Work());
  expectBookGolden(c.PrintFN, QStringLiteral("book_mpm-two-breaks.txt"));
}

TEST_F(BooksGolden, TheOlderSalesBook) {
  test::booksPeriod(31, 12, 18, 1, 2, 19);
  TSaleBookRun c;
  ASSERT_TRUE(c.Work());
  expectBookGolden(c.PrintFN, QStringLiteral("salebook-period.txt"));
  // Its data rows and totals as the fixture lays out its own reading of the
  // invoices; by hand, invoice 1 of 358.00 holds 240.00 at 20 % (200.00 and
  // 40.00 VAT), the rest at 18 % in the total only.
  QStringList want;
  for (const QJsonValue& v :
       test::booksOracle("salebook", {{"begin", QJsonArray{31, 12, 18}}, {"end", QJsonArray{1, 2, 19}}}))
    want << v.toString();
  ASSERT_FALSE(want.isEmpty());
  EXPECT_TRUE(want[0].contains(QStringLiteral("|      358.00|      200.00|       40.00|        0.00|")));
  QStringList got;
  for (const QString& l : test::bookPrint(c.PrintFN))
    if ((l.size() > 20 && l.at(3) == QLatin1Char('.') && l.startsWith(QLatin1Char('|'))) || l.contains(QStringLiteral("Всего |")))
      got << l;
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
}

TEST_F(BooksGolden, TheTurnoverSheet) { sheetGolden(); }

class BooksGoldenSql : public test::BooksSql {};
TEST_F(BooksGoldenSql, TheTurnoverSheet) { sheetGolden(); }

TEST_F(BooksGolden, TheBalanceReports) {
  shell::TVKursList& k = shell::vkursList();
  k.ReadKursAll();
  k.Insert(shell::MakeVKurs(1, 1, 19, 2, 2));
  k.SaveData();
  globals().BoxKinds[0].Price = 3;
  test::booksPeriod(10, 12, 18, 1, 2, 19);
  TBalans2 p;
  p.Ed06 = QStringLiteral("102;");
  ASSERT_TRUE(p.Work());
  expectBookGolden(p.PrintFN, QStringLiteral("bal02-roubles.txt"));
  TBalans3 s;
  s.Ed06 = QStringLiteral("102;"), s.Ed07 = QStringLiteral("101;");
  ASSERT_TRUE(s.Work());
  expectBookGolden(s.PrintFN, QStringLiteral("bal03-now.txt"));
  test::booksPeriod(1, 1, 19, 1, 2, 19);
  TBalans4 t;
  t.Ed010 = QStringLiteral("0;100;");
  ASSERT_TRUE(t.Work());
  expectBookGolden(t.PrintFN, QStringLiteral("bal04-cash.txt"));
}

}  // namespace
}  // namespace lmw
