// Marking codes of document lines and batch serial numbers.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

namespace {

// Marking codes and batch serial numbers are written through dm and checked in the TOBACCO and
// SERIAL tables, mostly as text built by SQL. A code row is told apart by document type, date,
// number, GTIN and code, and a serial by model and two calendar days. Serials are also read
// through a cache in dm, so those tests depend on the order of writes, reads and clock steps.
// Saves meant to fail run under a recording presenter, which keeps the error box for the test to
// inspect.
const TDateTime kD = 45361.5;  // 10.03.2024 12:00
// Midnight of the same day as kD; mixing the two shows that serials ignore the time of day.
const TDateTime kDay = 45361;

// The goods fields get values that differ from one another, so a column saved into the wrong place
// shows up in the comparison.
Prihod_2 markingLine(double nn, int32_t dtR = 0, int32_t dtPr = 0) {
  Prihod_2 t;
  InitNulTl(t);
  t.setNn(nn);
  t.setPst(5);
  t.setCen(10.5);
  t.setSek(3);
  t.setOpt4(7.25);
  t.setColor_code(9);
  t.setLz(0.5);
  t.setDt_r(dtR);
  t.setDt_pr(dtPr);
  return t;
}

class Marking : public test::SqlFixture {
 protected:
  // Gives one GTIN/code/line/model item per row, sorted by GTIN and code. A null model shows as
  // '-', and no rows give an empty string because LIST over nothing is null. The condition is
  // pasted into the SQL as it stands.
  QString codes(const QString& where = "1 = 1") {
    return scalar("SELECT COALESCE(LIST(GTIN || '/' || MARK_CODE || '/' || SN || '/' || COALESCE(NN, '-'), ' '), '') "
                  "FROM (SELECT * FROM TOBACCO WHERE " + where + " ORDER BY GTIN, MARK_CODE)");
  }
};

TEST_F(Marking, ACodeIsOneRowPerDocumentAndGtinAndTheShortSaveKeepsTheGoodsData) {
  // The model 123.9 is stored as 123, its fraction cut off. The dates 30 days before and 300 days
  // after 10.03.2024 come back as 2024-02-09 and 2025-01-04.
  const Prihod_2 t = markingLine(123.9, DateToPackDate(kDay - 30), DateToPackDate(kDay + 300));
  // The literal is split after \x1d because a, b and c are hex digits too and would otherwise be
  // read as part of the escape.
  dm->UpdateTobacco(0, kD, 17, "0460", "01046\x1d" "abc", 1, t, 2);
  dm->UpdateTobacco(0, kD, 17, "0460", "01046\x1d" "abc", 1, t, 2);  // scanned again
  dm->UpdateTobacco(0, kD, 17, "0461", "01046\x1d" "abc", 1, t, 2);  // the same code under another GTIN
  dm->UpdateTobacco(0, kD, 17, "0460", "01046\x1d" "abc", 4);        // short form: only the line number
  EXPECT_EQ(codes(), "0460/01046\x1d" "abc/4/123 0461/01046\x1d" "abc/1/123");
  // Fractions are multiplied by 100 and cast to integers so that the text does not depend on the
  // column's scale: 10.5 gives 1050. These values also prove that the short save left them alone.
  EXPECT_EQ(scalar("SELECT PST || ' ' || CAST(CEN * 100 AS INTEGER) || ' ' || SEK || ' ' || CAST(OPT4 * 100 AS INTEGER) "
                   "|| ' ' || COLOR_CODE || ' ' || CAST(LZ * 100 AS INTEGER) || ' ' || MARK_TYPE || ' ' || "
                   "CAST(DT_R AS DATE) || ' ' || CAST(DT_PR AS DATE) FROM TOBACCO WHERE GTIN = '0460'"),
            "5 1050 3 725 9 50 2 2024-02-09 2025-01-04");

  dm->UpdateTobacco(1, kD, 17, "0460", "new", 2);  // a new row by the short form: no goods data
  EXPECT_EQ(codes("DOC_TYPE = 1"), "0460/new/2/-");
}

TEST_F(Marking, EmptyPackedDatesAreStoredAsTheFirstOf2000) {
  dm->UpdateTobacco(0, kD, 17, "0460", "c1", 1, markingLine(5, 0, EmptyPackDate), 0);
  EXPECT_EQ(scalar("SELECT CAST(DT_R AS DATE) || ' ' || CAST(DT_PR AS DATE) FROM TOBACCO"), "2000-01-01 2000-01-01");
}

TEST_F(Marking, DeletesOneCodeUnderEveryGtinOrTheWholeDocument) {
  for (const char* gtin : {"0460", "0461"}) {
    dm->UpdateTobacco(0, kD, 17, gtin, "c1", 1);
    dm->UpdateTobacco(0, kD, 17, gtin, "c2", 1);
  }
  dm->UpdateTobacco(0, kD, 18, "0460", "c1", 1);  // another document
  dm->UpdateTobacco(1, kD, 17, "0460", "c1", 1);  // a receipt with the same number
  // No GTIN is passed, so c1 goes under both 0460 and 0461, while document 18 and the receipt keep
  // theirs.
  dm->DeleteTobacco(0, kD, 17, "c1");
  EXPECT_EQ(codes("DOC_NOM = 17 AND DOC_TYPE = 0"), "0460/c2/1/- 0461/c2/1/-");

  fb::Query* q = dm->SelectTobacco(0, kD, 17);
  ASSERT_NE(q, nullptr);
  // The query comes back prepared but not open; the caller opens and closes it.
  EXPECT_FALSE(q->isOpen());
  int rows = 0;
  for (q->open(); !q->eof(); q->next()) ++rows;
  q->close();
  EXPECT_EQ(rows, 2);

  dm->DeleteTobacco(0, kD, 17);
  // What remains is c1 of document 18 and c1 of the receipt numbered 17.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TOBACCO"), "2");
  EXPECT_EQ(codes("DOC_NOM = 17"), "0460/c1/1/-");  // the receipt's code
}

TEST_F(Marking, AModelOutside32BitsIsShownAndNotSaved) {
  // Must be in place before the save, or the error box would not be recorded. The model 5e9 is
  // above the 32-bit limit of 2147483647.
  ScopedRecordingPresenter boxes;
  dm->UpdateTobacco(0, kD, 17, "0460", "c1", 1, markingLine(5e9), 0);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, "Ошибка");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TOBACCO"), "0");
}

