/*
 * Writes payments, planned payments, promised dates and notes through the data module, then checks
 * the tables with its own readers or with plain SQL. An insert returns the new row's id, and a
 * record read back carries that id as its number, which is how the later update and delete calls
 * find their row. Failures are reported by return values, the last error and an error counter,
 * while a value that does not fit its record field makes the reader throw.
 */
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "base/Dates.h"
#include "model/clients/RecGrupDolg.h"
#include "store/records/RecordsMoney.h"

using namespace lmw;

namespace {

// The record keeps the date as three bytes with a two-digit year: 2005 is stored as 5 and 1999 as
// 99. The record number is not set here.
TAccountRec payment(int kodI, int kodP, double sum, QDate day, int dnom = 0) {
  TAccountRec r;
  r.setD(static_cast<uint8_t>(day.day()));
  r.setM(static_cast<uint8_t>(day.month()));
  r.setG(static_cast<uint8_t>(day.year() % 100));
  r.setKodI(kodI);
  r.setKodP(kodP);
  r.setNameI(QStringLiteral("Плательщик"));
  r.setNameP(QStringLiteral("Касса"));
  r.setComent(QStringLiteral("оплата"));
  r.setSum(sum);
  r.setDocKod(2);
  r.setDNom(dnom);
  r.setSumB(1.5);
  r.setCodeB(3);
  r.setDocNom(77);
  r.setOper(4);
  r.setS_time(45356.5);
  r.setOrg_code(2);
  r.setComent2(QStringLiteral("*Ok*"));
  r.clearSplit();
  return r;
}

// ft must match the table the query reads, because each has its own row reader. A null query gives
// an empty vector, so callers check the size before indexing.
std::vector<TAccountRec> readAll(fb::Query* q, bool ft) {
  std::vector<TAccountRec> v;
  if (!q) return v;
  q->open();
  for (; !q->eof(); q->next()) {
    TAccountRec r;
    ft ? TDataMod::FieldsToBalansFt(*q, r) : TDataMod::FieldsToBalans(*q, r);
    v.push_back(r);
  }
  q->close();
  return v;
}

// Takes in all kSize bytes of the raw record, so a comparison also catches differences in bytes
// that no getter would show.
std::string moneyJournalHex(const TAccountRec& r) {
  return QByteArray(reinterpret_cast<const char*>(r.data()), TAccountRec::kSize).toHex().toStdString();
}

}  // namespace

class Money : public test::SqlFixture {};

TEST_F(Money, RowsReadBackAndRewriteOnlyThemselves) {
  TAccountRec a = payment(1001, 100, 250.75, QDate(2005, 3, 5));
  a.setN(17);  // a migrated record's place in the file
  const int32_t ida = dm->InsertBalans(a, true);
  const int32_t idb = dm->InsertBalans(payment(1002, 100, 10, QDate(1999, 12, 31)), true);
  ASSERT_GT(ida, 0);
  ASSERT_GT(idb, ida);
  EXPECT_EQ(scalar(QStringLiteral("SELECT BALANS_N FROM BALANS WHERE BALANS_ID = %1").arg(ida)), "17");
  auto rows = readAll(dm->SelectBalansAll(), false);
  ASSERT_EQ(rows.size(), 2u);
  TAccountRec expected = a;
  // The reader puts the row id into the number, not the 17 stored in BALANS_N. Apart from that,
  // the record must come back byte for byte.
  expected.setN(ida);
  EXPECT_EQ(moneyJournalHex(rows[0]), moneyJournalHex(expected));
  EXPECT_EQ(rows[1].g(), 99);

  TAccountRec changed = rows[1];
  changed.setSum(11);
  // rows[1] came from the reader, so its number is idb and the update finds that row; the first
  // payment keeps its 250.75.
  dm->UpdateBalansFromID(changed);
  // LIST itself promises no order, so the rows are sorted in the inner query.
  EXPECT_EQ(scalar("SELECT LIST(BALANS_SUM) FROM (SELECT BALANS_SUM FROM BALANS ORDER BY BALANS_ID)"),
            "250.750000,11.000000");
  dm->DeleteBalansFromID(ida);
  // A record read back carries its id as its number, and a rewrite stores
  // that number.
  EXPECT_EQ(scalar(QStringLiteral("SELECT BALANS_N FROM BALANS WHERE BALANS_ID = %1").arg(idb)), QString::number(idb));
  dm->DeleteBalans(idb);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS"), "0");
}

