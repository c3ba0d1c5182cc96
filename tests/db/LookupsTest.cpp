// Invoice look-ups, histories and small lists over fixture rows.
#include <gtest/gtest.h>

#include <set>

#include "support/SqlFixture.h"
#include "platform/sys/Clock.h"

namespace lmw {
namespace {

// Invoice, receipt, list and client rows go in by plain SQL, and the queries and sums of dm are
// then checked against totals worked out by hand. Some look-ups return a value at once, while
// others hand back a query that the test opens, reads and closes. One sum runs in a transaction
// that the caller starts and ends. Dates come either from a manual clock or from the database's
// CURRENT_DATE, so each row has to be dated by the clock its look-up follows.
class Lookups : public test::SqlFixture {
 protected:
  // The date goes into the SQL as it stands, so a literal must bring its own quotes. The
  // organisation code is fixed at 3, which the organisation look-up expects back.
  void nz(int id, int n, int f1, int f2, const QString& dat, int kod, double sum) {
    exec(QString("INSERT INTO NZ (NZ_ID, NZ_N, NZ_F1, NZ_F2, NZ_DAT, NZ_KOD, DOCS_CZG, NZ_ORG_CODE) "
                 "VALUES (%1, %2, %3, %4, %5, %6, %7, 3)")
             .arg(id).arg(n).arg(f1).arg(f2).arg(dat).arg(kod).arg(sum));
  }
  // Opens and closes the query itself, so pass it unopened. A set drops order and duplicates; a
  // test of order has to read the rows by hand. A null query fails the test but returns an empty
  // set.
  std::set<int> ints(fb::Query* q, const char* col) {
    std::set<int> s;
    EXPECT_NE(q, nullptr);
    if (!q) return s;
    for (q->open(); !q->eof(); q->next()) s.insert(q->asInt(col));
    q->close();
    return s;
  }
  TDateTime day(int y, int m, int d) { return fromQDate(QDate(y, m, d)); }
};

TEST_F(Lookups, SumsAndNeighboursByNumber) {
  nz(1, 10, 1, 1, "'2026-03-01'", 1, 100);
  nz(2, 11, 1, 1, "'2026-03-02'", 1, 50);
  nz(3, 12, 0, 1, "'2026-03-02'", 1, 1000);  // not posted
  nz(4, 13, 1, 1, "'2026-03-02'", 2, 7);
  nz(5, -3, 1, 1, "'2026-03-01'", 1, 9999);  // no number
  // Invoices 10 and 11 give 100 + 50; the unposted one, the other client's and the one numbered -3
  // stay out. A date of 0 sets no bound.
  EXPECT_EQ(dm->SelectRepNklOborot(0, 0, 1), 150);
  // Client -1 means all clients: 150 + 7.
  EXPECT_EQ(dm->SelectRepNklOborot(0, 0, -1), 157);
  EXPECT_EQ(dm->SelectRepNklOborot(day(2026, 3, 2), 0, 1), 50);
  EXPECT_EQ(dm->SelectRepNklOborot(0, 0, 77), 0);

  dm->ConnectDB();
  fb::Transaction t(dm->DataBase, fb::TransOptions::read());
  t.start();
  // The end at 15:00 of 2 March still ends with 1 March.
  EXPECT_EQ(dm->SelectSaleSum(1, day(2026, 3, 1) + 0.4, day(2026, 3, 2) + 0.625, t), 100 + 9999);
  // With the end at 3 March, 2 March counts too: 100 + 50. Unlike the turnover above, this sum
  // takes in the invoice numbered -3, hence the 9999.
  EXPECT_EQ(dm->SelectSaleSum(1, day(2026, 3, 1), day(2026, 3, 3), t), 150 + 9999);
  EXPECT_TRUE(t.active());  // the caller's to end
  t.commit();
  EXPECT_EQ(dm->SelectSaleSum(1, day(2026, 3, 1), day(2026, 3, 3), t), 0);  // not started

  // The sum of a single document is given even when it is not posted.
  EXPECT_EQ(dm->SelectRepNklDocSum(12), 1000);
  EXPECT_EQ(dm->SelectRepNklDocSum(99), 0);
  // A start value no row holds shows that a missing invoice leaves the output argument untouched.
  int32_t org = -7;
  EXPECT_EQ(dm->SelectNklDatAndOrg(99, org), 0);
  EXPECT_EQ(org, -7);
  EXPECT_EQ(dm->SelectNklDatAndOrg(11, org), day(2026, 3, 2));
  EXPECT_EQ(org, 3);

  EXPECT_EQ(dm->SelectNklNextNom(10), 11);
  EXPECT_EQ(dm->SelectNklNextNom(13), 0);
  EXPECT_EQ(dm->SelectNklPrevNom(11), 10);
  // Negative numbers take part in the search for a neighbour, so -3 comes before 10.
  EXPECT_EQ(dm->SelectNklPrevNom(10), -3);
}

TEST_F(Lookups, HistoriesAndTheHandheldSalesSinceThePreviousMonth) {
  // On 10 March the previous month begins on 1 February, which puts the invoice of 31 January just
  // outside and that of 1 February just inside.
  sys::ScopedManualTime time(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
  nz(1, 1, 1, 1, "'2026-01-31'", 1, 0);
  nz(2, 2, 1, 1, "'2026-02-01'", 1, 0);
  nz(3, 3, 0, 0, "'2026-03-05'", 2, 0);
  exec("INSERT INTO NT (ID, NN, KOL) VALUES (1, 101, 1)");
  exec("INSERT INTO NT (ID, NN, KOL) VALUES (2, 102, 1)");
  exec("INSERT INTO NT (ID, NN, KOL) VALUES (2, 103, -1)");  // a return line
  exec("INSERT INTO NT (ID, NN, KOL) VALUES (3, 104, 2)");
  EXPECT_EQ(ints(dm->SelectRepNklForPPC(), "NN"), (std::set<int>{102, 104}));
  EXPECT_EQ(ints(dm->SelectRepNklHist(1), "NN"), (std::set<int>{101, 102}));

  // Dated from the server's own day, not the manual clock, so the receipt stays two years old
  // whenever the test runs.
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_K_P) VALUES (1, 1, 1, 1, DATEADD(YEAR, -2, CURRENT_DATE), 5)");
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_K_P) VALUES (2, 2, 1, 1, CURRENT_DATE, 6)");
  exec("INSERT INTO PT (ID, NN, KOL) VALUES (1, 201, 1)");
  exec("INSERT INTO PT (ID, NN, KOL) VALUES (2, 202, 1)");
  fb::Query* q = dm->SelectRepPrhHist(-1);
  ASSERT_NE(q, nullptr);
  std::vector<int> order;
  for (q->open(); !q->eof(); q->next()) order.push_back(q->asInt("NN"));
  q->close();
  EXPECT_EQ(order, (std::vector<int>{202, 201}));  // newest first
  EXPECT_EQ(ints(dm->SelectRepPrhHist(5), "NN"), (std::set<int>{201}));
  // Under this configuration code the history of all suppliers loses the receipt of two years ago.
  globals().ConfigCode = "Varnet";
  EXPECT_EQ(ints(dm->SelectRepPrhHist(-1), "NN"), (std::set<int>{202}));
}

TEST_F(Lookups, DispatchStatisticsByDirectionAndBuyersOfATag) {
  exec("INSERT INTO LIST (LIST_ID, LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (1, 6, 4, 'Север')");
  // Code 5 exists only under list type 19, so invoice 2 with direction 5 finds no direction and is
  // missing from both results below.
  exec("INSERT INTO LIST (LIST_ID, LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (2, 19, 5, 'Группа')");
  for (auto [id, car, sh] : {std::tuple{1, 4, 0}, std::tuple{2, 5, 0}, std::tuple{3, 4, 1}})
    exec(QString("INSERT INTO NZ (NZ_ID, NZ_N, NZ_F1, NZ_DATR, NZ_CAR_CODE, NZ_H) VALUES (%1, %1, 1, '2026-03-02', %2, %3)")
             .arg(id).arg(car).arg(sh));
  exec("INSERT INTO NT (ID, NN, KOL, KMP, KMP2) VALUES (1, 1, 10, 5, 0.5)");
  exec("INSERT INTO NT (ID, NN, KOL, KMP, KMP2) VALUES (1, 2, 3, 0, 2)");
  fb::Query* q = dm->SelectRepNklDayStat(day(2026, 3, 2), day(2026, 3, 3), 0);
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  EXPECT_EQ(q->asInt("NZ_N"), 1);
  EXPECT_EQ(q->asText("LIST_NAME"), "Север");
  EXPECT_EQ(q->asInt("POS_COUNT"), 2);
  // Quantity times KMP2 over the lines: 10 * 0.5 + 3 * 2 = 11.
  EXPECT_DOUBLE_EQ(q->asDouble("WEIGHT"), 11);
  EXPECT_DOUBLE_EQ(q->asDouble("PACK_COUNT"), 5);
  q->next();
  EXPECT_TRUE(q->eof());
  q->close();
  // With -1 the NZ_H value no longer filters, so invoice 3 joins invoice 1.
  EXPECT_EQ(ints(dm->SelectRepNklDayStat(day(2026, 3, 2), day(2026, 3, 3), -1), "NZ_N"), (std::set<int>{1, 3}));

  // Buyers 1 (tagged group, sales), 2 (tagged, no recent sales), 3 (untagged).
  for (auto [id, kod, gr] : {std::tuple{1, 1, 50}, std::tuple{2, 2, 50}, std::tuple{3, 3, 60}})
    exec(QString("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_GRKOD, KLIENT_NAME) "
                 "VALUES (%1, 2, %2, %3, 'К%2')").arg(id).arg(kod).arg(gr));
  // The tag sits on group 50, and buyers reach it through KLIENT_GRKOD.
  exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (50, 1, 'Опт')");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_DAT, NZ_KOD, DOCS_CZG) VALUES (10, 10, CURRENT_DATE, 1, 5)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_DAT, NZ_KOD, DOCS_CZG) VALUES (11, 11, DATEADD(DAY, -150, CURRENT_DATE), 2, 5)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_DAT, NZ_KOD, DOCS_CZG) VALUES (12, 12, CURRENT_DATE, 3, 5)");
  EXPECT_EQ(ints(dm->SelectRepDistr("Опт"), "KLIENT_KOD"), (std::set<int>{1}));
}

}  // namespace
}  // namespace lmw
