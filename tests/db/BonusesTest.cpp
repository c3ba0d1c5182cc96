// Buyers' bonuses, supplier bonus settlements and buyers' group discounts.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "model/clients/RecGrupDolg.h"
#include "platform/sys/Clock.h"

using namespace lmw;

namespace {

const TDateTime kBonusesD = 45361;  // 10.03.2024

class Bonuses : public test::SqlFixture {};

TEST_F(Bonuses, DeletingAnInvoiceTakesItsAccrualAndThatDaysSpending) {
  // Document 57 gets an accrual under its own number and spendings under the negated number, with
  // the minus flag set and a negative sum.
  dm->UpdateBonusInfo(57, 7, kBonusesD, false, 30, 0, 0);
  dm->UpdateBonusInfo(-57, 7, kBonusesD, true, -10, 0, 0);
  dm->UpdateBonusInfo(-57, 7, kBonusesD, true, -12, 0, 0);  // the same spending again replaces it
  dm->UpdateBonusInfo(-57, 7, kBonusesD + 1, true, -5, 0, 0);
  dm->UpdateBonusInfo(58, 7, kBonusesD, false, 4, 100, 20);
  // The total is 17: the spending of 12 replaced the 10, while the one a day later is a row of its
  // own.
  EXPECT_DOUBLE_EQ(dm->SelectBonusSumItog(7), 30 - 12 - 5 + 4);
  EXPECT_DOUBLE_EQ(dm->SelectBonusSumItog(8), 0);  // a client without rows
  // Values no row holds, so a write to the output arguments can be told from none.
  double oborot = -1, dolg = -1;
  EXPECT_DOUBLE_EQ(dm->SelectBonusSum(58, kBonusesD, oborot, dolg), 4);
  EXPECT_DOUBLE_EQ(oborot, 100);
  EXPECT_DOUBLE_EQ(dolg, 20);
  oborot = -1;
  EXPECT_DOUBLE_EQ(dm->SelectBonusSum(59, kBonusesD, oborot, dolg), 0);
  EXPECT_DOUBLE_EQ(oborot, -1);  // untouched without a row

  // Takes both 57 and -57, but only for the given day: the spending of 5 on 11 March must survive,
  // as must document 58.
  dm->DeleteBonusInfo(57, kBonusesD);
  EXPECT_EQ(scalar("SELECT LIST(DOC_N || '/' || CAST(DOC_DAT AS DATE) || '/' || FLAG_MINUS, ' ') FROM "
                   "(SELECT * FROM BONUS_INFO ORDER BY DOC_N)"),
            "-57/2024-03-11/1 58/2024-03-10/0");
  // The same two surviving rows, now reached through the client's own list.
  fb::Query* q = dm->SelectBonusInfo(7);
  ASSERT_NE(q, nullptr);
  int rows = 0;
  for (q->open(); !q->eof(); q->next()) ++rows;
  q->close();
  EXPECT_EQ(rows, 2);
}

TEST_F(Bonuses, SettlementEntriesDrawIdsAndCarryTheirOperator) {
  sys::ScopedManualTime time(QDateTime(QDate(2024, 3, 10), QTime(12, 0)));
  globals().CurOperCode = 3;
  // An ID of -1 marks an entry not stored yet; UpdatePostBonus draws the ID and writes it back
  // into the record, which the later update and delete rely on.
  TRecPostBonus a = TRecPostBonus::CreateNew(-1, kBonusesD, 70, "План за март", 100, 0, 0, 0);
  dm->UpdatePostBonus(a);
  TRecPostBonus b = TRecPostBonus::CreateNew(-1, kBonusesD + 5, 70, "Оплата", 0, 0, 60, 0);
  dm->UpdatePostBonus(b);
  EXPECT_GT(a.ID, 0);
  EXPECT_EQ(b.ID, a.ID + 1);
  globals().CurOperCode = 9;
  // With its ID set, the entry is updated in place: still one row, now carrying operator 9 instead
  // of 3.
  a.SumPlanPlus = 120;
  dm->UpdatePostBonus(a);
  EXPECT_EQ(scalar(QString("SELECT COUNT(*) || ' ' || MAX(OPER_CODE) FROM POST_BONUS WHERE ID = %1").arg(a.ID)), "1 9");
  // Another client's entry, there to show that the sums and lists for 70 leave it out.
  TRecPostBonus other = TRecPostBonus::CreateNew(-1, kBonusesD, 71, "Другой", 1, 1, 1, 1);
  dm->UpdatePostBonus(other);

  // Joins the planned and paid sums into one string, so 120 planned and 60 paid read as "120 60".
  auto totals = [&](TDateTime dtE, int32_t kl) {
    fb::Query* q = dm->SelectPostBonusSum(dtE, kl);
    EXPECT_NE(q, nullptr);
    q->open();
    const QString r = QString("%1 %2").arg(q->asDouble("SUM_PLAN_PLUS")).arg(q->asDouble("SUM_FACT_PLUS"));
    q->close();
    return r;
  };
  EXPECT_EQ(totals(kBonusesD + 10, 70), "120 60");
  EXPECT_EQ(totals(kBonusesD + 5, 70), "120 0");  // an entry on the end day is after it
  EXPECT_EQ(totals(kBonusesD + 10, 99), "0 0");   // one row of nulls
  // The end day is left out here too: the payment on day +5 is missing, and only the plan entry
  // comes back.
  fb::Query* q = dm->SelectPostBonus(kBonusesD, kBonusesD + 5, 70);
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  EXPECT_EQ(q->asText("INFO"), "План за март");
  q->next();
  EXPECT_TRUE(q->eof());
  q->close();
  dm->DeletePostBonus(b);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM POST_BONUS WHERE CODE_KL = 70"), "1");
}

TEST_F(Bonuses, DiscountPercentsByGroupAndTheLimitsRow) {
  dm->UpdateProcSale(7, 3, 5);
  // The same client and group again: 7.5 replaces 5 and adds no second row.
  dm->UpdateProcSale(7, 3, 7.5);
  dm->UpdateProcSale(7, 4, 2);
  // Client -1 holds the limits, stored and read by group like a client's percents.
  dm->UpdateProcSale(-1, 3, 10);
  EXPECT_DOUBLE_EQ(dm->SelectProcSale(7, 3), 7.5);
  EXPECT_DOUBLE_EQ(dm->SelectProcSale(-1, 3), 10);
  EXPECT_DOUBLE_EQ(dm->SelectProcSale(8, 3), 0);
  fb::Query* q = dm->SelectProcSale(7);
  ASSERT_NE(q, nullptr);
  int rows = 0;
  for (q->open(); !q->eof(); q->next()) ++rows;
  q->close();
  // Groups 3 and 4 of client 7; the row under -1 is not among them.
  EXPECT_EQ(rows, 2);
}

}  // namespace
