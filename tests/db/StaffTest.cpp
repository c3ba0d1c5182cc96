// Employees and their working time, planned receipts, and supervisors.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "base/messages/MessageBox.h"
#include "model/journals/ElemWorkTA.h"
#include "model/exchange/RecTorgT.h"
#include "model/exchange/RecWorker.h"
#include "platform/sys/Clock.h"

using namespace lmw;

namespace {

// Stores workers through worker() and checks what the journals and day sheets return for them.
// Rows are read through the queries dm hands out, in the order open, next until eof, close. NULL
// columns are turned into "-" so that a missing value differs from a zero.
class Staff : public test::SqlFixture {
 protected:
  // UpdateWorker puts the new number into w, so the record must be returned after the call for its
  // ID to be usable.
  TRecWorker worker(const char* last, const char* code, int flagDel = 0) {
    TRecWorker w = TRecWorker::CreateNew();
    w.LastName = QString::fromUtf8(last);
    w.FirstName = QStringLiteral("Анна");
    w.Code = QLatin1String(code);
    w.FlagDel = flagDel;
    EXPECT_TRUE(dm->UpdateWorker(w));
    return w;
  }
  // Midnight of the day; a fraction added to it is a time, so d5 + 0.5 is noon.
  const TDateTime d5 = fromQDate(QDate(2024, 3, 5));
};

TEST_F(Staff, WorkersAreFoundByIdAndCodeAndTheDaySheetHasActiveOnes) {
  const TRecWorker a = worker("Иванова", "111"), b = worker("Петрова", "222"), c = worker("Сидорова", "333", 1);
  EXPECT_GT(a.ID, 0);
  EXPECT_NE(a.ID, b.ID);
  EXPECT_EQ(dm->SelectWorker(QStringLiteral("333")).ID, c.ID);  // deleted, still found
  EXPECT_EQ(dm->SelectWorker(b.ID).LastName, "Петрова");
  // An unknown code gives a record with ID 0, not an error.
  EXPECT_EQ(dm->SelectWorker(QStringLiteral("999")).ID, 0);

  // InsertWorkerLog gets no time as an argument, so the moments it stores are set through this
  // clock.
  sys::ScopedManualTime time(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  dm->InsertWorkerLog(a.ID);
  time.clock.set(QDateTime(QDate(2024, 3, 5), QTime(18, 30)));
  dm->InsertWorkerLog(a.ID);
  // One mark in the day serves as both start and end, hence "18:30 18:30" for b, while the two
  // marks of a give "09:00 18:30".
  dm->InsertWorkerLog(b.ID);
  time.clock.set(QDateTime(QDate(2024, 3, 6), QTime(8, 0)));
  dm->InsertWorkerLog(a.ID);  // another day
  dm->InsertWorkerStatus(b.ID, d5 + 0.5, 1);
  // Later means written later: this status carries midnight and the one before it noon, yet 4
  // replaces 1 because both fall on the same day.
  dm->InsertWorkerStatus(b.ID, d5, 4);  // the later status stays

  // A moment inside the day (0.7 is 16:48) selects the whole day.
  fb::Query* q = dm->SelectWorkerLog(d5 + 0.7);
  ASSERT_NE(q, nullptr);
  std::map<int, QString> sheet;
  auto hhmm = [&](const char* col) {
    return q->isNull(QLatin1String(col)) ? QStringLiteral("-")
                                         : toQDateTime(q->asDateTime(QLatin1String(col))).toString("hh:mm");
  };
  for (q->open(); !q->eof(); q->next())
    sheet[q->asInt("ID")] = hhmm("START_WORK") + " " + hhmm("END_WORK") + " " +
                            (q->isNull("STATUS") ? QStringLiteral("-") : q->asText("STATUS"));
  q->close();
  // Comparing the whole map also proves that c, stored with FlagDel 1, has no row, and that the
  // mark of 6 March did not move a's end.
  EXPECT_EQ(sheet, (std::map<int, QString>{{a.ID, "09:00 18:30 -"}, {b.ID, "18:30 18:30 4"}}));
}

TEST_F(Staff, APlannedReceiptAddedAndEditedStaysOneRowWithItsHistory) {
  TRecPrStep p;
  // A negative number asks for a new row. UpdatePrStep writes the number it got back into p, so
  // the later calls change that row; 0, used for other below, works the same way.
  p.setInd(-1);
  p.setDatPlan(fromQDate(QDate(2024, 3, 5)));
  p.setCodeKl(1500);
  p.setFlagPlan(true);
  ASSERT_TRUE(dm->UpdatePrStep(p));
  ASSERT_GT(p.Ind(), 0);
  ASSERT_TRUE(dm->InsertPrStepLog(p.Ind(), p.DatPlan()));
  p.setDatPlan(fromQDate(QDate(2024, 3, 7)));
  ASSERT_TRUE(dm->UpdatePrStep(p));
  ASSERT_TRUE(dm->InsertPrStepLog(p.Ind(), p.DatPlan()));
  // This last date is not logged, so the history below ends at 7 March although the plan is now 12
  // March.
  p.setDatPlan(fromQDate(QDate(2024, 3, 12)));
  ASSERT_TRUE(dm->UpdatePrStep(p));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PRSTEP"), "1");
  // Dates that were never set must arrive as NULL, not as a zero date.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PRSTEP WHERE DATCLOSE IS NULL AND DATPR IS NULL AND FLAGPLAN = 1"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PRSTEP_LOG WHERE TS IS NOT NULL"), "2");

  TRecPrStep other;
  other.setInd(0);
  other.setDatPlan(fromQDate(QDate(2024, 3, 20)));
  ASSERT_TRUE(dm->UpdatePrStep(other));
  // A long history is cut to what the column holds instead of failing.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(dm->InsertPrStepLog(other.Ind(), fromQDate(QDate(2024, 1, 10 + i % 19))));

  fb::Query* q = dm->SelectPrStep(fromQDate(QDate(2024, 3, 1)), fromQDate(QDate(2024, 4, 1)));
  ASSERT_NE(q, nullptr);
  std::map<int, QString> hist;
  for (q->open(); !q->eof(); q->next()) hist[q->asInt("ID")] = q->asText("HIST");
  q->close();
  ASSERT_EQ(hist.size(), 2u);
  EXPECT_EQ(hist[p.Ind()], "5.3.2024 -> 7.3.2024");
  EXPECT_EQ(hist[other.Ind()].size(), 250);

  p.setFlagDel(true);  // deleted: out of the journal
  ASSERT_TRUE(dm->UpdatePrStep(p));
  q = dm->SelectPrStep(fromQDate(QDate(2024, 3, 1)), fromQDate(QDate(2024, 4, 1)));
  int n = 0;
  for (q->open(); !q->eof(); q->next()) ++n;
  q->close();
  EXPECT_EQ(n, 1);
}

TEST_F(Staff, WorkersOfAPlannedReceiptWithTheirPayments) {
  const TRecWorker a = worker("Иванова", "111"), b = worker("Петрова", "222"), c = worker("Сидорова", "333");
  TRecPrStep p;
  p.setInd(-1);
  p.setDatPlan(fromQDate(QDate(2024, 3, 5)));
  p.setCodeKl(1500);
  ASSERT_TRUE(dm->UpdatePrStep(p));
  for (int w : {a.ID, b.ID})
    exec(QStringLiteral("INSERT INTO PR_WORK (ID_PRSTEP, ID_WORKER) VALUES (%1, %2)").arg(p.Ind()).arg(w));
  // A link to worker 0 and, on the next line, a link to another receipt: neither may appear in the
  // lists below.
  exec(QStringLiteral("INSERT INTO PR_WORK (ID_PRSTEP, ID_WORKER) VALUES (%1, 0)").arg(p.Ind()));
  exec(QStringLiteral("INSERT INTO PR_WORK (ID_PRSTEP, ID_WORKER) VALUES (%1, %2)").arg(p.Ind() + 1000).arg(c.ID));
  ASSERT_TRUE(dm->UpdateWorkerMoney(p.Ind(), a.ID, 100));
  // A second payment for the same receipt and worker replaces the first, so 150 is expected and
  // not 250.
  ASSERT_TRUE(dm->UpdateWorkerMoney(p.Ind(), a.ID, 150));

  fb::Query* q = dm->SelectPrWorkerMoney(p.Ind());
  ASSERT_NE(q, nullptr);
  QStringList rows;
  for (q->open(); !q->eof(); q->next())
    rows << q->asText("LAST_NAME") + " " + (q->isNull("SUMM") ? QStringLiteral("-") : QString::number(q->asDouble("SUMM")));
  q->close();
  // A worker without a payment keeps a row with NULL in SUMM, so an unpaid worker is not lost from
  // the list.
  EXPECT_EQ(rows, (QStringList{"Иванова 150", "Петрова -"}));

  q = dm->SelectPrStepWithWorker(fromQDate(QDate(2024, 3, 1)), fromQDate(QDate(2024, 4, 1)));
  ASSERT_NE(q, nullptr);
  rows.clear();
  for (q->open(); !q->eof(); q->next())
    rows << q->asText("WNAME") + " " + (q->isNull("SUMM") ? QStringLiteral("-") : QString::number(q->asDouble("SUMM")));
  q->close();
  EXPECT_EQ(rows, (QStringList{"Иванова Анна 150", "Петрова Анна -"}));
}

TEST_F(Staff, WritersShowTheirFailureInABox) {
  ScopedRecordingPresenter box;
  // Without its table the write must fail. The writer then returns false and shows one box, which
  // the recorder keeps in its journal.
  exec("DROP TABLE PR_WORK_MONEY");
  EXPECT_FALSE(dm->UpdateWorkerMoney(1, 2, 3));
  ASSERT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(box.rec.journal[0].caption, "Ошибка");
  EXPECT_FALSE(box.rec.journal[0].text.isEmpty());
}

// Supervisors' daily tasks and escorts. The tests save records for one fixed day, partly over
// existing ones, and read them back to see what was replaced and what was left alone.
class Supervisors : public test::SqlFixture {
 protected:
  TRecWorkSV task(int32_t id, int code) {
    TRecWorkSV r;
    r.ID_SV = id;
    r.Dat = day;
    r.WorkCode = code;
    // Longer than 3000 characters, so a plan cut short on its way to the database shows up in the
    // size check.
    r.WorkPlan = QStringLiteral("план %1 ").arg(code) + QString(3000, QChar(u'ж'));  // no length limit
    r.WorkResult = QStringLiteral("итог %1").arg(code);
    return r;
  }
  // Sorted here, so the comparison does not depend on the order in which the query returns the
  // tasks.
  QStringList codes(fb::Query* q) {
    QStringList out;
    for (q->open(); !q->eof(); q->next()) out << q->asText("WORK_CODE") + ":" + q->asText("WORK_RESULT");
    q->close();
    out.sort();
    return out;
  }
  const TDateTime day = fromQDate(QDate(2024, 3, 5));
};

TEST_F(Supervisors, NewSupervisorsGetIdsAndSwitchedOffOnesLeaveTheWorkGrid) {
  TRecListSV a = TRecListSV::Create01(), b = TRecListSV::Create01();
  a.NameSV = QStringLiteral("Борисов");
  b.NameSV = QStringLiteral("Алексеев");
  dm->UpdateListSV(a);
  dm->UpdateListSV(b);
  // The numbers are read back by name, since the test does not rely on UpdateListSV filling them
  // into a and b.
  const int32_t idA = scalar("SELECT ID FROM SV_LIST WHERE NAME = 'Борисов'").toInt();
  const int32_t idB = scalar("SELECT ID FROM SV_LIST WHERE NAME = 'Алексеев'").toInt();
  EXPECT_GT(idA, 0);
  EXPECT_NE(idA, idB);
  auto names = [&](fb::Query* q) {
    QStringList out;
    for (q->open(); !q->eof(); q->next()) out << q->asText("NAME");
    q->close();
    return out;
  };
  // Ordered by name: the supervisor stored second comes first.
  EXPECT_EQ(names(dm->SelectListWorkSV()), (QStringList{"Алексеев", "Борисов"}));
  // The record to switch off is found by its number, so b needs the stored one. The row itself
  // stays, as the full list below still has two names.
  b.ID = idB;
  b.FlagDel = 1;
  dm->DeleteListSV(b);
  EXPECT_EQ(names(dm->SelectListWorkSV()), QStringList{"Борисов"});
  EXPECT_EQ(names(dm->SelectListSV()).size(), 2);
}

TEST_F(Supervisors, ADaySaveDeletesTheUntickedKindAndADayResultReachesEveryTask) {
  for (int code : {1, 2, 3}) dm->UpdateWorkSV(task(7, code));
  dm->UpdateWorkSV(task(8, 2));  // another supervisor
  // The day window saves kinds 1 and 3 ticked, 2 unticked.
  for (int code : {1, 3}) dm->UpdateWorkSV(task(7, code));
  dm->DeleteWorkSV(7, day, 2);
  EXPECT_EQ(codes(dm->SelectDayWorkSV(7, day)), (QStringList{"1:итог 1", "3:итог 3"}));
  // This overload takes no kind: it sets the result of all tasks of supervisor 7 on the day and
  // leaves supervisor 8 alone.
  dm->UpdateWorkSV(7, day, QStringLiteral("выполнено"));
  EXPECT_EQ(codes(dm->SelectDayWorkSV(7, day)), (QStringList{"1:выполнено", "3:выполнено"}));
  EXPECT_EQ(codes(dm->SelectDayWorkSV(8, day)), QStringList{"2:итог 2"});
  const TRecWorkSV first = dm->SelectWorkSV(7, day);
  EXPECT_EQ(first.WorkPlan.size(), task(7, first.WorkCode).WorkPlan.size());
  // A day without tasks gives kind 0, which the day window's kinds 1 to 3 do not use.
  EXPECT_EQ(dm->SelectWorkSV(7, day + 1).WorkCode, 0);
}

TEST_F(Supervisors, EscortOfADay) {
  // With no escort stored the code is -1.
  EXPECT_EQ(dm->SelectEscortV(7, day).CodeTP, -1);
  TRecEscortSV e = TRecEscortSV::Create01();
  e.ID_SV = 7;
  e.Dat = day;
  e.CodeTP = 12;
  e.NameTP = QStringLiteral("Иванов");
  dm->UpdateEscortSV(e);
  e.CodeTP = 13;
  // Supervisor and day identify the escort, so the second save changes the row from 12 to 13 and
  // adds none.
  dm->UpdateEscortSV(e);
  EXPECT_EQ(dm->SelectEscortV(7, day).CodeTP, 13);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SV_ESCORT"), "1");
}

}  // namespace