TEST_F(Money, PlannedPaymentsShareTheParameterNames) {
  const int32_t id = dm->InsertBalansFt(payment(100, 5001, 40, QDate(2024, 3, 5), 12), true);
  dm->InsertBalansFt(payment(100, 5001, 2, QDate(2024, 3, 5), 12), true);
  ASSERT_GT(id, 0);
  // The plan is the sum of the rows for document 12 and counterparty 5001: 40 + 2 = 42. Document
  // 13 has no rows and gives 0.
  EXPECT_EQ(dm->SelectBalansFtDocPlanPay(12, 5001), 42);
  EXPECT_EQ(dm->SelectBalansFtDocPlanPay(13, 5001), 0);
  TAccountRec r = payment(0, 0, 0, QDate(2020, 1, 1));
  // With nothing found the number is 0 and the other fields keep what the caller had in them, here
  // the comment from payment().
  dm->SelectBalansFtDocPlanPayRec(13, 5001, r);
  EXPECT_EQ(r.n(), 0);
  EXPECT_EQ(r.Coment(), QStringLiteral("оплата"));
  // Two rows match and the test does not fix which one comes back, so the steps below use r.n()
  // and not id.
  dm->SelectBalansFtDocPlanPayRec(12, 5001, r);
  EXPECT_GE(r.n(), 1);
  r.setComent(QStringLiteral("план"));
  dm->UpdateBalansFtFromID(r);
  EXPECT_EQ(readAll(dm->SelectBalansFtAllNoBuf(), true).size(), 2u);
  EXPECT_EQ(scalar(QStringLiteral("SELECT BALANS_FT_COMENT FROM BALANS_FT WHERE BALANS_FT_ID = %1").arg(r.n())), "план");
  dm->DeleteBalansFtFromID(r.n());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS_FT"), "1");
}

TEST_F(Money, CancellingAnInvoicePaymentRemovesOneOfEqualPayments) {
  const QDate day(2024, 3, 5);
  for (int i = 0; i < 2; ++i) dm->InsertBalans(payment(1001, 100, 99.99, day, 55), true);
  dm->DeleteBalansDocPayNkl(55, fromQDate(day), 1001, 99.98);  // another sum
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS"), "2");
  // Two equal payments exist, and one call removes just one of them, so the count goes 2, 1, 0.
  // The sum is part of the match: 99.98 above removed nothing.
  dm->DeleteBalansDocPayNkl(55, fromQDate(day), 1001, 99.99);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS"), "1");
  dm->DeleteBalansDocPayNkl(55, fromQDate(day), 1001, 99.99);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS"), "0");
}

TEST_F(Money, OutOfRangeByteFieldStopsTheReader) {
  dm->InsertBalans(payment(1, 2, 3, QDate(2024, 1, 1)), true);
  // 300 is beyond the 255 a byte can hold. Plain narrowing would give 300 - 256 = 44, a wrong but
  // plausible operation, so the reader has to throw.
  exec("UPDATE BALANS SET BALANS_OPER = 300");
  fb::Query* q = dm->SelectBalansAll();
  ASSERT_NE(q, nullptr);
  q->open();
  TAccountRec r;
  EXPECT_ANY_THROW(TDataMod::FieldsToBalans(*q, r));
  q->close();
}

