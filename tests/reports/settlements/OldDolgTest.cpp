// The overdue debt of buyers by day of a month against the oracle of
// tests/reports/fixture/debts.py and its cases.
#include <gtest/gtest.h>

#include "reports/settlements/BuyerFixture.h"
#include "reports/settlements/SettlementRows.h"
#include "reports/settlements/debts/OldDolg.h"
#include "base/text/CodePage.h"

namespace lmw {
namespace {

using reports::TOldDolg;

class OldDolg : public ::testing::Test {
 protected:
  test::BuyerFiles f;
};

using test::overdueDaysRows;

TEST_F(OldDolg, TheDaysAreTheOraclesOnes) {
  struct Case {
    int m;
    int32_t kl;
    const char *day, *add;
  };
  for (const Case& k : {Case{2, -1, "0", "0"}, Case{3, -1, "0", "0"}, Case{2, 101, "3", "2"}, Case{3, -1, "x", "5"},
                        Case{3, 102, "2", "y"}, Case{1, -1, "0", "0"}}) {
    SCOPED_TRACE(testing::Message() << k.m << " " << k.kl << " " << k.day << " " << k.add);
    reports::ParamRec().k = k.kl;
    TOldDolg c;
    c.DTPic = QDate(2024, k.m, 1);
    c.EdDay = QString::fromLatin1(k.day);
    c.EdDayAdd = QString::fromLatin1(k.add);
    ASSERT_TRUE(c.Work());
    const QJsonObject cond{{"month", QJsonArray{k.m, 24}}, {"kl", k.kl}, {"day", k.day}, {"add", k.add}};
    const QJsonObject want = QJsonDocument::fromJson(test::runFixture({test::reportFixture(QStringLiteral("debts.py")),
                                                                       QStringLiteral("olddolg"), test::debtsJson(),
                                                                       QString::fromUtf8(QJsonDocument(cond).toJson())}))
                                 .object();
    EXPECT_EQ(QJsonDocument(overdueDaysRows(c)).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(want).toJson(QJsonDocument::Compact).toStdString());
  }
}

// A leap February has 29 columns; with 10 credit days an invoice of the 5th
// is within its term on days 5 to 14 and overdue from the 15th; a buyer with
// 0 days owes his whole balance every day; " Итого : " accumulates.
TEST_F(OldDolg, DayCases) {
  TOldDolg c;
  c.DTPic = QDate(2024, 2, 1);
  ASSERT_TRUE(c.Work());
  EXPECT_EQ(c.MaxDay, 29);
  const reports::TDolgM* beta = nullptr;
  const reports::TDolgM* alfa = nullptr;
  for (const reports::TDolgM& e : c.Dolg) {
    if (e.Kod == 1002) beta = &e;
    if (e.Kod == 1001) alfa = &e;
  }
  ASSERT_TRUE(beta && alfa);
  EXPECT_DOUBLE_EQ(beta->SumRD[4], 100);   // day 5
  EXPECT_DOUBLE_EQ(beta->SumRD[13], 100);  // day 14
  EXPECT_DOUBLE_EQ(beta->SumRD[14], 0);    // day 15
  EXPECT_DOUBLE_EQ(c.Overdue(*beta, 15) - c.Overdue(*beta, 14), 100);
  for (int d = 1; d <= 29; ++d) EXPECT_DOUBLE_EQ(c.Overdue(*alfa, d), 500);
  const QString head = c.MemoPrint.filter(QStringLiteral("Наименование клиента")).value(0);
  EXPECT_TRUE(head.endsWith(QStringLiteral("        29")));
  EXPECT_TRUE(c.MemoPrint.join(QLatin1Char('\n')).contains(QStringLiteral(" Просроченная задолжность клиентов за Февраль 2024 года")));
  const QString running = c.MemoPrint.filter(QStringLiteral(" Итого : ")).value(0);
  const QString perDay = c.MemoPrint.filter(QStringLiteral(" Итого за день : ")).value(0);
  double sum = 0;
  for (int d = 0; d < 29; ++d) sum += perDay.mid(55 + 10 * d, 10).trimmed().toDouble();
  EXPECT_EQ(running.right(10).trimmed(), QString::number(sum, 'f', 1));
  TOldDolg march;
  march.DTPic = QDate(2023, 2, 1);
  ASSERT_TRUE(march.Work());
  EXPECT_EQ(march.MaxDay, 28);
}

// The table holds every client code, most of them unnamed and the numbered
// names tied in their first ten characters: the literal exchange's order of
// them, found in about n log n steps.
TEST(OldDolgSort, TheNameSortKeepsTheExchangesOrderOfTiedNames) {
  std::vector<reports::TDolgM> t;
  for (int i = 0; i < 3000; ++i) {
    reports::TDolgM e;
    e.Kod = i;
    if (i > 300) e.Name = QStringLiteral("Клиент %1").arg(i * 7 % 3000 + 1001).left(10);
    if (i % 500 == 7) e.Name = QStringLiteral("Ёлка");  // outside the alphabet's run in Windows-1251
    t.push_back(e);
  }
  auto literal = t;
  std::vector<QByteArray> keys;
  for (const auto& e : literal) keys.push_back(cp::toCp1251(e.Name));
  for (size_t i = 0; i < literal.size(); ++i)
    for (size_t j = i + 1; j < literal.size(); ++j)
      if (keys[j] < keys[i]) std::swap(keys[i], keys[j]), std::swap(literal[i], literal[j]);
  auto byName = t;
  TOldDolg::SortByName(byName);
  ASSERT_EQ(byName.size(), literal.size());
  for (size_t i = 0; i < byName.size(); ++i) ASSERT_EQ(byName[i].Kod, literal[i].Kod) << i;
  EXPECT_LT(TOldDolg::LastSortTests(), 150000) << "the names were exchanged one against another";
}

}  // namespace
}  // namespace lmw