TEST_F(Marking, TheReceiptsCodesAreReplacedWholeOrNotAtAll) {
  const Prihod_2 a = markingLine(10), b = markingLine(11), huge = markingLine(5e9);
  dm->UpdateTobacco(1, kD, 17, "0460", "old", 1, a, 3);
  dm->UpdateTobacco(1, kD, 18, "0460", "other", 1, a, 3);
  // The new rows hold pointers to the goods lines, so a and b must live until the call returns.
  ASSERT_TRUE(dm->ReplaceTobacco(1, kD, 17, {{"0460", "c1", 1, &a}, {"0461", "c2", 2, &b}}));
  EXPECT_EQ(codes("DOC_NOM = 17"), "0460/c1/1/10 0461/c2/2/11");
  // The replaced row had mark type 3; rows written by the replacement carry 0.
  EXPECT_EQ(scalar("SELECT MAX(MARK_TYPE) FROM TOBACCO WHERE DOC_NOM = 17"), "0");

  ScopedRecordingPresenter boxes;
  // The first row is valid and the second fails on its model. Neither c3 nor the removal of c1 and
  // c2 may survive, so the earlier pair is expected again.
  EXPECT_FALSE(dm->ReplaceTobacco(1, kD, 17, {{"0460", "c3", 1, &a}, {"0460", "c4", 2, &huge}}));
  EXPECT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(codes("DOC_NOM = 17"), "0460/c1/1/10 0461/c2/2/11");
  EXPECT_EQ(codes("DOC_NOM = 18"), "0460/other/1/10");
  EXPECT_EQ(dm->SelectSerial(1, kDay, kDay), -1);  // the module still answers after the rollback
}

