// Document number counters, work logs, window locks, document blocks and the
// small event logs.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "base/messages/MessageBox.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsLogs.h"

using namespace lmw;

namespace {

// Each test starts on a newly made database, so the numbers expected below are absolute and do not
// depend on the order of the tests.
class Counters : public test::SqlFixture {};

TEST_F(Counters, NumberingCountersAndOrganisationCountersMadeOnFirstUse) {
  // With 1 as the second argument the call advances the counter and returns the new value; with 0
  // it only reads. Hence 2, 3, and then 3 again.
  EXPECT_EQ(dm->GetLastNOrg(17, 1), 2);  // made at 1, then advanced
  EXPECT_EQ(dm->GetLastNOrg(17, 1), 3);
  EXPECT_EQ(dm->GetLastNOrg(17, 0), 3);
  // Stores 1 in counter 2, so the advancing call gives 2 and the reading call after it still gives
  // 2.
  ASSERT_TRUE(dm->SetLastN(2, 1));
  EXPECT_EQ(dm->GetLastN(2, 1), 2);
  EXPECT_EQ(dm->GetLastN(2, 0), 2);
  EXPECT_EQ(dm->GetLastN(7, 1), 0);  // no such counter
  EXPECT_TRUE(dm->SetLastNOrg(18, 40));
  EXPECT_EQ(dm->GetLastNOrg(18, 1), 41);
  // A second module goes on from 41 to 42, so the number is taken from the database and not from a
  // copy kept in dm.
  TDataMod other;
  EXPECT_EQ(other.GetLastNOrg(18, 1), 42);
}

TEST_F(Counters, AGeneratorMadeByAnotherWorkstationMeanwhileIsUsed) {
  // The other workstation made it between this one's test and its creation.
  exec("CREATE GENERATOR LASTNORG_5_GEN");
  // Finding the generator already there counts as success, because the counter can be used all the
  // same.
  EXPECT_TRUE(dm->createLastNOrg(5, true));
  EXPECT_GT(dm->GetLastNOrg(5, 1), 0);
  // A negative organisation code gets no counter, and asking for its number gives 0, the same
  // answer as for an unknown counter.
  EXPECT_FALSE(dm->createLastNOrg(-1, true));
  EXPECT_EQ(dm->GetLastNOrg(-1, 1), 0);
}

TEST_F(Counters, GoodsNumbersAreConsecutiveAndStartAt2) {
  EXPECT_EQ(dm->Get_l_nn(1), 2);
  EXPECT_EQ(dm->Get_l_nn(1), 3);
  EXPECT_EQ(dm->Get_l_nn(0), 3);
}

class WorkLogs : public test::SqlFixture {};

TEST_F(WorkLogs, ReportRunsAndWarningsAreStoredTrimmedAndReadBackByPeriod) {
  const TDateTime d5 = fromQDate(QDate(2024, 3, 5)), d6 = fromQDate(QDate(2024, 3, 6));
  TLogRep r;
  // TDateTime counts in days, so adding 0.5 gives noon of 5 March, inside a period that ends at
  // the start of 6 March.
  r.setDT(d5 + 0.5);
  r.setOperCode(3);
  r.setWorkP(2);
  r.setCode(1);
  // Padded with blanks to 50 characters; the text must come back without them. In the next text
  // field the trailing underscores and the blank go as well.
  r.setPrim(QStringLiteral("Остатки товаров").leftJustified(50, ' '));
  r.setFWork(4);
  r.setInfo(QStringLiteral("Склад 1__ "));
  dm->InsertFLogRep(r);
  r.setDT(d6);  // exactly at the end: left out
  dm->InsertFLogRep(r);
  fb::Query* q = dm->SelectFLogRep(0, d6);
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  // The record is copied out before next(), since the conversion reads the row the query stands
  // on.
  const TLogRep back = TDataMod::FieldsToFLogRep(*q);
  q->next();
  EXPECT_TRUE(q->eof());
  q->close(true);
  EXPECT_EQ(back.Prim(), "Остатки товаров");
  EXPECT_EQ(back.Info(), "Склад 1");
  EXPECT_EQ(back.FWork(), 4);
  EXPECT_DOUBLE_EQ(back.DT(), d5 + 0.5);

  TWarn w;
  w.setDocType(2);
  w.setDocNom(15);
  w.setDocDate(d5);
  w.setWarnType(1);
  // The goods number comes back as 1234: the fraction is cut off, not rounded. A name made only of
  // underscores comes back empty.
  w.setNN(1234.9);
  w.setName(QStringLiteral("____"));
  w.setKol(2);
  w.setProc(3.5);
  // The clock stands at 1 April while the period asked for is 5 to 6 March, so finding the warning
  // proves that it is selected by the document's date and not by the time of writing.
  sys::ScopedManualTime t(QDateTime(QDate(2024, 4, 1), QTime(8, 0)));  // written later than the document
  dm->InsertWarn(w);
  // Inserted past the module's own writer to get 60 characters into the table; the record read
  // back through the module holds the first 50.
  exec("INSERT INTO FLOG (FLOG_DT, FLOG_PRIM) VALUES ('2024-03-05 09:00', '" + QString(60, 'x') + "')");
  q = dm->SelectWarn(d5, d6);
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  const TWarn wb = TDataMod::FieldsToWarn(*q);
  q->close(true);
  EXPECT_EQ(wb.NN(), 1234);
  EXPECT_EQ(wb.Name(), "");
  EXPECT_DOUBLE_EQ(wb.Proc(), 3.5);
  // Begin and end are the same day, which makes an empty period; the row of 09:00 appears only
  // when the end moves to the next day.
  q = dm->SelectFLog(d5, d5);
  q->open();
  EXPECT_TRUE(q->eof());
  q->close(true);
  q = dm->SelectFLog(d5, d6);
  q->open();
  ASSERT_FALSE(q->eof());
  EXPECT_EQ(TDataMod::FieldsToFLog(*q).Prim(), QString(50, 'x'));
  q->close(true);
}

// The recording presenter keeps each message box in a journal, so a refusal can be checked by its
// caption and text.
class WindowLocks : public test::SqlFixture {
 protected:
  ScopedRecordingPresenter boxes;
};

TEST_F(WindowLocks, TwoWorkstationsMeetOnALockAndEachLockIsReleasedAlone) {
  TDataMod other;
  EXPECT_EQ(dm->BlockName("oper", "05.03.2024 10:00  Иванов (ivanov на pc1)"), 1);
  EXPECT_EQ(dm->BlockName("monitor1", "05.03.2024 10:00  Иванов (ivanov на pc1)"), 1);
  // A repeated call by the holder succeeds and also replaces the stored text: the refusal checked
  // below quotes "again", not the first text.
  EXPECT_EQ(dm->BlockName("oper", "again"), 1);  // this module holds it already
  EXPECT_EQ(other.BlockName("oper", "Петров"), -1);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, "Блокировка");
  EXPECT_EQ(boxes.rec.journal[0].text, "Работа с этим окном блокирована\n\ragain");
  dm->UnBlockName("monitor1");
  EXPECT_TRUE(dm->HoldsBlockName("oper"));
  EXPECT_EQ(other.BlockName("monitor1", "Петров"), 1);
  EXPECT_EQ(other.BlockName("oper", "Петров"), -1);  // a failed attempt of one name...
  EXPECT_TRUE(other.HoldsBlockName("monitor1"));     // ...leaves the others held
  // Without a name all locks of this module are released, so "oper" becomes free for the other
  // one.
  dm->UnBlockName();
  EXPECT_EQ(other.BlockName("oper", "Петров"), 1);
  EXPECT_EQ(scalar("SELECT INFO FROM BLOCKINFO WHERE NAME = 'oper'"), "Петров");
  other.UnBlockName();
  EXPECT_EQ(dm->BlockName("oper", "Иванов"), 1);
}

