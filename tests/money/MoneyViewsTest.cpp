/*
 * Checks the tables and text files computed from a file-based journal: the printed journal, the
 * turnover sheet, the planned calendar, the expense table and the planned print. Each test stores
 * a few operations, reloads the list, runs one report and compares its rows with sums small enough
 * to work out by hand. In the operations a giver or receiver is a client with a code from 1001 or
 * a money account with a small code such as 0, 1 or 50. Longer text output is compared byte for
 * byte with fixture files.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "MoneyFixture.h"
#include "base/Dates.h"
#include "docs/money/MoneyPlan.h"
#include "docs/money/MoneyViews.h"

using namespace lmw;
using namespace lmw::money;

namespace {

class MoneyViews : public test::MoneyFile {
 protected:
  TMoneyJournal j;
  // Accept() changes its record, so each operation is copied out of the const list. The views work
  // on StGList, so it is reloaded once everything is stored.
  void store(std::initializer_list<TAccountRec> ops) {
    for (TAccountRec r : ops) j.Accept(r, -1);
    j.StGListSetData();
  }
  static TDateTime day(int d, int m) { return fromQDate(QDate(2025, m, d)); }
  static QByteArray fixture(const char* name) {
    return test::readFile(test::fixturePath(QStringLiteral("money/fixtures/") + QLatin1String(name)));
  }
  // Writes the output beside the fixtures when LMW_MONEY_REGEN is set.
  static void expectFile(const QString& path, const char* name) {
    // The output is read before the optional rewrite. In a run with the variable set, the
    // comparison is therefore made against the file just written.
    const QByteArray got = test::readFile(path);
    if (!qEnvironmentVariableIsEmpty("LMW_MONEY_REGEN"))
      test::writeFile(test::fixturePath(QStringLiteral("money/fixtures/") + QLatin1String(name)), got);
    EXPECT_EQ(got, fixture(name)) << name;
  }
};

// The 50 of February opens the balance: 50 + 100 - 30 + 12.5 = 132.50. The zero operation is left
// out without using up a number, so the last row is number 3. The period's end is exclusive, which
// keeps the 7 of 1 April out.
TEST_F(MoneyViews, CashBookLayoutRunsTheBalanceAndNumbersWithoutGaps) {
  globals().FirmName = QStringLiteral("Фирма");
  store({op(20, 2, 1001, 0, 50, "до периода"), op(3, 3, 1001, 0, 100, "оплата"), op(4, 3, 0, 1002, 30),
         op(5, 3, 1001, 0, 0), op(6, 3, 1002, 0, 12.5), op(1, 4, 1001, 0, 7)});
  PrnParams p;
  p.datB = day(1, 3), p.datE = day(1, 4);
  p.sh = 0;
  p.prim = true;
  const PrnResult r = WorkPrn(j, p);
  EXPECT_TRUE(r.layoutA);
  expectFile(r.accMag, "acc_mag_a.txt");
  expectFile(r.expInT, "exp_in_t_a.txt");
  ASSERT_EQ(r.table.size(), 4u);  // head and three rows: the zero sum is left out
  EXPECT_EQ(r.table[0].size(), 9);
  EXPECT_EQ(r.table[3], (QStringList{"3", "0", "", "", "06.03.25", "ИВАНОВА", "", "12.50", "132.50"}));
}

// No account is selected, which leads to the other layout. Besides the head only two rows remain:
// the transfer from account 1 to itself and the zero sum are dropped.
TEST_F(MoneyViews, RegisterLayoutForAllAccounts) {
  globals().FirmName = QStringLiteral("Фирма");
  store({op(3, 3, 1001, 0, 100), op(4, 3, 0, 1, 30), op(5, 3, 1, 1, 99), op(6, 3, 1002, 1, 0)});
  PrnParams p;
  p.datB = day(1, 3), p.datE = day(1, 4);
  const PrnResult r = WorkPrn(j, p);
  EXPECT_FALSE(r.layoutA);
  expectFile(r.accMag, "acc_mag_b.txt");
  expectFile(r.expInT, "exp_in_t_b.txt");
  EXPECT_EQ(r.table.size(), 3u);
}

// The five rows are the opening (Code -1), the two sides of the transfer, client 1005 and the
// closing (Code -2). The closing is 40 + 10 = 50, and the transfer of account 1 to itself adds no
// row.
TEST_F(MoneyViews, TurnoverOfTwoSelectedAccountsGivesTwoRowsForATransfer) {
  store({op(1, 2, 1001, 0, 40), op(3, 3, 0, 1, 25), op(4, 3, 1005, 0, 10), op(1, 4, 1001, 0, 3), op(5, 3, 1, 1, 9)});
  const auto rows = WorkVed(j, day(1, 3), day(1, 4), QStringLiteral("0;1;"));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows.front().Code, -1);
  EXPECT_EQ(rows.front().SumP, 40);
  EXPECT_EQ(rows.back().Code, -2);
  EXPECT_EQ(rows.back().SumP, 50);  // opening + the client's 10; the transfer moves nothing
  int both = 0;
  for (const TRecVedSh& r : rows) {
    if (r.Code == 1) {
      EXPECT_EQ(r.SumR, 25);
      ++both;
    }
    if (r.Code == 0) {
      EXPECT_EQ(r.SumP, 25);
      ++both;
    }
  }
  EXPECT_EQ(both, 2);
  const auto items = VideoItems(j, 1, QStringLiteral("0;1;"));
  ASSERT_EQ(items.size(), 2u);  // income and expense of one day
  EXPECT_EQ(items[0].Dat, items[1].Dat);
  EXPECT_TRUE(VideoItems(j, -1, QStringLiteral("0;1;")).empty());
}

TEST_F(MoneyViews, ATransferBetweenSelectedAccountsLeavesTheClosingAtTheOpening) {
  store({op(1, 2, 1001, 0, 40), op(3, 3, 0, 1, 25), op(1, 4, 1001, 0, 3)});
  const auto rows = WorkVed(j, day(1, 3), day(1, 4), QStringLiteral("0;1;"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows.back().SumP, rows.front().SumP);
  EXPECT_EQ(rows.front().SumP, 40);
}

TEST_F(MoneyViews, HiddenOperationsDoNotCountInTheSheet) {
  store({op(4, 3, 1005, 0, 10)});
  // The row's access value reaches the journal's limit, so it is hidden and only the opening and
  // closing rows remain.
  j.StGList.SetRAccess(0, 1);
  j.RLimit = 1;
  const auto rows = WorkVed(j, day(1, 3), day(1, 4), QString());
  EXPECT_EQ(rows.size(), 2u);
}

// ---- planned reports ----

TEST_F(MoneyViews, PlannedCalendarFactMinusPlanAndOldDebts) {
  TMoneyJournal f(true);
  // Plan and fact are told apart by the account that pays: 50 holds planned operations, 0 the
  // actual ones.
  const int32_t plan = 50, fact = 0;
  TAccountRec p1 = op(10, 3, plan, 1002, 100);  // a planned expense of the 10th
  f.Accept(p1, -1);
  TAccountRec f1 = op(10, 3, fact, 1002, 60);
  f.Accept(f1, -1);
  TAccountRec p2 = op(2, 3, plan, 1001, 100);  // an older plan paid by 99.00
  f.Accept(p2, -1);
  TAccountRec f2 = op(3, 3, fact, 1001, 99);
  // A payment refers to its plan by the plan's stored number, so the plan has to be accepted
  // first; only then does n() hold it.
  f2.setDocNom(p2.n());
  f.Accept(f2, -1);
  TAccountRec p3 = op(4, 3, plan, 1003, 100);  // paid by 99.50: no debt
  f.Accept(p3, -1);
  TAccountRec f3 = op(5, 3, fact, 1003, 99.5);
  f3.setDocNom(p3.n());
  f.Accept(f3, -1);
  TAccountRec late = op(1, 4, plan, 1002, 5);
  f.Accept(late, -1);
  f.StGListSetData();
  const PlanCalendar cal = RunRep(f.StGList, day(1, 3), day(1, 4), plan, fact);
  ASSERT_EQ(cal.rows.size(), 31u);
  const TRepFut& r10 = cal.rows[size_t(cal.GetRepIndex(day(10, 3)))];
  EXPECT_EQ(r10.RPlan, 100);
  EXPECT_EQ(r10.RFakt, 60);
  // The three plans of March make 300, wherever their payments fall.
  EXPECT_EQ(cal.RPlanIt(day(31, 3)), 300);  // the 01.04 plan is outside
  // For 10 March the difference is fact minus plan, 60 - 100 = -40. Among older plans a remainder
  // of 1.00 is a debt, while 0.50 is small enough to be ignored.
  const PlanItemGrids g = RunRepItems(cal, f.StGList, day(10, 3), 4, plan, fact);
  ASSERT_EQ(g.delta.size(), 1u);
  EXPECT_DOUBLE_EQ(g.delta[0].Sum, -40);
  ASSERT_EQ(g.oldDebt.size(), 3u);  // the debt, its organisation's total, the grand total
  EXPECT_EQ(g.oldDebt[0].KlCode, 1001);
  EXPECT_NEAR(g.oldDebt[0].Sum, 1.0, 1e-9);
  EXPECT_TRUE(g.oldDebt[1].IsItog());
  EXPECT_EQ(g.oldDebt[2].KlName, "Итого");
  EXPECT_EQ(g.plan.size(), 3u);
  EXPECT_TRUE(RunRepItems(cal, f.StGList, day(10, 3), 1, plan, fact).plan.empty());
}

// Days are columns, and the column after the last day (29 in this February) holds the month. On
// the 3rd plan and fact are equal, which gives code 3; on the 4th 90 was paid against a plan of
// 80, which gives code 2 and a difference of 80 - 90 = -10.
TEST_F(MoneyViews, ExpenseTableSumsAndColours) {
  TMoneyJournal f(true);
  for (TAccountRec r : {op(3, 2, 50, 1001, 100), op(3, 2, 0, 1001, 100), op(4, 2, 50, 1001, 80), op(4, 2, 0, 1001, 90)})
    f.Accept(r, -1);
  f.StGListSetData();
  ExpenseTable t;
  t.list = &f.StGList;
  t.ShP = 50, t.ShF = 0, t.Group = 101, t.Year = 2025, t.Month = 2;
  EXPECT_EQ(t.Days(), 28);
  EXPECT_EQ(t.RSum(1001, 3, true), 100);
  EXPECT_EQ(t.RCode(1001, 3), 3);
  EXPECT_EQ(t.RCode(1001, 4), 2);
  EXPECT_EQ(t.RSum(1001, 29, true), 180);  // the day after the month: the whole month
  EXPECT_EQ(t.RSum(-1, 29, false), 190);   // the group's total row
  EXPECT_EQ(t.ItDeltaSum(1001, 4), -10);
}

// Both ends of this period are included, unlike WorkPrn(), whose end date is exclusive. So 2 of 1
// March and 4 of 31 March make 6.00, while 28 February and 1 April stay out.
TEST_F(MoneyViews, PlannedPrintIncludesItsFirstDay) {
  TMoneyJournal f(true);
  for (TAccountRec r : {op(28, 2, 0, 1001, 1), op(1, 3, 0, 1001, 2), op(31, 3, 0, 1001, 4), op(1, 4, 0, 1001, 8)})
    f.Accept(r, -1);
  f.StGListSetData();
  const QString path = WorkPrnPlan(f.StGList, QStringLiteral("FormAccountFut"), day(1, 3), day(31, 3), false, -1);
  const QByteArray raw = test::readFile(path);
  EXPECT_TRUE(path.endsWith("accountf-FormAccountFut.txt"));
  EXPECT_TRUE(raw.contains("      6.00"));  // 2 + 4
  EXPECT_TRUE(raw.contains(" 01.03.25")) << raw.toStdString();
  EXPECT_FALSE(raw.contains(" 01.04.25"));
}

}  // namespace
