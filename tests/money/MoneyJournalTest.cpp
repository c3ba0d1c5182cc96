/*
 * Drives the money journal against a file in the fixture's folder and checks the list in memory as
 * well as the stored records. Editors are plain callbacks that fill moneyState().AccEditRec and
 * say whether to store it, and message boxes are answered from a queue, so no one has to sit at
 * the screen. Accept writes to the file and leaves an unloaded list empty, which is why
 * StGListSetData comes before a look at StGList. The last test starts this same program twice as
 * child processes that append to one journal at the same time.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <vector>

#include "support/ChildOutput.h"
#include "MoneyFixture.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "docs/money/MoneyStorage.h"
#include "docs/money/MoneyViews.h"
#include "store/TypedFile.h"
#include "store/lock/FlatLockBackend.h"

using namespace lmw;
using namespace lmw::money;

namespace {

class MoneyJournalFile : public test::MoneyFile {
 protected:
  TMoneyJournal j;
  // The journal file as the independent reader sees it, one line per record.
  QStringList records() {
    // The script is started by the name python3, so that has to be on the path. A failed run is
    // reported with the script's own error text, and whatever it printed is still returned.
    QProcess p;
    p.start(QStringLiteral("python3"),
            {test::fixturePath(QStringLiteral("money/fixtures/balans.py")), fileTable().balans.path});
    EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    // The final line break would leave an empty tail, so empty parts are dropped. Index i of the
    // result is then the record at file position i, with the placeholder at 0.
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  }
  // An editor that sets the sum and comment and confirms.
  static EditorRun editor(double sum, const QString& com = QString(), bool ok = true) {
    // The arguments are captured by value because the callback runs after editor() has returned.
    // The record is looked up when the callback runs, so it edits what AccEditRec holds by then. A
    // null comment, as from {} or the default, leaves the record's comment as it was.
    return [=](EditorKind) {
      TAccountRec& r = moneyState().AccEditRec;
      r.setSum(sum);
      if (!com.isNull()) r.setComent(com);
      return ok;
    };
  }
};

TEST_F(MoneyJournalFile, AddChangeDeleteAndDeleteAgainGiveTheStoredRecords) {
  j.StGListSetData();
  moneyState().TopSelRec.setCodeSdal(1);  // fixed client payer, fixed account payee
  moneyState().TopSelRec.setKodKlSdal(1001);
  moneyState().TopSelRec.setCodePol(0);
  moneyState().TopSelRec.setKodShPol(0);
  moneyState().TopSelRec.setCodeProv(2);
  // Insert answers with the row's index in the list, or -1 when nothing was stored.
  ASSERT_EQ(j.Insert(editor(150.5, "оплата")), 0);
  ASSERT_EQ(j.Insert(editor(20)), 1);
  EXPECT_EQ(j.Insert(editor(0)), -1);             // both sums zero: nothing stored
  EXPECT_EQ(j.Insert(editor(5, {}, false)), -1);  // "Не сохранять"
  ASSERT_EQ(j.StGList.size(), 2u);
  EXPECT_EQ(j.StGList[0].bl.n(), 1);  // position 0 holds the store's placeholder
  // The first field is the position in the file and the second the operation's number, equal for a
  // live operation. The two refused inserts left no trace: position 2 is the last.
  EXPECT_EQ(records(), (QStringList{"0|-1|00.00.00|0|0|0.00|0.00|||||0|0|-1",
                                    "1|1|15.03.25|1001|0|150.50|0.00|ИВАНОВ|Касса|оплата||3|255|-1",
                                    "2|2|15.03.25|1001|0|20.00|0.00|ИВАНОВ|Касса|||3|255|-1"}));

  // Change takes a list index, not a number: index 1 is the operation stored at position 2.
  ASSERT_EQ(j.Change(1, editor(25, "исправлено")), 1);
  EXPECT_EQ(j.Change(1, editor(99, {}, false)), -1);  // cancelled: nothing stored
  EXPECT_EQ(records()[2], "2|2|15.03.25|1001|0|25.00|0.00|ИВАНОВ|Касса|исправлено||3|255|-1");

  // The answer is queued first because the question is asked inside the call.
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_EQ(j.DeleteOrRestore(0), 0);
  EXPECT_EQ(boxes.rec.journal.last().text, "Удалить операцию с деньгами ?");
  EXPECT_EQ(j.Cell(j.StGList[0], 0, 0), "Удал.");
  // A deletion leaves the record in its place and turns the number negative, 1 into -1, so the
  // positions after it don't shift and restoring only has to turn the sign back.
  EXPECT_EQ(records()[1].section('|', 0, 1), "1|-1");
  const int asked = boxes.rec.journal.size();
  ASSERT_EQ(j.DeleteOrRestore(0), 0);  // the second deletion restores without a question
  EXPECT_EQ(boxes.rec.journal.size(), asked);
  EXPECT_EQ(records()[1], "1|1|15.03.25|1001|0|150.50|0.00|ИВАНОВ|Касса|оплата||3|255|-1");
  EXPECT_EQ(j.Cell(j.StGList[0], 0, 0), "1");
  // A load skips deleted operations, so finding two rows again shows that the restoration reached
  // the file.
  j.StGListSetData();
  EXPECT_EQ(j.StGList.size(), 2u);
}

TEST_F(MoneyJournalFile, AcceptBeyondTheEndAppendsAndNumbersByPosition) {
  // Neither -1 nor 17 is a position in the file, so both calls append. The first operation gets 1
  // because position 0 goes to the placeholder, the second gets 2 rather than 17, and the number
  // is written back into the caller's record.
  TAccountRec r = op(1, 3, 1001, 0, 10);
  EXPECT_EQ(j.Accept(r, -1), 1);
  TAccountRec s = op(2, 3, 1001, 0, 20);
  EXPECT_EQ(j.Accept(s, 17), 2);
  EXPECT_EQ(s.n(), 2);
  j.DeleteBalans(40);  // outside the file: nothing written
  EXPECT_EQ(records().size(), 3);
  j.Find(2);
  EXPECT_EQ(j.InitInd, 0);  // not loaded yet: unchanged
  j.StGListSetData();
  // Find turns an operation's number into a list index, left in InitInd: number 2 is at index 1.
  j.Find(2);
  EXPECT_EQ(j.InitInd, 1);
  TAccountRec got;
  EXPECT_TRUE(j.FindRec(2, got));
  EXPECT_EQ(got.Sum(), 20);
  EXPECT_FALSE(j.FindRec(5, got));
}

TEST_F(MoneyJournalFile, PastChangesAskTheReasonWithTheirWorkKind) {
  globals().UseInsp = true;
  // An entry keeps the work kind and the sum of the record handed over; the sum tells the old
  // values from the new.
  std::vector<std::pair<int, double>> asked;
  moneyHooks().askReason = [&](int work, const TAccountRec& r) { asked.emplace_back(work, r.Sum()); };
  TAccountRec old = op(10, 3, 1001, 0, 10), today = op(15, 3, 1001, 0, 5);
  j.Accept(old, -1);
  j.Accept(today, -1);
  j.StGListSetData();
  ASSERT_GE(j.Change(0, editor(11)), 0);  // the old values go with a change
  // One answer is enough for the two calls that follow: the deletion asks, the restoration
  // doesn't.
  boxes.rec.queueAnswer(MsgResult::Yes);
  j.DeleteOrRestore(0);
  j.DeleteOrRestore(0);
  j.Change(1, editor(6));  // today's: no reason
  // Changing 10 to 11 reports kind 6 with the old 10; deleting then reports 4 and restoring 5,
  // both with the 11 now stored. The change to the operation of the 15th, the fixture's current
  // day, adds no entry.
  EXPECT_EQ(asked, (std::vector<std::pair<int, double>>{{6, 10}, {4, 11}, {5, 11}}));
}

// A date and configuration code with the bounds expected from them; e is the first day of the
// month after today's.
struct PeriodCase {
  QDate today;
  const char* config;
  QDate b, e;
};

TEST_F(MoneyJournalFile, DefaultPeriodIncludesThePreviousMonthOnTheFirstNineDays) {
  // The 9th still reaches back a month and the 10th no longer does. The non-empty code moves the
  // start two more months back: 10 March gives 1 January, and 5 March, which has the extra month
  // as well, gives 1 December of the year before.
  const PeriodCase cases[] = {
      {{2025, 3, 9}, "", {2025, 2, 1}, {2025, 4, 1}},
      {{2025, 3, 10}, "", {2025, 3, 1}, {2025, 4, 1}},
      {{2025, 3, 10}, "Delgor", {2025, 1, 1}, {2025, 4, 1}},
      {{2025, 3, 5}, "Delgor", {2024, 12, 1}, {2025, 4, 1}},
      {{2025, 1, 3}, "", {2024, 12, 1}, {2025, 2, 1}},
  };
  for (const PeriodCase& c : cases) {
    // The clock and the configuration are set before the period is asked for, and the manual time
    // ends with each pass of the loop.
    sys::ScopedManualTime t(QDateTime(c.today, QTime(9, 0)));
    globals().ConfigCode = QLatin1String(c.config);
    TMoneyJournal k;
    k.SetDefaultPeriod(0);
    EXPECT_EQ(toQDate(k.VedDatB), c.b) << c.today.toString().toStdString() << c.config;
    EXPECT_EQ(toQDate(k.VedDatE), c.e) << c.today.toString().toStdString() << c.config;
  }
}

TEST_F(MoneyJournalFile, WithoutFullVisibilityOnlyTodayIsListedAndThePastGoesIntoTheBalance) {
  // The payer comes before the payee in op(), so account 0 receives 100, 30 and 7 and pays out 5.
  for (TAccountRec r : {op(14, 3, 1001, 0, 100), op(15, 3, 1001, 0, 30), op(15, 3, 0, 1002, 5), op(16, 3, 1001, 0, 7)})
    j.Accept(r, -1);
  globals().FlagVideoS = true;
  setOperator(test::dopRights({6, 59}));
  j.StGListSetData();
  ASSERT_EQ(j.StGList.size(), 2u);
  // The 100 of the 14th isn't listed, so it moves into the opening sum of account 0. The captions
  // below then give 100 + 30 - 5 = 125; the 7 of the 16th is in neither the list nor the balance.
  EXPECT_EQ(j.Init100[0], 100);
  globals().FlagVideoS = false;  // the balance line for every account
  // The card of the account holds no full name in the fixture.
  EXPECT_EQ(Video100(j).caption, "Остаток денег :    125.00");
  globals().Video100 = false;
  EXPECT_EQ(Video100(j).caption, "Остаток денег : Касса 125.00 /");
  globals().Video100 = true;
  globals().FlagVideoS = true;
  // With right 76 added the reload lists the four operations, and the opening sum must fall back
  // to 0 or the 100 would count twice: 100 + 30 - 5 + 7 = 132.
  setOperator(test::dopRights({6, 59, 76}));
  j.StGListSetData();
  EXPECT_EQ(j.StGList.size(), 4u);
  EXPECT_EQ(j.Init100[0], 0);
  globals().FlagVideoS = false;
  EXPECT_EQ(Video100(j).caption, "Остаток денег :    132.00");
}

// The balances take every account's opening sum and every listed move, each
// once: more opening sums than one run of moves holds included.
TEST_F(MoneyJournalFile, TheBalancesTakeEveryOpeningSumAndEveryMove) {
  for (TAccountRec r : {op(14, 3, 1001, 0, 100), op(15, 3, 0, 1002, 5)}) j.Accept(r, -1);
  j.StGListSetData();
  ASSERT_EQ(j.StGList.size(), 2u);
  // The sums differ from account to account, so one delivered to the wrong account shows. Starting
  // from 1 keeps account 0 from looking the same as an account that got nothing.
  for (size_t c = 0; c < j.Init100.size(); ++c) j.Init100[c] = double(c + 1);
  std::vector<double> received(j.Init100.size(), 0);
  size_t moves = 0;
  double listed = 0;
  // The moves arrive in runs of n, so the counters live outside the callback and add up over its
  // calls.
  moneyStorage().MoneyMoves(j, [&](const MoneyMove* m, size_t n) {
    for (size_t i = 0; i < n; ++i, ++moves) {
      // A payer of -1 marks an opening sum, and kodP is then the account it belongs to. Using at()
      // makes an account outside the range throw instead of writing past the vector.
      if (m[i].kodI == -1)
        received.at(size_t(m[i].kodP)) += m[i].sum;
      else
        listed += m[i].sum;
    }
  });
  // The two extra moves are the listed operations, whose sums 100 and 5 give the 105 checked
  // below.
  EXPECT_EQ(moves, j.Init100.size() + 2);
  for (size_t c = 0; c < received.size(); ++c) EXPECT_EQ(received[c], double(c + 1)) << c;
  EXPECT_EQ(listed, 105);
}

TEST_F(MoneyJournalFile, RowsHiddenByTheLimitShowDashes) {
  TAccElem e = TAccElem::CreateNew(op(15, 3, 1001, 0, 1234.5, "x"), 1);
  // The same element is shown under both limits, so the dashes come from the limit and not from
  // the row. Trimming takes the padding out of the comparison.
  j.RLimit = 0;
  EXPECT_EQ(j.Cell(e, 0, 6).trimmed(), FmtNumN(12, 2, 1234.5).trimmed());
  j.RLimit = 1;
  EXPECT_EQ(j.Cell(e, 0, 6), "- ");
  EXPECT_EQ(j.Cell(e, 0, 9), "- ");
}

// daysBack counts from the fixture's current day, dayBlock switches on the block whose length the
// loop sets to 5, and password is what the service password hook will answer.
struct GuardCase {
  const char* what;
  int daysBack;
  QString rights;
  uint32_t mainRights;
  bool dayBlock, adminException, blockOld, password;
  bool allowed;
};

TEST_F(MoneyJournalFile, ChangeGuardsRefuseWithMessage201AndStoreNothing) {
  const QString all = test::dopRights({6, 59, 72, 74, 76});
  // With the 15th as today, 6 days back falls outside the block of 5 days and 4 days back inside
  // it, while 20 days back is 23 February and so needs the right for an earlier month. The
  // administrator's right doesn't lift the block by itself: the exception has to be on too.
  const GuardCase cases[] = {
      {"today, every right", 0, all, 0, false, false, false, false, true},
      {"yesterday without 074", 1, test::dopRights({6, 59, 72, 76}), 0, false, false, false, false, false},
      {"yesterday with 074", 1, all, 0, false, false, false, false, true},
      {"6 days back, block 5", 6, all, 0, true, false, false, false, false},
      {"6 days back, block 5, admin without the exception", 6, all, kAdminRight, true, false, false, false, false},
      {"6 days back, block 5, admin with the exception", 6, all, kAdminRight, true, true, false, false, true},
      {"4 days back, block 5", 4, all, 0, true, false, false, false, true},
      {"past date, wrong service password", 1, all, 0, false, false, true, false, false},
      {"past date, right service password", 1, all, 0, false, false, true, true, true},
      {"last month without 072", 20, test::dopRights({6, 59, 74, 76}), 0, false, false, false, false, false},
  };
  globals().FlagVideoS = true;
  for (const GuardCase& c : cases) {
    // Removing the journal gives every case an empty start, so the size checked below can only be
    // 0 or 1.
    QFile::remove(fileTable().balans.path);
    setOperator(c.rights, c.mainRights);
    globals().DayBlockMoney = c.dayBlock;
    globals().BlockDayMoney = 5;
    globals().BlockAdminMoney = c.adminException;
    globals().BlockOldDateM = c.blockOld;
    moneyHooks().servicePassword = [&] { return c.password; };
    boxes.rec.clear();
    TMoneyJournal k;
    k.StGListSetData();
    moneyState().TopSelRec = TTopRec();
    const TDateTime day = MoneyToday() - c.daysBack;
    const int got = k.Insert([&](EditorKind) {
      // The date is known only once the editor has filled it in, so a refusal over the date has to
      // come after the editor confirms.
      DateToRecDMY(day, moneyState().AccEditRec);
      moneyState().AccEditRec.setSum(10);
      return true;
    });
    EXPECT_EQ(got >= 0, c.allowed) << c.what;
    // Loading again checks the file itself, not just the list that Insert left behind.
    k.StGListSetData();
    EXPECT_EQ(k.StGList.size(), c.allowed ? 1u : 0u) << c.what;
    const bool said201 = !boxes.rec.journal.isEmpty() && boxes.rec.journal.last().text == "У Вас отсутствуют права доступа.";
    EXPECT_EQ(said201, !c.allowed) << c.what;
  }
}

TEST_F(MoneyJournalFile, DayAndMonthMovesCompareOnlyTheirByte) {
  // The list holds the days 4, 5, 5, 6, 6 at indexes 0 to 4, the first two in March and the rest
  // in April. A day move from 4 to the previous run thus skips the 6s and lands on 1, the first of
  // the 5s. With the last argument true the months are compared, so April starts at 2 and March at
  // 0.
  for (TAccountRec r : {op(4, 3, 1001, 0, 1), op(5, 3, 1001, 0, 1), op(5, 4, 1001, 0, 1), op(6, 4, 1001, 0, 1),
                        op(6, 4, 1001, 0, 1)})
    j.Accept(r, -1);
  j.StGListSetData();
  EXPECT_EQ(j.DayMove(2, 0, false), 1);   // 5 March and 5 April are one run
  EXPECT_EQ(j.DayMove(4, -1, false), 1);  // previous day: the start of the 5th's run
  EXPECT_EQ(j.DayMove(1, 1, false), 3);
  EXPECT_EQ(j.DayMove(4, 1, false), 4);  // nothing after: stays
  EXPECT_EQ(j.DayMove(4, 0, true), 2);
  EXPECT_EQ(j.DayMove(3, -1, true), 0);
}

TEST_F(MoneyJournalFile, SearchFindsATextOfTheSecondCommentAndTheSortCanBeReversed) {
  TAccountRec a = op(4, 3, 1001, 0, 1), b = op(5, 3, 1002, 0, 1);
  b.setComent2(QStringLiteral("метка"));
  j.Accept(a, -1);
  j.Accept(b, -1);
  j.StGListSetData();
  // The text is stored in small letters and sought in capitals: it is found with the last argument
  // false and missed with it true.
  EXPECT_EQ(j.Search(-1, QStringLiteral("МЕТКА"), true, false), 1);
  EXPECT_EQ(j.Search(-1, QStringLiteral("МЕТКА"), true, true), -1);
  // The name of client 1002 contains that of client 1001, so both rows match, and the answer here
  // is the later one.
  EXPECT_EQ(j.Search(2, QStringLiteral("ИВАНОВ"), false, false), 1);
  j.Descending = true;
  j.Sort();
  EXPECT_EQ(j.StGList[0].bl.d(), 5);
}

// Operations entered late and a deleted one: the load lists the stored ones
// by date and number, the newest first when descending, each with its own
// record and date.
TEST_F(MoneyJournalFile, LoadOrdersLateEntriesAndSkipsDeletedOnes) {
  // Accept numbers the operations 1 to 5 in this order, whatever their day. The sum of 100 plus
  // the day lets a row be checked against its own date later.
  const int days[] = {5, 3, 5, 6, 4};
  for (int d : days) {
    TAccountRec r = op(d, 3, 1001, 0, 100 + d);
    j.Accept(r, -1);
  }
  {
    // The record is changed directly in the file, with no journal involved. Position 4 holds
    // number 4, and a negated number is what marks a deletion. The file is closed again before the
    // journal loads it.
    TypedFile<TAccountRec> f(fileTable().balans);
    f.open();
    TAccountRec r = f.read(4);
    r.setN(-r.n());  // the fourth operation deleted
    f.write(4, r);
    f.close();
  }
  struct Case {
    bool descending;
    std::vector<int> ns;
  };
  // Without number 4, the days 3 and 4 give numbers 2 and 5, and the two operations of the 5th
  // follow as 1 and 3. Descending turns the order within a day round as well.
  for (const Case& c : {Case{false, {2, 5, 1, 3}}, Case{true, {3, 1, 5, 2}}}) {
    j.Descending = c.descending;
    j.StGListSetData();
    std::vector<int> ns;
    for (const TAccElem& e : j.StGList) {
      ns.push_back(e.bl.n());
      EXPECT_EQ(e.Dat, RecDate(e.bl));
      EXPECT_EQ(e.bl.Sum(), 100 + e.bl.d());
      EXPECT_EQ(e.RAccess, 2);
    }
    EXPECT_EQ(ns, c.ns) << c.descending;
  }
}

// The list's order by date, then number, then the place an operation came
// in: numbers out of order within a day, equal numbers, dates with a time
// of day and dates far apart, ascending and descending. Each operation is
// told by its sum.
TEST_F(MoneyJournalFile, SortOrdersByDateThenNumberThenPlace) {
  struct Op {
    TDateTime dat;
    int32_t n;
  };
  struct Case {
    const char* what;
    std::vector<Op> ops;
    std::vector<int> sums;  // ascending; descending is the reverse
  };
  const TDateTime d = 45000;
  // The sign of a number doesn't count: in the first case -3 ties with 3 and comes after it by
  // place, and both precede 7. The time of day outranks the number, so in the third case number 3
  // at midnight comes first.
  const std::vector<Case> cases = {
      {"numbers out of order within a day", {{d + 1, 7}, {d + 1, 3}, {d, 9}, {d + 1, -3}, {d + 2, 1}}, {2, 1, 3, 0, 4}},
      {"a late day among ordered ones", {{d, 1}, {d, 2}, {d + 3, 3}, {d + 1, 4}, {d + 3, 5}}, {0, 1, 3, 2, 4}},
      {"times of day", {{d + 0.75, 1}, {d + 0.25, 2}, {d, 3}, {d + 0.25, 1}}, {2, 3, 1, 0}},
      {"dates centuries apart", {{d, 2}, {2, 1}, {d, 1}, {d - 1, 5}}, {1, 3, 2, 0}},
  };
  for (const Case& c : cases) {
    for (bool desc : {false, true}) {
      j.StGList.clear();
      for (size_t k = 0; k < c.ops.size(); ++k) {
        TAccElem e;
        // The records share one date of their own, so the order can come only from Dat. The sum is
        // the index in ops, by which the row is recognised after sorting.
        e.bl = op(1, 1, 1001, 0, double(k));
        e.bl.setN(c.ops[k].n);
        e.Dat = c.ops[k].dat;
        j.StGList.push_back(e);
      }
      j.Descending = desc;
      j.Sort();
      std::vector<int> sums;
      for (const TAccElem& e : j.StGList) sums.push_back(int(e.bl.Sum()));
      std::vector<int> want = c.sums;
      // Descending is the exact reverse, ties included: of two equal numbers the later entry then
      // comes first.
      if (desc) std::reverse(want.begin(), want.end());
      EXPECT_EQ(sums, want) << c.what << (desc ? ", descending" : "");
    }
  }
}

TEST_F(MoneyJournalFile, TypicalOperationSidesComeFromThePickers) {
  TTopRec& t = moneyState().TopSelRec;
  t.setCodeSdal(4);
  t.setKodGrSdal(105);
  t.setCodePol(2);
  t.setCodeOrg(102);
  // Zero is no group used here, so the check below also fails if the picker is never called.
  int askedGroup = 0;
  moneyHooks().chooseClient = [&](int32_t g) {
    askedGroup = g;
    return 1002;
  };
  moneyHooks().chooseAccount = [] { return 1; };
  TAccountRec r;
  // Code 4 for the payer sends the template's group 105 to the client picker, unlike code 1 in the
  // first test, which names a fixed client. Code 2 for the payee goes to the account picker, and
  // the chosen account's name is filled in with its code.
  ASSERT_TRUE(j.PrepareFromTop(r));
  EXPECT_EQ(askedGroup, 105);
  EXPECT_EQ(r.KodI(), 1002);
  EXPECT_EQ(r.KodP(), 1);
  EXPECT_EQ(r.NameP(), "Банк");
  EXPECT_EQ(r.org_code(), 1);
  EXPECT_EQ(r.DNomAr(50), -1);
  moneyHooks().chooseAccount = [] { return 300; };  // a group, not an account
  EXPECT_FALSE(j.PrepareFromTop(r));
}

// ---- two workstations ----

TEST(DISABLED_MoneyWorker, Appends) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("LMW_MONEY_BASE"));
  ScopedGlobals keep;
  globals().DirBase = qEnvironmentVariable("LMW_MONEY_BASE");
  globals().FlagNetWork = true;
  AssignFileNames();
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  const int self = qEnvironmentVariableIntValue("LMW_MONEY_INDEX");
  // The parent waits for this word on a pipe, where output is buffered, so without the flush it
  // might never arrive. The worker then blocks on its input until the parent lets both go.
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  char buf[8];
  ASSERT_TRUE(std::fgets(buf, sizeof buf, stdin));
  TMoneyJournal k;
  for (int i = 0; i < 40; ++i) {
    TAccountRec r;
    r.clearSplit();
    r.setD(15), r.setM(3), r.setG(25);
    // The payer tells the parent which worker wrote the operation: 1001 or 1002.
    r.setKodI(1001 + self);
    r.setSum(i + 1);
    k.Accept(r, -1);
  }
  setFlatStoreLockBackend(nullptr);
}

TEST_F(MoneyJournalFile, TwoWorkstationsAddingAtOnceLandAtTheirOwnPositions) {
  QProcess workers[2];
  for (int w = 0; w < 2; ++w) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LMW_MONEY_BASE", folder.base());
    env.insert("LMW_MONEY_INDEX", QString::number(w));
    workers[w].setProcessEnvironment(env);
    // The program starts itself, with the filter narrowing the run to the worker test.
    workers[w].start(QCoreApplication::applicationFilePath(),
                     {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_MoneyWorker.Appends"});
  }
  for (QProcess& w : workers) {
    QByteArray seen;
    ASSERT_TRUE(test::waitForOutput(w, seen, "ready")) << seen.toStdString();
  }
  // Both workers are ready before either is released, so a slow start of one doesn't let the other
  // finish its 40 operations alone.
  for (QProcess& w : workers) w.write("go\n");
  for (QProcess& w : workers) {
    ASSERT_TRUE(w.waitForFinished(120000));
    const QByteArray out = w.readAll();
    EXPECT_EQ(w.exitCode(), 0) << out.toStdString();
    // A filter that matches nothing also exits with 0, so the output has to show that one test
    // really ran.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
  }
  j.StGListSetData();  // a third workstation's refresh
  ASSERT_EQ(j.StGList.size(), 80u);
  int per[2] = {0, 0};
  for (const TAccElem& e : j.StGList) ++per[e.bl.KodI() - 1001];
  EXPECT_EQ(per[0], 40);
  EXPECT_EQ(per[1], 40);
  const QStringList recs = records();
  ASSERT_EQ(recs.size(), 81);
  // Two writers that took the same end of the file would lose a record or repeat a number; here
  // the 80 numbers equal their positions after the placeholder.
  for (int pos = 1; pos < 81; ++pos) EXPECT_EQ(recs[pos].section('|', 1, 1).toInt(), pos);
}

}  // namespace
