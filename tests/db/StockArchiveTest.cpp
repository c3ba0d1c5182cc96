// Stock at a date, archive look-ups, the debt archive and account names.
#include <gtest/gtest.h>

#include <set>

#include "support/SqlFixture.h"
#include "db/TableRecords.h"
#include "model/goods/RecGlass.h"

namespace lmw {
namespace {

// Fills the tables with small hand-made sets of rows and compares what dm computes from them with
// sums done by hand. Most sets hold a row that must be left out, such as a later date, an unposted
// document or an account among clients, with a quantity or value that would visibly spoil the
// result.
class StockArchive : public test::SqlFixture {
 protected:
  TDateTime day(int y, int m, int d) { return fromQDate(QDate(y, m, d)); }
};

TEST_F(StockArchive, StockAtADateFromOpeningReceiptsAndSales) {
  exec("INSERT INTO INIT_BAZA (INIT_BAZA_ID, INIT_BAZA_MODEL, INIT_BAZA_NAME, INIT_BAZA_S) VALUES (1, 1, 'Старое', 4)");
  // Opening stock lies in one row per account, here 0 and 1; the result adds them to 15.
  exec("INSERT INTO INIT_KCC (INIT_KCC_ID, INIT_KCC_H, INIT_KCC_KOL) VALUES (1, 0, 10)");
  exec("INSERT INTO INIT_KCC (INIT_KCC_ID, INIT_KCC_H, INIT_KCC_KOL) VALUES (1, 1, 5)");
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT) VALUES (1, 1, 1, 1, '2026-01-05')");
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT) VALUES (2, 2, 1, 1, '2026-02-05')");  // after the date
  exec("INSERT INTO PT (ID, NN, KOL, NAME, S) VALUES (1, 1, 3, 'Новое', 7)");
  exec("INSERT INTO PT (ID, NN, KOL, NAME, S) VALUES (2, 1, 100, 'Позже', 8)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_F1, NZ_F2, NZ_DAT) VALUES (1, 1, 1, 1, '2026-01-06')");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_F1, NZ_F2, NZ_DAT) VALUES (2, 2, 0, 1, '2026-01-06')");  // not posted
  exec("INSERT INTO NT (ID, NN, KOL, NAME, S) VALUES (1, 1, 2, 'Новое', 7)");
  // Sold without opening stock or receipt: the goods must still be listed, with the negative stock
  // -4.
  exec("INSERT INTO NT (ID, NN, KOL, NAME, S) VALUES (1, 2, 4, 'Только продан', 9)");
  exec("INSERT INTO NT (ID, NN, KOL, NAME, S) VALUES (2, 1, 50, 'x', 1)");
  std::map<QString, TRecOst> L;
  dm->SelectTovOst(day(2026, 2, 1), L);
  ASSERT_EQ(L.size(), 2u);
  // The receipt of 5 February (100) and the unposted invoice (50) stay out, which leaves 16. Name
  // and group come from the documents, not from the opening record with its "Старое" and 4.
  EXPECT_EQ(L.at("1").Kol, 10 + 5 + 3 - 2);
  EXPECT_EQ(L.at("1").Gr, 7);
  EXPECT_EQ(L.at("1").Name, "Новое");
  EXPECT_EQ(L.at("2").Kol, -4);
}

