// The turnover dynamics against the oracle of tests/reports/fixture/debts.py
// in both storage modes, its intervals, its print and grid.
#include <gtest/gtest.h>

#include <cmath>

#include "reports/settlements/BuyerFixture.h"
#include "reports/settlements/results/RDinOb.h"
#include "reports/settlements/SettleFixture.h"
#include "reports/settlements/SettlementRows.h"

namespace lmw {
namespace {

using reports::TRDinOb;

using test::dinRows;

QJsonArray dinOracle(int type, int vid = 0, bool gr = false, int sh = -1) {
  return test::debtsOracle("dinob", QJsonObject{{"begin", QJsonArray{1, 2, 24}},
                                               {"type", type},
                                               {"vid", vid},
                                               {"gr", gr},
                                               {"sh", sh}});
}

TRDinOb run(int type, int vid = 0, bool gr = false, int sh = -1) {
  TRDinOb c;
  c.CBoxType = type;
  c.ComBoxVid = vid;
  c.CBoxGr = gr;
  c.sh = sh;
  c.Work();
  return c;
}

class DinOb : public ::testing::Test {
 protected:
  test::BuyerFiles f;
};

// The seven interval types from 1 February 2024, the three views, the
// groups and a chosen account.
TEST_F(DinOb, TheRowsAreTheOraclesOnes) {
  for (int type = 0; type < 7; ++type) {
    SCOPED_TRACE(type);
    const TRDinOb c = run(type);
    EXPECT_EQ(test::compactJson(dinRows(c)), test::compactJson(dinOracle(type)));
  }
  struct Case {
    int vid;
    bool gr;
    int sh;
  };
  for (const Case& k : {Case{1, false, -1}, Case{2, false, -1}, Case{2, true, -1}, Case{0, false, 0}}) {
    SCOPED_TRACE(testing::Message() << k.vid << k.gr << k.sh);
    const TRDinOb c = run(5, k.vid, k.gr, k.sh);
    EXPECT_EQ(test::compactJson(dinRows(c)), test::compactJson(dinOracle(5, k.vid, k.gr, k.sh)));
  }
}

// Month steps cut the day to the month's end; from 1 February the fifth
// week is one day in a leap year and empty otherwise.
TEST(DinObIntervals, MonthStepsAndTheFifthWeek) {
  auto day = [](int y, int m, int d) { return fromQDate(QDate(y, m, d)); };
  TDateTime e = 0;
  int n = 0;
  TRDinOb::Intervals(1, day(2024, 2, 1), e, n);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(e - (day(2024, 2, 1) + 28), 1);
  TRDinOb::Intervals(1, day(2023, 2, 1), e, n);
  EXPECT_EQ(e, day(2023, 2, 1) + 28);
  // 31 January: one month on is 29 February, three are 30 April.
  TRDinOb::Intervals(2, day(2024, 1, 31), e, n);
  EXPECT_EQ(e, day(2024, 4, 30));
  EXPECT_EQ(TRDinOb::IndexInt(2, day(2024, 2, 28), e, day(2024, 1, 31)), 1);
  EXPECT_EQ(TRDinOb::IndexInt(2, day(2024, 2, 29), e, day(2024, 1, 31)), 2);
  EXPECT_EQ(TRDinOb::IndexInt(2, day(2024, 3, 31), e, day(2024, 1, 31)), 3);
  struct Case {
    int type;
    QDate t;
    int k;
  };
  const QDate b(2024, 3, 1);
  for (const Case& c : {Case{0, QDate(2024, 3, 7), 7}, Case{1, QDate(2024, 3, 29), 5}, Case{1, QDate(2024, 3, 28), 4},
                        Case{3, QDate(2024, 8, 31), 6}, Case{4, QDate(2024, 12, 1), 4}, Case{4, QDate(2024, 5, 31), 1},
                        Case{5, QDate(2025, 2, 28), 12}, Case{6, QDate(2026, 3, 1), 3}, Case{6, QDate(2025, 2, 28), 1}}) {
    TRDinOb::Intervals(c.type, fromQDate(b), e, n);
    EXPECT_EQ(TRDinOb::IndexInt(c.type, fromQDate(c.t), e, fromQDate(b)), c.k) << c.type << " " << c.t.toString().toStdString();
  }
}

// The change columns: "- " after a zero interval, the change by amount and
// in percent, the totals line; the grid's cells.
TEST_F(DinOb, ThePrintShowsTheChanges) {
  TRDinOb c;
  c.CBoxType = 1;
  c.CBoxDif = c.CBoxDifProc = true;
  c.Work();
  const QString text = c.MemoPrint.join(QLatin1Char('\n'));
  // Бета: 100, 0, 0, 400, 300 by weeks.
  const QString beta = c.MemoPrint.filter(QStringLiteral("Бета")).value(0);
  EXPECT_TRUE(beta.contains(QStringLiteral("     100.00       0.00    -100.00 -100.00       0.00       0.00      - ")))
      << beta.toStdString();
  EXPECT_TRUE(beta.contains(QStringLiteral("     400.00     400.00      - ")));
  EXPECT_TRUE(beta.endsWith(QStringLiteral("     300.00    -100.00  -25.00")));
  EXPECT_TRUE(text.contains(QStringLiteral("Итого : ").rightJustified(36) + QStringLiteral("    3100.00")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral(" интервал : месяц по неделям")));
  ASSERT_EQ(c.StGrid.cols, 7);
  EXPECT_EQ(c.StGrid.cell(0, 0), QStringLiteral("NN"));
  EXPECT_EQ(c.StGrid.cell(2, 0), QStringLiteral("Сумма   Изм.сумма   Изм.%"));
  EXPECT_EQ(c.StGrid.cell(3, 1), QStringLiteral("      0.00    -100.00   -100.00%"));
  EXPECT_EQ(c.StGrid.cell(4, 1), QStringLiteral("      0.00       0.00      0.00%"));
}

// The same store in the embedded database: the seven interval types.
class DinObSql : public test::SettleSql {
 protected:
  DinObSql() {
    json = test::debtsJson();
    setTotals = false;
  }
};

TEST_F(DinObSql, TheRowsAreTheOraclesOnes) {
  test::debtsPeriod();
  for (int type = 0; type < 7; ++type) {
    SCOPED_TRACE(type);
    const TRDinOb c = run(type);
    EXPECT_EQ(test::compactJson(dinRows(c)), test::compactJson(dinOracle(type)));
  }
  const TRDinOb c = run(5, 2, true);
  EXPECT_EQ(test::compactJson(dinRows(c)), test::compactJson(dinOracle(5, 2, true)));
}

}  // namespace
}  // namespace lmw
