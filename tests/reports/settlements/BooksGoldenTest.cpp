// The print views of the tax books and the firm's results byte for byte
// against their golden copies in tests/reports/settlements/golden/books
// (Windows-1251, CR LF, the clock of the tests; LMW_UPDATE_GOLDEN rewrites
// the copies: read the diff against the layouts before committing it).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "base/text/CodePage.h"
#include "reports/settlements/BooksFixture.h"
#include "reports/settlements/LaidOut.h"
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
  // By hand: shipments of types 0 and 5 in January, 1046.00 with 136.00 of
  // VAT; payments of kinds 1 and 2, 920.00.
  const QStringList lines = test::bookPrint(c.PrintFN);
  EXPECT_EQ(lines.mid(7, 3).join(QLatin1Char('\n')).toStdString(),
            QStringLiteral(" Отгрузка/оплата |            |            |     1046.00|      920.00|            |            |\n"
                           "             НДС |            |            |        0.00|      136.00|            |            |\n"
                           "             НСП |            |            |        0.00|        0.00|            |            |")
                .toStdString());
  for (const QString& l : lines)
    if (l.startsWith(QLatin1Char('+'))) {
      EXPECT_EQ(l.size(), 96) << l.toStdString();
    }
}

// A balance report's lines from `from` on, each a label and its amount with
// two decimals in its width (none: the label alone), as the reports' layout
// gives them.
struct Amount {
  const char* label;
  double value;
  int width;
};
void expectAmountLines(const QString& printFN, int from, std::initializer_list<Amount> want) {
  QStringList expected;
  for (const Amount& a : want)
    expected << QString::fromUtf8(a.label) + (a.width ? QString::number(a.value, 'f', 2).rightJustified(a.width) : QString());
  EXPECT_EQ(test::bookPrint(printFN).mid(from, expected.size()).join(QLatin1Char('\n')).toStdString(),
            expected.join(QLatin1Char('\n')).toStdString());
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
  // The whole book as the fixture lays it out from the store: every row's
  // 21 columns, the heading again after six rows, the totals. By hand: 3
  // loaves bought at 90 with 10 % VAT cost 3 x 81.82 = 245.45 and sell at
  // 100.00 + 10.00 VAT; the book's result is 300.00 - 245.45.
  test::expectLaidOut(pm.PrintFN, QStringLiteral("^$"), 0, "books_print.py", "goods", test::booksJson(),
                      {{"begin", QJsonArray{1, 1, 19}}, {"end", QJsonArray{1, 2, 19}}, {"pnds", QJsonArray{0, 2}},
                       {"rnds", QJsonArray{0}}, {"count", 6}});
  EXPECT_EQ(test::bookPrint(pm.PrintFN).filter(QStringLiteral("|Хлеб ")).value(0).mid(54),
            QStringLiteral("       - |       - |       - |     3.00|   245.45|   100.00|    10.00|       - |   110.00|     3.00|"
                           "   300.00|    30.00|   330.00|       - |   330.00|    54.55|"));
  TBookPMRun envd(TBookPMRun::Envd);
  envd.CheckedR = {5};
  ASSERT_TRUE(envd.Work());
  expectBookGolden(envd.PrintFN, QStringLiteral("book_en-move-type.txt"));
  const QJsonObject january{{"begin", QJsonArray{1, 1, 19}}, {"end", QJsonArray{1, 2, 19}}};
  QJsonObject cond = january;
  cond["r"] = QJsonArray{5};
  test::expectLaidOut(envd.PrintFN, QStringLiteral("^$"), 0, "books_print.py", "envd", test::booksJson(), cond);
  TBookPMRun opt(TBookPMRun::Opt);
  opt.CheckedM = {5}, opt.CheckedR = {5};
  ASSERT_TRUE(opt.Work());
  expectBookGolden(opt.PrintFN, QStringLiteral("book_pm-wholesale.txt"));
  // Invoice 4 of type 5 twice: once at its purchase price for accounting as
  // a transfer, once as sold.
  cond["m"] = QJsonArray{5};
  test::expectLaidOut(opt.PrintFN, QStringLiteral("^$"), 0, "books_print.py", "opt", test::booksJson(), cond);
}

