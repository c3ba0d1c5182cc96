// Per-client terms on the embedded engine: delivery terms, contracts by
// goods group, discount limits, the bonus balance rows and the contracts
// journal filters.
#include <gtest/gtest.h>

#include "base/messages/MessageBox.h"
#include "clients/KlientTerms.h"
#include "support/SqlFixture.h"
#include "platform/sys/Clock.h"

using namespace lmw;

namespace {

class KlientTermsSql : public test::SqlFixture {
 protected:
  // Program time stands at this moment for the whole test.
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
  void TearDown() override { DataMod().DisConnectDB(); }
  QString delivery(int gr, const char* col) {
    return scalar(QStringLiteral("SELECT %1 FROM DELIVERY WHERE CODE_KL = 1001 AND CODE_GR = %2").arg(QLatin1String(col)).arg(gr));
  }
  TDateTime day(int y, int m, int d) { return fromQDateTime(QDateTime(QDate(y, m, d), QTime())); }
};

}  // namespace

TEST_F(KlientTermsSql, DeliveryTermsStoreWhatTheTypeUses) {
  // Type 2 works by sum: 150 is stored, while the percent 5 and the group percent 7.5 are both
  // dropped.
  ASSERT_TRUE(SaveDelivery(1001, 2, QStringLiteral("150"), QStringLiteral("5"), {{3, 7.5}}));
  EXPECT_EQ(delivery(-1, "CODE_D"), "2");
  EXPECT_EQ(delivery(-1, "SUM_D").toDouble(), 150);
  EXPECT_EQ(delivery(-1, "PROC").toDouble(), 0);
  EXPECT_EQ(delivery(3, "PROC"), "<none>");  // type 2 has no group rows

  // Type 4 works by percent: the sum 80 is stored as 0, "2,5" is read with a decimal comma, and
  // each group row written carries the type as well.
  ASSERT_TRUE(SaveDelivery(1001, 4, QStringLiteral("80"), QStringLiteral("2,5"), {{3, 7.5}, {4, 0}, {5, 1}}));
  EXPECT_EQ(delivery(-1, "SUM_D").toDouble(), 0);
  EXPECT_EQ(delivery(-1, "PROC").toDouble(), 2.5);
  EXPECT_EQ(delivery(3, "PROC").toDouble(), 7.5);
  EXPECT_EQ(delivery(4, "PROC"), "<none>");  // a zero percent is not written
  EXPECT_EQ(delivery(3, "CODE_D"), "4");

  // Type 1 keeps the group rows; the main row says type 1.
  ASSERT_TRUE(SaveDelivery(1001, 1, QString(), QStringLiteral("abc"), {}));
  EXPECT_EQ(delivery(-1, "CODE_D"), "1");
  EXPECT_EQ(delivery(-1, "PROC").toDouble(), 0);  // not a number stores 0
  EXPECT_EQ(delivery(3, "PROC").toDouble(), 7.5);
  EXPECT_EQ(delivery(5, "PROC").toDouble(), 1);
  // The two groups are 3 and 5, left from the type 4 save: the empty list passed with type 1 did
  // not delete them.
  const TDeliveryTerms t = LoadDelivery(1001);
  EXPECT_EQ(t.CodeD, 1);
  EXPECT_EQ(t.Groups.size(), 2u);
}

