// Index switching and rebuild, and the merge of duplicate goods batches.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"

using namespace lmw;

namespace {

class IndexUpkeep : public test::SqlFixture {
 protected:
  // A batch of a goods code at a price, with stock on one account.
  void batch(int id, int model, double price, int h, double kol) {
    // Plain SQL with fixed ids lets a test place duplicates directly, where InsertBaza would
    // refuse the twin of a stored batch.
    exec(QString("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_P_C) VALUES (%1, %2, %3)").arg(id).arg(model).arg(price));
    exec(QString("INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL, KCC_R_KOL) VALUES (%1, %2, %3, 0)").arg(id).arg(h).arg(kol));
  }
  QString inactiveCount() {
    return scalar("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1");
  }
};

TEST_F(IndexUpkeep, BulkIndicesGoOffAndComeBack) {
  ASSERT_EQ(TDataMod::bulkIndices().size(), 33);
  EXPECT_EQ(TDataMod::bulkIndices().front(), "IND_BALANS_DNOM");
  EXPECT_EQ(TDataMod::bulkIndices().back(), "IND_INIT_DOLG");
  dm->AlterIndex(false);
  // The count covers every index of the database, so 33 means that just the bulk ones are off.
  EXPECT_EQ(inactiveCount(), "33");
  EXPECT_EQ(scalar("SELECT RDB$INDEX_INACTIVE FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IND_NZ_KOD'"), "1");
  dm->AlterIndex(true);
  EXPECT_EQ(inactiveCount(), "0");
}

TEST_F(IndexUpkeep, AMissingIndexReachesTheCaller) {
  // This is the last name in the bulk list, so the script fails only after it has dealt with the
  // others.
  exec("DROP INDEX IND_INIT_DOLG");
  EXPECT_ANY_THROW(dm->AlterIndex(false));
  // The failed script leaves no transaction behind: the rebuild still runs.
  EXPECT_NO_THROW(dm->ReActivIndex(nullptr));
}

TEST_F(IndexUpkeep, RebuildLogsEveryIndexWithItsOutcome) {
  // Switching the bulk indices off first gives the rebuild something to restore: the inactive
  // count must return to 0.
  dm->AlterIndex(false);
  QStringList L;
  dm->ReActivIndex(&L);
  ASSERT_GE(L.size(), 3);
  EXPECT_EQ(L.front(), "Старт .... ");
  EXPECT_EQ(L.back(), "Завершено.");
  EXPECT_EQ(inactiveCount(), "0");
  // Each index gives a numbered line and its outcome.
  EXPECT_TRUE(L[1].startsWith("1.  ")) << L[1].toStdString();
  EXPECT_TRUE(L[2] == "Ok." || L[2] == "Fail.");
  // Without the first and last lines the log consists of pairs, a numbered index and its result,
  // so the rest must be even.
  EXPECT_EQ((L.size() - 2) % 2, 0);
  // More than 33 successes show that the rebuild also covers indices outside the bulk list.
  EXPECT_GT(L.count("Ok."), 33);
}

TEST_F(IndexUpkeep, DuplicatesAreListedByGoodsCode) {
  QStringList L;
  dm->SelectDbl(&L);
  EXPECT_EQ(L, QStringList({"Старт .... ", "Завершено."}));
  batch(1, 100, 10, 1, 5);
  batch(2, 100, 10, 1, 5);
  // The same code and price on another account still counts as a duplicate, hence 3 for code 100.
  // Code 200 has one batch and is not listed.
  batch(3, 100, 10, 2, 1);
  batch(4, 200, 10, 1, 1);
  L.clear();
  dm->SelectDbl(&L);
  EXPECT_EQ(L, QStringList({"Старт .... ", "100 кол-во дубликатов = 3", "Завершено."}));
}

TEST_F(IndexUpkeep, MergeGathersAGroupsStockAndLeavesOtherBatchesAlone) {
  batch(1, 100, 10, 1, 5);
  batch(2, 100, 10, 1, 5);
  batch(3, 100, 12, 1, 7);  // another price: not a duplicate
  batch(4, 300, 4, 1, 0);   // a duplicate pair without stock
  batch(5, 300, 4, 1, 0);
  QStringList L;
  dm->CorrectDbl(&L);
  EXPECT_EQ(L.back(), "Завершено.") << L.join('\n').toStdString();
  EXPECT_TRUE(L.contains(" *Код товара 100 *Учетный счет 1 *Кол-во 10 *Кол-во строк 2")) << L.join('\n').toStdString();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA WHERE BAZA_MODEL = 100 AND BAZA_P_C = 10"), "1");
  // Which of the two ids survives is not assumed, so the stock is found through the code and
  // price: 5 + 5 = 10.
  EXPECT_EQ(scalar("SELECT CAST(SUM(k.KCC_KOL) AS INTEGER) FROM BAZA b JOIN KCC k ON k.KCC_ID = b.BAZA_ID "
                   "WHERE b.BAZA_MODEL = 100 AND b.BAZA_P_C = 10 AND k.KCC_H = 1"),
            "10");
  EXPECT_EQ(scalar("SELECT CAST(SUM(KCC_KOL) AS INTEGER) FROM KCC WHERE KCC_ID = 3 AND KCC_H = 1"), "7");
  // When a duplicate group has no stock, both of its batches go and none is kept.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA WHERE BAZA_MODEL = 300"), "0");
  L.clear();
  dm->SelectDbl(&L);
  EXPECT_EQ(L.size(), 2);
}

TEST_F(IndexUpkeep, BatchesOfDatesACenturyApartAreNotMerged) {
  batch(1, 100, 10, 1, 5);
  batch(2, 100, 10, 1, 5);
  batch(3, 100, 10, 1, 7);
  // The order matters: the first update dates all three batches, the second moves batch 3 back.
  // Both years end in 25, so a comparison by two-digit years would merge them.
  exec("UPDATE BAZA SET BAZA_DAT_R = '2025-03-01'");
  exec("UPDATE BAZA SET BAZA_DAT_R = '1925-03-01' WHERE BAZA_ID = 3");
  QStringList L;
  dm->CorrectDbl(&L);
  EXPECT_EQ(L.back(), "Завершено.") << L.join('\n').toStdString();
  // One batch is left of the merged pair, and batch 3 stays beside it with its own 7 units.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA WHERE BAZA_MODEL = 100"), "2");
  EXPECT_EQ(scalar("SELECT CAST(SUM(KCC_KOL) AS INTEGER) FROM KCC WHERE KCC_ID = 3 AND KCC_H = 1"), "7");
}

}  // namespace