TEST_F(Marking, ASerialBelongsToOneModelAndPairOfDays) {
  // Saved with noon as its first date and found below by midnight: only the day counts.
  dm->UpdateSerial(501, 7, kD, kDay + 10);
  dm->UpdateSerial(502, 7, kDay, kDay + 11);  // differs only in the second date
  dm->UpdateSerial(503, 7, kDay, kDay + 10.9);  // the same batch: the number is replaced
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SERIAL"), "2");
  struct Case {
    int32_t nn;
    TDateTime dat, datPr;
    int32_t id;
  } cases[] = {{7, kDay, kDay + 10, 503}, {7, kD, kDay + 11.2, 502}, {7, kDay + 1, kDay + 10, -1},
               {8, kDay, kDay + 10, -1}};
  // The direct look-up and the cached one must agree on every case, with -1 for a serial not
  // found.
  for (const Case& c : cases) {
    EXPECT_EQ(dm->SelectSerial(c.nn, c.dat, c.datPr), c.id) << c.nn << " " << c.dat << " " << c.datPr;
    EXPECT_EQ(dm->SelectSerialBuf(c.nn, c.dat, c.datPr), c.id) << c.nn << " " << c.dat << " " << c.datPr;
  }
  EXPECT_EQ(TDataMod::serialKey(7, kD, kDay + 10), "7-2024-03-10-2024-03-20");
}

TEST_F(Marking, TheSerialCacheSeesAnotherWorkstationsSerialAfterAMinute) {
  sys::ScopedManualTime time(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
  EXPECT_EQ(dm->SelectSerialBuf(7, kDay, kDay), -1);  // loads the empty table
  // Inserted past dm, so the cache has no sign of the new row and can find it only by reloading.
  exec("INSERT INTO SERIAL (ID, NN, DAT, DAT_PR) VALUES (900, 7, '2024-03-10', '2024-03-10')");
  // At 59 seconds the cached answer still stands; two more make 61, and the next look-up reloads
  // the table.
  time.clock.advanceMs(59 * 1000);
  EXPECT_EQ(dm->SelectSerialBuf(7, kDay, kDay), -1);
  time.clock.advanceMs(2 * 1000);
  EXPECT_EQ(dm->SelectSerialBuf(7, kDay, kDay), 900);

  dm->UpdateSerial(901, 8, kDay, kDay);  // written here: found without waiting
  EXPECT_EQ(dm->SelectSerialBuf(8, kDay, kDay), 901);
  EXPECT_EQ(dm->SelectSerialBuf(7, kDay, kDay), 900);
}

TEST_F(Marking, AFailedSerialSaveIsShownAndKeepsTheCache) {
  sys::ScopedManualTime time(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
  dm->UpdateSerial(900, 7, kDay, kDay);
  EXPECT_EQ(dm->SelectSerialBuf(7, kDay, kDay), 900);
  // Taken after the look-up has filled the cache. The same value after the failed save shows that
  // the failure did not reset it.
  const double loaded = dm->TimeSerial;
  dm->DisConnectDB();  // so that the new constraint is seen
  exec("ALTER TABLE SERIAL ADD CONSTRAINT CHK_SERIAL CHECK (ID > 0)");
  ScopedRecordingPresenter boxes;
  // The negative number breaks the constraint just added, so the database refuses the row and only
  // serial 900 is left.
  dm->UpdateSerial(-5, 8, kDay, kDay);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, "Ошибка");
  EXPECT_EQ(dm->TimeSerial, loaded);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SERIAL"), "1");
}

}  // namespace