TEST_F(KlientTermsSql, ContractsByGroupKeepOnlyRowsWithNumberAndDateAndFailWhole) {
  makeListRows(19);
  exec(QStringLiteral("UPDATE LIST SET LIST_NAME = 'Группа ' || LIST_KOD WHERE LIST_TYPE_ID = 19"));
  // Loading gives a row for every group in the list, with or without a contract, so the caller
  // edits rows in place and saves the whole set back.
  std::vector<TRecDogovor> rows = LoadDogovor(1001);
  ASSERT_EQ(rows.size(), 200u);
  // Returns a reference into rows, so an edit through it goes straight into the set to be saved.
  // The group code must be present, as the result of the search is not checked.
  auto at = [&](int gr) -> TRecDogovor& {
    return *std::find_if(rows.begin(), rows.end(), [gr](const TRecDogovor& d) { return d.CodeGr == gr; });
  };
  at(1).DogN = QStringLiteral("Д-1");
  at(1).DogDat = day(2024, 1, 10);
  at(2).DogN = QStringLiteral("Д-2");  // no date: dropped
  at(3).DogDat = day(2024, 2, 1);     // no number: dropped
  ASSERT_TRUE(SaveDogovor(1001, rows));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOGOVOR WHERE CODE_KL = 1001")), "1");
  EXPECT_EQ(scalar(QStringLiteral("SELECT DOG_N FROM DOGOVOR WHERE CODE_KL = 1001 AND CODE_GR = 1")), "Д-1");

  // A write that fails leaves the stored contracts as they were.
  at(4).DogN = QString(300, QLatin1Char('9'));
  at(4).DogDat = day(2024, 2, 2);
  // Clearing group 1 in the same save would remove its stored contract. That Д-1 is still found
  // afterwards shows the removal is undone together with the failed write of the 300-character
  // number.
  at(1).DogN.clear();
  {
    ScopedRecordingPresenter boxes;
    EXPECT_FALSE(SaveDogovor(1001, rows));
    ASSERT_EQ(boxes.rec.journal.size(), 1);
    EXPECT_EQ(boxes.rec.journal[0].caption, "Ошибка");
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT DOG_N FROM DOGOVOR WHERE CODE_KL = 1001 AND CODE_GR = 1")), "Д-1");
  // This also clears the overlong number, so the save can succeed; rows that still have a date are
  // dropped for want of a number.
  for (TRecDogovor& d : rows) d.DogN.clear();
  ASSERT_TRUE(SaveDogovor(1001, rows));  // every row cleared: none left
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOGOVOR WHERE CODE_KL = 1001")), "0");
}

TEST_F(KlientTermsSql, DiscountLimitsOutsideTheRangeAreIgnored) {
  // Both ends, 0 and 100, are accepted. Spaces are ignored even between digits, so " 1 5 " reads
  // as 15. The value column counts only where taken is true.
  struct Case {
    const char* text;
    bool taken;
    double value;
  } cases[] = {{"150", false, 0}, {"-5", false, 0}, {"12,5", true, 12.5}, {" 1 5 ", true, 15}, {"", false, 0},
               {"100", true, 100}, {"0", true, 0}, {"abc", false, 0}};
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(ReadProcSale(QString::fromUtf8(c.text), v), c.taken) << c.text;
    if (c.taken) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  DataMod().UpdateProcSale(1001, 7, 12.5);
  DataMod().UpdateProcSale(-1, 7, 30);
  EXPECT_EQ(LoadProcSale(1001).at(7), 12.5);
  EXPECT_EQ(LoadProcSale(-1).at(7), 30);  // the general limit is its own row
}

TEST_F(KlientTermsSql, BonusBalanceRowsAreNettedInPairs) {
  TDateTime from = 0, to = 0;
  // The period ends on the first of the next month. Its start depends on the day: the 15th gives
  // the current month, while the 6th, early in the month, goes back to the previous one.
  PostBonusPeriod(QDate(2024, 3, 15), from, to);
  EXPECT_EQ(toQDateTime(from).date(), QDate(2024, 3, 1));
  EXPECT_EQ(toQDateTime(to).date(), QDate(2024, 4, 1));
  TDateTime early = 0, e2 = 0;
  PostBonusPeriod(QDate(2024, 3, 6), early, e2);
  EXPECT_EQ(toQDateTime(early).date(), QDate(2024, 2, 1));

  // The amounts go in the order plan plus, plan minus, fact plus, fact minus.
  auto store = [&](TDateTime d, double pp, double pm, double fp, double fm) {
    TRecPostBonus r = TRecPostBonus::CreateNew(-1, d, 1002, QStringLiteral("оп"), pp, pm, fp, fm);
    DataMod().UpdatePostBonus(r);
  };
  std::vector<TRecPostBonus> rows = LoadPostBonus(1002, from, to);
  ASSERT_EQ(rows.size(), 2u);  // only the two balance rows, all empty
  EXPECT_EQ(rows[0].Info, "Начальный остаток");
  EXPECT_EQ(rows[0].SumPlanPlus + rows[0].SumPlanMinus + rows[1].SumFactPlus + rows[1].SumFactMinus, 0);

  // Dated before the period, so it gets no row of its own and is folded into the opening balance:
  // plan 100 - 30 = 70 on the plus side, fact 0 - 30 = -30 shown as 30 on the minus side.
  store(day(2024, 2, 10), 100, 30, 0, 30);
  store(day(2024, 3, 10), 0, 100, 5, 0);
  rows = LoadPostBonus(1002, from, to);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Info, "Начальный остаток");
  // The opening balance is dated the day before the period starts, here the leap day.
  EXPECT_EQ(toQDateTime(rows[0].Dat).date(), QDate(2024, 2, 29));
  EXPECT_EQ(rows[0].SumPlanPlus, 70);
  EXPECT_EQ(rows[0].SumPlanMinus, 0);
  EXPECT_EQ(rows[0].SumFactPlus, 0);
  EXPECT_EQ(rows[0].SumFactMinus, 30);
  EXPECT_EQ(rows[1].SumPlanMinus, 100);
  EXPECT_EQ(rows[2].Info, "Конечный остаток");
  // The closing balance carries the opening one through the March row: plan 70 - 100 = -30 and
  // fact -30 + 5 = -25, so both land on the minus side and the plus side is zero.
  EXPECT_EQ(rows[2].SumPlanPlus, 0);
  EXPECT_EQ(rows[2].SumPlanMinus, 30);
  EXPECT_EQ(rows[2].SumFactMinus, 25);
}