TEST_F(WindowLocks, DocumentBlocksAndPrintedReceiptsAreMarkedAndTested) {
  // The current operator's code is written into the rows below: it is the 4 read back from
  // BLOCK_DOC and LOG_DOC.
  globals().CurOperCode = 4;
  EXPECT_FALSE(dm->TestBlockDoc(77));
  dm->UpdateBlockDoc(77);  // no row: nothing changes
  dm->InsertBlockDoc(77);
  EXPECT_TRUE(dm->TestBlockDoc(77));
  dm->UpdateBlockDoc(77);
  EXPECT_EQ(scalar("SELECT OPER || '|' || FLAG_WORK FROM BLOCK_DOC"), "4|1");
  dm->InsertBlockDoc(77);  // already marked: the database's refusal is shown
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, "Сообщение");
  EXPECT_TRUE(boxes.rec.journal[0].text.endsWith(" // INSERT"));

  EXPECT_FALSE(dm->TestLogPrintCheck(501));
  dm->InsertLogPrintCheck(501);
  EXPECT_TRUE(dm->TestLogPrintCheck(501));
  // TransR11 does not start by itself, so the connection is opened and the transaction started by
  // hand before it is passed in. The test method then reads inside it and leaves it active for the
  // caller to commit.
  dm->ConnectDB();
  dm->TransR11.start();
  EXPECT_TRUE(dm->TestLogPrintCheck(501, dm->TransR11));
  EXPECT_TRUE(dm->TransR11.active());
  dm->TransR11.commit();
  // Receipt 501 is marked, yet the answer is false: with a transaction that is not started, false
  // does not mean that the receipt was never printed.
  EXPECT_FALSE(dm->TestLogPrintCheck(501, dm->TransR11));  // not started: the default

  dm->InsertLogDoc(77, 1005, 3, 2.5, "order_77.xml");
  EXPECT_EQ(scalar("SELECT NN || '|' || NEW_KOL || '|' || FILE_NAME || '|' || OPER FROM LOG_DOC"),
            "1005|2.500000|order_77.xml|4");
  // With FlagSQL off the insert does nothing and raises nothing.
  globals().FlagSQL = false;
  dm->InsertULog(1, 0, "x", "y");
  globals().FlagSQL = true;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ULOG"), "0");
}

}  // namespace
