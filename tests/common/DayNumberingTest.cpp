/*
 * Covers the document state texts, the event log's line layout and the daily reset of the document
 * counters. The log and numbering tests share one fixture, which points the common folder at a
 * temporary directory and fixes the clock, so dates and files are predictable. The counters are
 * checked through the bytes of lastn.dat, and the date of the last reset through daydat.txt.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/records/RecordBytes.h"
#include "common/DayNumbering.h"
#include "common/DocMarks.h"
#include "common/logs/EventLog.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"
#include "store/SqlHooks.h"
#include "support/TestUtil.h"

using namespace lmw;

// One string serves all calls, so each must replace the text and not append to it. The record part
// appears only when the second flag is false. In the history an odd count means posted and an even
// one cancelled, with the number (n + 1) / 2 in whole division: 3 gives posted (2), 4 gives
// cancelled (2). A negative count is shown as the bare number.
TEST(DocMarks, StateMarksAndPostingHistory) {
  QString m;
  DocStateMarkFull(true, true, m);
  EXPECT_EQ(m, QStringLiteral(" * склад-ДА *"));
  DocStateMarkFull(false, false, m);
  EXPECT_EQ(m, QStringLiteral(" * склад-НЕТ * запись-НЕТ *"));
  DocStateMarkShort(true, false, m);
  EXPECT_EQ(m, QStringLiteral(" * ск.=Д * зап.=Н *"));
  DocStateMarkShort(false, true, m);
  EXPECT_EQ(m, QStringLiteral(" * ск.=Н *"));
  const struct {
    int n;
    const char* text;
  } cases[] = {{0, " документ не проводился"}, {-3, "-3"},
               {1, " документ проведен (1)"},  {2, " документ отменен (1)"},
               {3, " документ проведен (2)"},  {4, " документ отменен (2)"}};
  for (const auto& c : cases) {
    DocProvStateText(c.n, m);
    EXPECT_EQ(m, QString::fromUtf8(c.text)) << c.n;
  }
}

namespace {

class CommonFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    globals().DirCommon = dir.path();
    globals().CurOperCode = 7;
  }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // Every log line ends with CR LF, so the split leaves an empty last element, which is removed. A
  // last line without its ending would be lost here.
  QStringList logLines() const {
    QStringList l = cp::fromCp1251(test::readFile(path("FEvents.txt"))).split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
  }
  // Reads every whole 4-byte record, so the length of the list also shows how many records the
  // file has.
  QList<int32_t> counters() const {
    const QByteArray b = test::readFile(path("lastn.dat"));
    QList<int32_t> out;
    for (int i = 0; i + 4 <= b.size(); i += 4)
      out << rec::getI32(reinterpret_cast<const unsigned char*>(b.constData()), i);
    return out;
  }
  void setCounters(QList<int32_t> v) {
    QByteArray b(v.size() * 4, '\0');
    for (int i = 0; i < v.size(); ++i) rec::setI32(reinterpret_cast<unsigned char*>(b.data()), i * 4, v[i]);
    test::writeFile(path("lastn.dat"), b);
  }
  ScopedGlobals g;
  sys::ScopedManualTime time{QDateTime(QDate(2026, 3, 15), QTime(14, 5, 9))};
  QTemporaryDir dir;
};

}  // namespace

using EventLogTest = CommonFolderTest;

// The 7 after the time is the operator code from SetUp. Event 7 writes only a row of asterisks.
// The two extra numbers are printed for event 112 but left out for event 1.
TEST_F(EventLogTest, LinesInTheirLayout) {
  LogFEvent(117, 1234);
  LogFEvent(7, 1);
  LogFEventEx(112, 55, 2, 99);
  LogFEventEx(1, 0, 5, 6);
  const QStringList l = logLines();
  ASSERT_EQ(l.size(), 4);
  EXPECT_EQ(l[0], QStringLiteral("  117 15.03.26 14:05:09  7    1234 ******* ситемная ошибка момент записи на склад"));
  EXPECT_EQ(l[1], QStringLiteral("*****"));
  EXPECT_EQ(l[2],
            QStringLiteral("  112 15.03.26 14:05:09  7      55 р.накл. обнаружена ошибка в момент записи на склад "
                           "       2      99"));
  EXPECT_EQ(l[3], QStringLiteral("    1 15.03.26 14:05:09  7       0 запуск прогрммы"));
}

TEST_F(EventLogTest, NothingOnReadOnlyMedia) {
  globals().FlagCD = true;
  LogFEvent(1, 1);
  EXPECT_FALSE(QFile::exists(path("FEvents.txt")));
}

// The log's folder does not exist and is not created, so the failure reaches the caller.
TEST_F(EventLogTest, UnwritableLogIsRaised) {
  globals().DirCommon = dir.filePath("missing");
  EXPECT_THROW(LogFEvent(1, 1), std::runtime_error);
}

using DayNumberingTest = CommonFolderTest;

// With no daydat.txt the first call resets and stores the date; the second finds the same date and
// leaves the counters alone. The next day resets again, although its hour is earlier than the
// first call's. The final check shows that every lock taken was released.
TEST_F(DayNumberingTest, FirstStartResetsOnceADay) {
  setCounters({5, 6, 7, 8});
  EXPECT_TRUE(CheckDayNumReset());
  EXPECT_EQ(counters(), (QList<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(test::readFile(path("daydat.txt")), QByteArray("15.03.26\r\n"));
  setCounters({5, 6, 7, 8});
  EXPECT_FALSE(CheckDayNumReset());
  EXPECT_EQ(counters(), (QList<int32_t>{5, 6, 7, 8}));
  time.clock.set(QDateTime(QDate(2026, 3, 16), QTime(8, 0)));
  setCounters({5, 6, 7, 8, 9});  // the file is made anew: four records
  EXPECT_TRUE(CheckDayNumReset());
  EXPECT_EQ(counters(), (QList<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

// The stored date is a day ahead of the clock, and it must survive unchanged. Text that is no date
// does not count as a first start either.
TEST_F(DayNumberingTest, ClockBehindOrUnreadableDateResetsNothing) {
  test::writeFile(path("daydat.txt"), "16.03.26\r\n");
  setCounters({5, 6, 7, 8});
  EXPECT_FALSE(CheckDayNumReset());
  EXPECT_EQ(test::readFile(path("daydat.txt")), QByteArray("16.03.26\r\n"));
  test::writeFile(path("daydat.txt"), "не дата\r\n");
  EXPECT_FALSE(CheckDayNumReset());
  EXPECT_EQ(counters(), (QList<int32_t>{5, 6, 7, 8}));
}

TEST_F(DayNumberingTest, SqlModeSetsTheDatabaseCounters) {
  globals().FlagSQL = true;
  QList<QPair<int, int>> calls;
  // The hook holds a reference to the local list, so it must be cleared before this test returns.
  sqlHooks().SetLastN = [&](int i, int32_t v) { calls.append({i, v}); };
  EXPECT_TRUE(CheckDayNumReset());
  EXPECT_EQ(calls, (QList<QPair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
  EXPECT_FALSE(QFile::exists(path("lastn.dat")));
  sqlHooks().SetLastN = nullptr;
  // A new day makes a reset due again, so the call gets as far as the missing hook.
  time.clock.set(QDateTime(QDate(2026, 3, 17), QTime(8, 0)));
  EXPECT_THROW(CheckDayNumReset(), SqlHookMissing);
}

// Answering No changes nothing and shows no further message. Yes sets only the third counter to 1
// and adds a question and a confirmation to the journal, hence three entries with the confirmation
// at index 2.
TEST_F(DayNumberingTest, OperatorResetOfTheDailyInvoiceNumber) {
  ScopedRecordingPresenter box;
  setCounters({5, 6, 7, 8});
  box.rec.queueAnswer(MsgResult::No);
  ResetDayNumNkl();
  EXPECT_EQ(counters(), (QList<int32_t>{5, 6, 7, 8}));
  ASSERT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(box.rec.journal[0].text, QStringLiteral("Сбросить дневную нумерацию расходных накладных ?"));
  EXPECT_EQ(box.rec.journal[0].defaultButton, MsgResult::No);

  box.rec.queueAnswer(MsgResult::Yes);
  ResetDayNumNkl();
  EXPECT_EQ(counters(), (QList<int32_t>{5, 6, 1, 8}));
  ASSERT_EQ(box.rec.journal.size(), 3);
  EXPECT_EQ(box.rec.journal[2].text, QStringLiteral("Дневная нумерация сброшена !"));
  EXPECT_EQ(box.rec.journal[2].caption, QStringLiteral("Сообщение !"));

  // Only the fourth counter changes; the third is already 1 from the step before.
  ResetDayNum4();
  EXPECT_EQ(counters(), (QList<int32_t>{5, 6, 1, 1}));
  QFile::remove(path("lastn.dat"));
  ResetDayNum4();  // a missing file is created with all counters at 1
  EXPECT_EQ(counters(), (QList<int32_t>{1, 1, 1, 1}));
}