TEST_F(KlientTermsSql, ContractsJournalFilters) {
  auto add = [&](const QString& name, int agent, int org, int f3) {
    TRecPakt r = TRecPakt::CreateNew(-1, -1, agent, org, name, QString(), QStringLiteral("1"), day(2024, 3, 1), 0, 0, f3, 0);
    DataMod().UpdatePakt(r);
  };
  add(QStringLiteral("ООО Ромашка"), 1, 101, 1);
  add(QStringLiteral("ИП Петров"), 2, 102, 0);
  add(QStringLiteral("ооо Лютик"), 1, 102, 0);
  TDateTime from = 0, to = 0;
  // The start lies further back than for the bonus period: 15 March gives 1 January, and 9 March
  // gives 1 December of the previous year.
  PaktPeriod(QDate(2024, 3, 15), from, to);
  EXPECT_EQ(toQDateTime(from).date(), QDate(2024, 1, 1));
  PaktPeriod(QDate(2024, 3, 9), from, to);
  EXPECT_EQ(toQDateTime(from).date(), QDate(2023, 12, 1));
  EXPECT_EQ(toQDateTime(to).date(), QDate(2024, 4, 1));
  struct Case {
    const char* what;
    TPaktFilter f;
    size_t count;
  };
  // A default filter restricts nothing. A flag of 0 is a real condition, distinct from an unset
  // one: noCharter finds two contracts where the untouched filter finds three.
  TPaktFilter any, buyer, charter, noCharter, agent, org;
  // The surrounding spaces are ignored, and both "ООО Ромашка" and "ооо Лютик" match.
  buyer.Buyer = QStringLiteral(" ооо ");
  charter.Flags[2] = 1;
  noCharter.Flags[2] = 0;
  agent.Agent = 1;
  org.Org = 102;
  const Case cases[] = {{"no filter", any, 3}, {"buyer text in any case", buyer, 2}, {"charter ticked", charter, 1},
                        {"charter cleared", noCharter, 2}, {"representative", agent, 2}, {"organisation", org, 2}};
  for (const Case& c : cases) EXPECT_EQ(LoadPakt(from, to, c.f).size(), c.count) << c.what;
  // All three contracts are dated 1 March, so a period starting a day later finds none even with
  // an open filter.
  EXPECT_TRUE(LoadPakt(day(2024, 3, 2), to, any).empty());
}
