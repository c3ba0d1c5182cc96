/*
 * Exercises the exchange rate slots and the reason journal of the data module against a fixture
 * database. Rates go in by slot number and come back as a plain number, with 1 standing for no
 * rate. Reasons travel from a filled record through an insert, and return through a period query
 * whose current row is copied into a fresh record.
 */
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "store/records/RecordsLogs.h"

using namespace lmw;

namespace {
class RatesAndReasons : public test::SqlFixture {};

TReason reason(int docType, TDateTime when, const QString& text) {
  TReason r;
  r.setDocType(docType);
  r.setWorkType(6);
  r.setDocNom(4512);
  r.setSdKod(1001);
  r.setPlKod(7);
  r.setSum(1234.5);
  r.setDate(when);
  // The half day stays in: 45300.5 gives 45297.5, and the DATE column later returns 45297.
  r.setDocDate(when - 3);
  r.setOperCode(2);
  r.setSReason(text);
  return r;
}
}  // namespace

TEST_F(RatesAndReasons, RateSlotsAreUpsertedAndAMissingSlotGivesOne) {
  EXPECT_DOUBLE_EQ(dm->SelectVKurs(4), 1.0);
  EXPECT_TRUE(dm->InsertVKurs(0, 92.5));
  EXPECT_TRUE(dm->InsertVKurs(0, 95.1235));
  EXPECT_TRUE(dm->InsertVKurs(5, 2.5));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM VKURS WHERE IND = 0"), "1");
  EXPECT_NEAR(dm->SelectVKurs(0), 95.1235, 1e-9);
  EXPECT_DOUBLE_EQ(dm->SelectVKurs(5), 2.5);
  EXPECT_DOUBLE_EQ(dm->SelectVKurs(4), 1.0);
  // With the table gone, a read falls back to 1 as for an empty slot, so only the write's false
  // shows the failure.
  dm->DisConnectDB();  // the table is in use while connected
  exec("DROP TABLE VKURS");
  EXPECT_DOUBLE_EQ(dm->SelectVKurs(0), 1.0);  // an error gives 1
  EXPECT_FALSE(dm->InsertVKurs(0, 3));
}

TEST_F(RatesAndReasons, ReasonsAreStoredTrimmedAndReadBackByPeriod) {
  const TDateTime day = 45300;  // 08.01.2024
  EXPECT_TRUE(dm->InsertReason(reason(6, day + 0.5, QStringLiteral("Ошибка кассира __ _  "))));
  // Lies exactly on the end passed to the query below, so it must not come back.
  EXPECT_TRUE(dm->InsertReason(reason(2, day + 1, QStringLiteral("на границе"))));
  EXPECT_EQ(scalar("SELECT REASON_SREASON FROM REASON WHERE REASON_DOCTYPE = 6"), "Ошибка кассира");
  fb::Query* q = dm->SelectReason(day, day + 1);
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  TReason r;
  TDataMod::FieldsToReason(*q, r);
  q->next();
  EXPECT_TRUE(q->eof());  // the end of the period is left out
  q->close(true);
  EXPECT_EQ(r.DocType(), 6);
  EXPECT_EQ(r.WorkType(), 6);
  EXPECT_EQ(r.DocNom(), 4512);
  EXPECT_EQ(r.SdKod(), 1001);
  EXPECT_EQ(r.PlKod(), 7);
  EXPECT_DOUBLE_EQ(r.Sum(), 1234.5);
  EXPECT_NEAR(r.Date(), day + 0.5, 1e-6);
  EXPECT_DOUBLE_EQ(r.DocDate(), day - 3);  // a DATE column: the day only
  EXPECT_EQ(r.OperCode(), 2);
  EXPECT_EQ(r.SReason(), "Ошибка кассира");
}

TEST_F(RatesAndReasons, AFailedReasonInsertIsReported) {
  exec("DROP TABLE REASON");  // before the first connection
  EXPECT_FALSE(dm->InsertReason(reason(6, 45300, QStringLiteral("x"))));
  EXPECT_FALSE(dm->lastError().isEmpty());
}