TEST_F(StockArchive, ArchivedTransfersBetweenDifferentlyNamedAccounts) {
  exec("INSERT INTO VZ_ARH (VZ_ID, VZ_DAT, VZ_HI, VZ_HP) VALUES (1, '2026-01-01', 3, 4)");
  exec("INSERT INTO VZ_ARH (VZ_ID, VZ_DAT, VZ_HI, VZ_HP) VALUES (2, '2026-01-01', 3, 5)");
  exec("INSERT INTO VZ_ARH (VZ_ID, VZ_DAT, VZ_HI, VZ_HP) VALUES (3, '2026-01-01', 5, 5)");
  // Both places marked %1 are filled by the one arg call, so line i belongs to transfer i and has
  // NN equal to i.
  for (int i = 1; i <= 3; ++i) exec(QString("INSERT INTO VT_ARH (ID, NN, NAME) VALUES (%1, %1, 'т')").arg(i));
  // The lambda returns a value, so ASSERT cannot be used in it; the null query is caught by hand.
  auto nns = [&](bool re) {
    std::set<int> s;
    fb::Query* q = dm->SelectRepArhVnk(re);
    EXPECT_NE(q, nullptr);
    if (!q) return s;
    for (q->open(); !q->eof(); q->next()) s.insert(q->asInt("NN"));
    q->close();
    return s;
  };
  EXPECT_TRUE(nns(false).empty());  // no names yet
  // With true the account names play no part, and all three transfers are returned.
  EXPECT_EQ(nns(true), (std::set<int>{1, 2, 3}));
  QStringList names;
  for (int i = 0; i <= 100; ++i) names << QString("Счёт %1").arg(i);
  // Accounts 3 and 4 now share a name. Transfer 1 (3 to 4) thus joins transfer 3 (5 to 5) as one
  // between equal names, and only transfer 2 (3 to 5) is left.
  names[4] = names[3];
  ASSERT_TRUE(dm->UpdateShName(names));
  // Writing the names again must replace them: 101 rows for numbers 0 to 100, not 202.
  ASSERT_TRUE(dm->UpdateShName(names));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SH_NAME_P"), "101");
  EXPECT_EQ(nns(false), (std::set<int>{2}));

  exec("INSERT INTO PZ_ARH (PZ_ID, PZ_DAT) VALUES (1, '2026-01-01')");
  exec("INSERT INTO PT_ARH (ID, NN, NAME) VALUES (1, 9, 'п')");
  fb::Query* q = dm->SelectRepArhPrh();
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  EXPECT_EQ(q->asInt("NN"), 9);
  q->close();
}

TEST_F(StockArchive, DebtArchiveAveragesThirtyDaysOfClientsOnly) {
  ASSERT_TRUE(dm->UpdateOrInsertOldDolg(day(2026, 3, 1), 150, 10));
  // Same day and client, so 30 replaces 10. The average is then (30 + 50) / 2 = 40; with the first
  // value kept it would be 30.
  ASSERT_TRUE(dm->UpdateOrInsertOldDolg(day(2026, 3, 1), 150, 30));
  ASSERT_TRUE(dm->UpdateOrInsertOldDolg(day(2026, 3, 10), 150, 50));
  ASSERT_TRUE(dm->UpdateOrInsertOldDolg(day(2026, 3, 10), 50, 50));  // an account
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM OLD_DOLG"), "3");
  // The list is indexed by code, so it must be longer than 150.
  std::vector<TDolgInfo> items(200);
  // A leftover value: the call must clear it to 0, although a row for code 50 is stored.
  items[50].OldDolgAvg = 99;
  dm->SelectOldDolg(items, day(2026, 3, 10));
  EXPECT_EQ(items[150].OldDolgAvg, 40);
  EXPECT_EQ(items[50].OldDolgAvg, 0);
  dm->SelectOldDolg(items, day(2026, 4, 10));  // 31 days after the last
  EXPECT_EQ(items[150].OldDolgAvg, 0);
}

TEST_F(StockArchive, MoneyOperationsCopiedWithNewIdsAndGroupsRewritten) {
  exec("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_SUM) VALUES (1, '2025-12-01', 5)");
  exec("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_SUM) VALUES (2, '2026-01-15', 7)");
  exec("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_SUM) VALUES (3, '2026-02-15', 9)");
  // New numbers start after 100, so the check for BALANS_ID > 100 tells copies with fresh numbers
  // from copies that kept 1 and 2.
  exec("SET GENERATOR BALANS_GEN TO 100");
  // A start of 0 means from the beginning: December and January are copied, February is left for
  // the next call, which adds to the copies already there.
  ASSERT_TRUE(dm->CopyBalansToOld(0, day(2026, 2, 1)));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS_OLD"), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS_OLD WHERE BALANS_ID > 100"), "2");
  ASSERT_TRUE(dm->CopyBalansToOld(day(2026, 2, 1), day(2026, 3, 1)));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS_OLD"), "3");

  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_S) VALUES (1, 5, 12)");
  exec("INSERT INTO PZ (PZ_ID, PZ_N) VALUES (1, 1)");
  exec("INSERT INTO PT (ID, NN, S) VALUES (1, 5, 1)");
  std::vector<int> steps;
  // The document line's group 1 is overwritten with 12 from the goods record of the same model 5.
  ASSERT_TRUE(dm->UpdateGrToDoc([&](int p) { steps.push_back(p); }));
  EXPECT_EQ(scalar("SELECT S FROM PT"), "12");
  EXPECT_EQ(steps, (std::vector<int>{10, 100}));
}

}  // namespace
}  // namespace lmw