TEST_F(BooksGolden, TheMoneyBook) {
  TBookMoneyPMRun c;
  c.EdCount = QStringLiteral("2");
  ASSERT_TRUE(c.Work());
  expectBookGolden(c.PrintFN, QStringLiteral("book_mpm-two-breaks.txt"));
  // The whole book as the fixture lays it out from the money operations:
  // two rows a page, each page's sums, the period's. By hand: 500 + 120 on
  // the first page, -40 of the return and 300 paid out on the second, 75.50
  // on the last; 580.00 and 375.50 for the period.
  test::expectLaidOut(c.PrintFN, QStringLiteral("^ +ДОХОДЫ И РАСХОДЫ.*"), 0, "books_print.py", "money", test::booksJson(),
                      {{"begin", QJsonArray{1, 1, 19}}, {"end", QJsonArray{1, 2, 19}}, {"count", 2}});
  EXPECT_TRUE(test::bookPrint(c.PrintFN).contains(
      QStringLiteral("|                                          Итого за период    |      580.00|      580.00|      375.50|      375.50|")));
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
  // The figures worked by hand for this store and period (the firm's results
  // tests): sales 2604, their cost 2140, costs 60 (10 of goods, 50 paid to
  // "Реклама"), other income -375.50; so 464, 404 and 28.50.
  expectAmountLines(p.PrintFN, 4,
                    {{" Доход с продаж             ", 2604, 12}, {" Стоимость проданных товаров", 2140, 12},
                     {" Валовая прибыль            ", 464, 24}, {" Издержки обращения         ", 60, 12},
                     {" Чистая прибыль от торговли ", 404, 24}, {" Прочие доходы              ", -375.5, 12},
                     {" Итоговая прибыль           ", 28.5, 24}, {"", 0, 0}});
  TBalans3 s;
  s.Ed06 = QStringLiteral("102;"), s.Ed07 = QStringLiteral("101;");
  ASSERT_TRUE(s.Work());
  expectBookGolden(s.PrintFN, QStringLiteral("bal03-now.txt"));
  // By hand: goods of 56 in the currency at today's rate 2, money 124.50,
  // buyers' debts 1525, suppliers' 1258.50.
  expectAmountLines(s.PrintFN, 3,
                    {{" рубли", 0, 0}, {"     Товары на складе", 112, 12}, {"               Деньги", 124.5, 12},
                     {"    Долги покупателей", 1525, 12}, {"         Итого активы", 1761.5, 24},
                     {"    Долги поставщикам", 1258.5, 12}, {"  Итого чистые активы", 503, 24}, {"", 0, 0},
                     {" у.е. курс - ", 2, 4}, {"     Товары на складе", 56, 12}, {"               Деньги", 62.25, 12},
                     {"    Долги покупателей", 762.5, 12}, {"         Итого активы", 880.75, 24},
                     {"    Долги поставщикам", 629.25, 12}, {"  Итого чистые активы", 251.5, 24}, {"", 0, 0}});
  test::booksPeriod(1, 1, 19, 1, 2, 19);
  TBalans4 t;
  t.Ed010 = QStringLiteral("0;100;");
  ASSERT_TRUE(t.Work());
  expectBookGolden(t.PrintFN, QStringLiteral("bal04-cash.txt"));
  // By hand: -950 at the start, 820 in, 665.50 out of which 375.50 to the
  // suppliers and 40 of a return.
  const char* const rule = " -------------------------------------------";
  const char* const shortRule = " ---------------------------- ";
  expectAmountLines(t.PrintFN, 3,
                    {{" Остаток на начало            ", -950, 12}, {rule, 0, 0}, {" Приход денег в кассу         ", 820, 12},
                     {shortRule, 0, 0}, {" Расход денег из кассы        ", 665.5, 12}, {"   в т.ч. под отчет           ", 0, 24},
                     {"          выплата поставщикам ", 375.5, 24}, {"          накладные расходы   ", 0, 24},
                     {"          инкассация          ", 0, 24}, {"          возвраты            ", 40, 24}, {shortRule, 0, 0},
                     {" Остаток                      ", -795.5, 12}, {rule, 0, 0}, {"", 0, 0}});
}

}  // namespace
}  // namespace lmw
