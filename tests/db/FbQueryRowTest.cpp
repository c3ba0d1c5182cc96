// The record classes read a database row through the row adapter: NULL
// columns give their neutral values, present ones their own.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "base/Dates.h"
#include "db/FbQueryRow.h"
#include "model/clients/RecGrupDolg.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Transaction.h"

using namespace lmw;

namespace {

// Feeds the CreateNew functions literal rows selected from RDB$DATABASE, so no table has to be
// filled. The column aliases must match the names the record class asks for.
class FbQueryRowTest : public test::SqlFixture {
 protected:
  template <class Fn>
  void row(const QString& sql, Fn fn) {
    // Each call opens its own connection and read transaction; the query is declared last and so
    // is destroyed first, before the transaction and connection it uses.
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    q.setSql(sql);
    q.open();
    // A fatal assertion leaves only this helper, so the callback is skipped when there is no row.
    ASSERT_FALSE(q.eof());
    // The adapter reads from the open query, so the record must be built before close.
    fn(FbQueryRow(q));
    q.close();
  }
};

TEST_F(FbQueryRowTest, ABonusRowWithNullsTakesNeutralValues) {
  row(QStringLiteral("SELECT 7 AS ID, CAST(NULL AS TIMESTAMP) AS DAT, 1002 AS CODE_KL, "
                     "CAST(NULL AS VARCHAR(20)) AS INFO, 12.5 AS SUM_PLAN_PLUS, CAST(NULL AS DOUBLE PRECISION) "
                     "AS SUM_PLAN_MINUS, 3 AS SUM_FACT_PLUS, 0 AS SUM_FACT_MINUS FROM RDB$DATABASE"),
      [](const QueryRow& q) {
        // The three NULL columns cover a date, a text and a number, each with a neutral value of
        // its own.
        const TRecPostBonus r = TRecPostBonus::CreateNew(q);
        EXPECT_EQ(r.ID, 7);
        EXPECT_EQ(r.CodeKl, 1002);
        // QString treats null and empty texts as equal, so this accepts either.
        EXPECT_EQ(r.Info, QString());
        EXPECT_DOUBLE_EQ(r.SumPlanPlus, 12.5);
        EXPECT_DOUBLE_EQ(r.SumPlanMinus, 0);
        EXPECT_DOUBLE_EQ(r.SumFactPlus, 3);
        // A NULL date becomes the EmptyDate constant, which code using the record can compare
        // against.
        EXPECT_EQ(r.Dat, EmptyDate);
      });
}

TEST_F(FbQueryRowTest, AContractRowKeepsItsTextsAndDate) {
  row(QStringLiteral("SELECT 3 AS ID, 1005 AS CLIENT_ID, 2 AS AGENT_ID, CAST(NULL AS INTEGER) AS ORG_ID, "
                     "'ООО Ромашка' AS CLIENT_NAME, 'Иванов' AS AGENT_NAME, 'Д-17' AS PAKT_NUM, "
                     "CAST('2026-03-15 00:00:00' AS TIMESTAMP) AS PAKT_DAT, 1 AS FLAG_1, 0 AS FLAG_2, "
                     "CAST(NULL AS INTEGER) AS FLAG_3, 1 AS FLAG_4 FROM RDB$DATABASE"),
      [](const QueryRow& q) {
        // ORG_ID and FLAG_3 are NULL among filled columns, so a value read from a neighbouring
        // column would show.
        const TRecPakt p = TRecPakt::CreateNew(q);
        EXPECT_EQ(p.ID, 3);
        EXPECT_EQ(p.OrgID, 0);
        EXPECT_EQ(p.ClientName, QStringLiteral("ООО Ромашка"));
        EXPECT_EQ(p.PaktNum, QStringLiteral("Д-17"));
        // The arguments go day, month, year, while the SQL literal is written year first.
        EXPECT_DOUBLE_EQ(p.PaktDat, EncodeDateSafe(15, 3, 2026));
        EXPECT_EQ(p.Flag1, 1);
        EXPECT_EQ(p.Flag3, 0);
      });
}

}  // namespace