TEST_F(Money, PromisedDatesAndNotesAreOneRowPerCounterparty) {
  dm->UpdatePayDat(1001, fromQDate(QDate(2024, 5, 1)));
  dm->UpdatePayDat(1001, fromQDate(QDate(2024, 6, 1)));
  // No row exists for 1002; deleting it must leave the row of 1001 untouched.
  dm->DeletePayDat(1002);
  std::map<QString, TRecDatPay> dates;
  dm->SelectPayDat(dates);
  ASSERT_EQ(dates.size(), 1u);
  EXPECT_EQ(dates.at("1001").DatPay, fromQDate(QDate(2024, 6, 1)));
  // The table keeps all 180 characters, counted as characters and not bytes, while the reader
  // hands out only the first 100.
  const QString note = QString(180, QChar(0x0416));
  dm->UpdatePayPrim(1001, note);
  EXPECT_EQ(scalar("SELECT CHAR_LENGTH(PAYPRIM_PRIM) FROM PAYPRIM"), "180");
  std::map<QString, TRecPrimPay> notes;
  dm->SelectPayPrim(notes);
  EXPECT_EQ(notes.at("1001").PrimPay, note.left(100));
  dm->DeletePayPrim(1001);
  notes.clear();
  dm->SelectPayPrim(notes);
  EXPECT_TRUE(notes.empty());
}

// A write the database refuses keeps its error; a later write that commits
// leaves none kept, so a caller that reads the last error after its own
// write never takes a good write for a failed one. Each promise writer says
// whether it stored.
TEST_F(Money, AWriteThatCommitsLeavesNoEarlierErrorKept) {
  exec("CREATE EXCEPTION E_NO_PROMISE 'refused'");
  exec("CREATE TABLE REFUSED (S INTEGER)");
  exec("INSERT INTO REFUSED VALUES (1)");
  // REFUSED works as a switch: while it holds a row, any insert, update or delete on these three
  // tables raises the exception, and emptying it lets writes through again.
  for (const char* t : {"PAYDAT", "PAYPRIM", "ZPTORG"})
    exec(QStringLiteral("CREATE TRIGGER %1_NO FOR %1 BEFORE INSERT OR UPDATE OR DELETE AS BEGIN IF (EXISTS (SELECT 1 "
                        "FROM REFUSED)) THEN EXCEPTION E_NO_PROMISE; END")
             .arg(QLatin1String(t)));
  dm->UpdateZPTorg(1001, 5, fromQDate(QDate(2024, 5, 1)));
  EXPECT_FALSE(dm->lastError().isEmpty());
  EXPECT_FALSE(dm->UpdatePayDat(1001, fromQDate(QDate(2024, 5, 1))));
  EXPECT_FALSE(dm->UpdatePayPrim(1001, QStringLiteral("позвонить")));
  const int errors = dm->errorCount();
  exec("DELETE FROM REFUSED");
  dm->UpdateZPTorg(1001, 5, fromQDate(QDate(2024, 5, 1)));
  EXPECT_EQ(dm->lastError(), QString());
  // The good write clears the last error but leaves the counter at its earlier value.
  EXPECT_EQ(dm->errorCount(), errors);
  EXPECT_TRUE(dm->UpdatePayDat(1001, fromQDate(QDate(2024, 5, 1))));
  EXPECT_TRUE(dm->UpdatePayPrim(1001, QStringLiteral("позвонить")));
  exec("INSERT INTO REFUSED VALUES (1)");
  // These triggers fire once per affected row, so the refusal needs the two rows stored just
  // above; a delete that matches no row would not raise it.
  EXPECT_FALSE(dm->DeletePayDat(1001));
  EXPECT_FALSE(dm->DeletePayPrim(1001));
  exec("DELETE FROM REFUSED");
  EXPECT_TRUE(dm->DeletePayDat(1001));
  EXPECT_TRUE(dm->DeletePayPrim(1001));
  EXPECT_EQ(dm->lastError(), QString());
}

TEST_F(Money, InsertThatFailsGivesZeroNotTheDrawnId) {
  // The inserts do not supply this new mandatory column, so the database refuses them. The result
  // must then be 0, since callers take a positive value for a stored row.
  exec("ALTER TABLE BALANS ADD MUST_HAVE INTEGER NOT NULL");
  exec("ALTER TABLE INIT_BAZA ADD MUST_HAVE INTEGER NOT NULL");
  EXPECT_EQ(dm->InsertBalans(payment(1, 2, 3, QDate(2024, 1, 1)), true), 0);
  EXPECT_EQ(dm->InsertInitBaza(Baz{}, true), 0);
  EXPECT_GT(dm->InsertBalansFt(payment(1, 2, 3, QDate(2024, 1, 1)), true), 0);  // the other table is fine
}
