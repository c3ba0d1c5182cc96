/*
 * Tests the copies of the data folders: the dated daily copy, the mirror, the copy with time
 * stamps, and the restore of line files from a copy. Each test works in a temporary folder with a
 * manual clock, so "the next day" is a clock step. A counting lock stands in for the real one, and
 * nearly every test ends by checking that it was released, on failure and cancellation too.
 * Messages go to a recording presenter, which also supplies the answers to questions.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FileTimes.h"
#include "LockFixture.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/records/RecordBytes.h"
#include "common/BackupCopy.h"
#include "common/FileCopy.h"
#include "platform/sys/Clock.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// Holds the small source tree and the replaced services. The target folders are not set here: each
// test points the global it needs at its own folder.
class BackupCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    globals().DirBase = p("base");
    globals().DirCommon = p("base/COMMON");
    file("base/DAT/nz_a.dat", "headers");
    file("base/DAT/blockf.dat", "held");
    // Four little-endian 32-bit counters, 5 to 8. The length is given because the zero bytes would
    // otherwise end the string after the first byte.
    file("base/COMMON/lastn.dat", QByteArray("\x05\0\0\0\x06\0\0\0\x07\0\0\0\x08\0\0\0", 16));
    file("base/FAST/fast.dat", "fast");
  }
  QString p(const QString& rel) const { return dir.filePath(rel); }
  void file(const QString& rel, const QByteArray& data) { test::writeFile(p(rel), data); }
  // Follows the manual clock: after a step of one day, day(0) names a different folder.
  QString day(int back) const { return time.clock.now().date().addDays(-back).toString("ddMMyy"); }
  // Reads the file afresh at each call, so it sees what the copy has just written.
  int32_t counter(int i) const {
    return rec::getI32(reinterpret_cast<const unsigned char*>(test::readFile(p("base/COMMON/lastn.dat")).constData()),
                       i * 4);
  }
  ScopedGlobals g;
  ScopedRecordingPresenter box;
  sys::ScopedManualTime time{QDateTime(QDate(2026, 3, 15), QTime(9, 30, 5))};
  test::CountingLock lock;
  QTemporaryDir dir;
};

}  // namespace

TEST_F(BackupCopyTest, DailyCopyOnceADayAndOldCopiesPruned) {
  globals().DirCopyEveryDay = p("copies");
  // The ages lie on both sides of the pruning limits: 11, 45 and 80 days are deleted, while 1 and
  // 10 are too recent and 81 is too old to be touched.
  for (int back : {1, 10, 11, 45, 80, 81}) QDir().mkpath(p("copies/" + day(back) + "/_DAT_"));
  ASSERT_TRUE(DailyCopyDat());
  // Fixed as a string before the clock moves, so it goes on naming the first day's folder.
  const QString today = "copies/" + day(0);
  EXPECT_EQ(test::readFile(p(today + "/_DAT_/nz_a.dat")), QByteArray("headers"));
  // The content of this file is not copied: the copy gets two zero bytes in place of "held".
  EXPECT_EQ(test::readFile(p(today + "/_DAT_/blockf.dat")), QByteArray(2, '\0'));
  EXPECT_TRUE(QFile::exists(p(today + "/_COMMON_/lastn.dat")));
  EXPECT_EQ(counter(3), 1);  // the fourth counter starts again with the day's copy
  // The neighbouring counter must keep its value; only the fourth is reset.
  EXPECT_EQ(counter(2), 7);
  QStringList kept = QDir(p("copies")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  kept.sort();
  QStringList expected{day(0), day(1), day(10), day(81)};
  expected.sort();
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(lock.lastMode, FlatLockWrite);
  EXPECT_TRUE(lock.balanced());

  // A second start on the same day copies and deletes nothing.
  QDir().mkpath(p("copies/" + day(12)));
  // Shows whether a second copy runs: the file must be missing from today's folder and appear in
  // the next day's.
  file("base/DAT/new.dat", "n");
  EXPECT_FALSE(DailyCopyDat());
  EXPECT_TRUE(QDir(p("copies/" + day(12))).exists());
  EXPECT_FALSE(QFile::exists(p(today + "/_DAT_/new.dat")));
  EXPECT_TRUE(box.rec.journal.isEmpty());

  time.clock.set(time.clock.now().addDays(1));
  ASSERT_TRUE(DailyCopyDat());
  EXPECT_TRUE(QFile::exists(p("copies/" + day(0) + "/_DAT_/new.dat")));
  EXPECT_TRUE(lock.balanced());
}

TEST_F(BackupCopyTest, DailyCopyCreatesItsFolderAndReportsAFailure) {
  globals().DirCopyEveryDay = p("new/copies");
  ASSERT_TRUE(DailyCopyDat());
  EXPECT_TRUE(QFile::exists(p("new/copies/" + day(0) + "/_COMMON_/lastn.dat")));

  time.clock.set(time.clock.now().addDays(1));
  // A plain file under the folder's name makes it impossible to create the folder, which forces
  // the failure.
  file("new/copies/" + day(0), "a file where the day's folder should go");
  EXPECT_FALSE(DailyCopyDat());
  // The daily copy turns the failure into one message and a false result; no exception reaches the
  // caller.
  ASSERT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(box.rec.journal[0].text, QStringLiteral("Ошибка резервного копирования."));
  EXPECT_EQ(box.rec.journal[0].caption, QStringLiteral("Сообщение !"));
  EXPECT_TRUE(lock.balanced());
}

TEST_F(BackupCopyTest, DailyCopyGivesUpWhenTheLockWaitIsCancelled) {
  globals().DirCopyEveryDay = p("copies");
  lock.cancel = true;
  EXPECT_FALSE(DailyCopyDat());
  // The lock is waited for before anything is created, so a cancelled wait leaves no empty folder
  // that could pass for a finished copy.
  EXPECT_FALSE(QDir(p("copies")).exists());
  EXPECT_TRUE(lock.balanced());
}

TEST_F(BackupCopyTest, MirrorOnceADayCopiesOnlyWhatChanged) {
  globals().DirRCopy = p("mirror");
  ASSERT_TRUE(DayCopyToRDir());
  // The mirror has no dated folders; this file holds the day of the last run and is what limits it
  // to once a day.
  EXPECT_EQ(test::readFile(p("mirror/date.txt")), (day(0) + "\r\n").toLatin1());
  EXPECT_EQ(test::readFile(p("mirror/FAST/fast.dat")), QByteArray("fast"));
  EXPECT_EQ(test::readFile(p("mirror/DAT/blockf.dat")), QByteArray(2, '\0'));

  // "date.txt" of today stops the mirror even when the copies are gone.
  QDir(p("mirror/DAT")).removeRecursively();
  EXPECT_FALSE(DayCopyToRDir());
  EXPECT_FALSE(QDir(p("mirror/DAT")).exists());

  time.clock.set(time.clock.now().addDays(1));
  file("mirror/FAST/fast.dat", "FAST");  // same size, other time stamp: copied again
  // Sets the stamp explicitly, so that the difference from the source does not depend on when the
  // test runs.
  test::setMTime(p("mirror/FAST/fast.dat"), time.clock.now());
  ASSERT_TRUE(DayCopyToRDir());
  EXPECT_EQ(test::readFile(p("mirror/FAST/fast.dat")), QByteArray("fast"));
  // The folder deleted above is back, so files missing from the mirror are copied along with the
  // changed ones.
  EXPECT_EQ(test::readFile(p("mirror/DAT/nz_a.dat")), QByteArray("headers"));
  EXPECT_EQ(test::readFile(p("mirror/date.txt")), (day(0) + "\r\n").toLatin1());
  EXPECT_TRUE(lock.balanced());
}

TEST_F(BackupCopyTest, FailedMirrorReleasesTheLockAndIsNotMarkedDone) {
  globals().DirRCopy = p("mirror");
  file("mirror/DAT", "a file in place of the folder");
  // Unlike the daily copy, the mirror lets the exception out to the caller.
  EXPECT_THROW(DayCopyToRDir(), FileIoError);
  // Without the date file the mirror does not count as done, and a later call on the same day can
  // try again.
  EXPECT_FALSE(QFile::exists(p("mirror/date.txt")));
  EXPECT_TRUE(lock.balanced());
}

TEST_F(BackupCopyTest, CommandLineCopyWithStartAndEndTimes) {
  globals().DirDBCopy = p("dbcopy");
  // The target must exist beforehand: this copy does not create it and returns false for a missing
  // folder, as checked at the end.
  QDir().mkpath(p("dbcopy"));
  ASSERT_TRUE(CopyDatWithStamp());
  // The first line is the start and the second the end, equal here because the clock stands still.
  // The hour has no leading zero.
  EXPECT_EQ(test::readFile(p("dbcopy/date.txt")), QByteArray("15.03.26 9:30:05\r\n15.03.26 9:30:05\r\n"));
  EXPECT_EQ(test::readFile(p("dbcopy/_DAT_/nz_a.dat")), QByteArray("headers"));
  EXPECT_TRUE(QFile::exists(p("dbcopy/_COMMON_/lastn.dat")));
  globals().DirDBCopy = p("no/such");
  EXPECT_FALSE(CopyDatWithStamp());
  EXPECT_TRUE(lock.balanced());
}

namespace {

// Builds a file of 1218-byte records, each filled with one character, so a comparison shows which
// record came from where.
QByteArray lineRecords(std::initializer_list<char> fills) {
  QByteArray b;
  for (char c : fills) b += QByteArray(1218, c);
  return b;
}

}  // namespace

TEST_F(BackupCopyTest, RestoreOfTheLineFilesKeepsNewerLinesUnlessAllowed) {
  for (const char* f : {"pt_a.dat", "pt_arh.dat", "vt_a.dat", "at_a.dat"}) {
    // These four files equal their copies, so the counts below come from nt_a.dat alone.
    file(QStringLiteral("base/dat/") + f, lineRecords({'a'}));
    file(QStringLiteral("base/_dat_/") + f, lineRecords({'a'}));
  }
  // Record 0 lost, record 1 written after the copy, record 2 beyond the copy.
  file("base/dat/nt_a.dat", lineRecords({'\0', 'N', 'z'}));
  file("base/_dat_/nt_a.dat", lineRecords({'c', 'c'}));
  // Queued before the call, because the question is asked and answered inside it.
  box.rec.queueAnswer(MsgResult::No);
  RestoreTlResult r = RestoreTlFromDatCopy();
  EXPECT_EQ(r.restored, 1);
  EXPECT_EQ(r.kept, 1);
  // The zeroed record is restored even though the answer was No, since the question concerns only
  // records that hold other data. Record 2 has no counterpart in the copy and stays in both runs.
  EXPECT_EQ(test::readFile(p("base/dat/nt_a.dat")), lineRecords({'c', 'N', 'z'}));
  ASSERT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(box.rec.journal[0].defaultButton, MsgResult::No);
  EXPECT_EQ(lock.lastMode, FlatLockWrite);

  box.rec.queueAnswer(MsgResult::Yes);
  r = RestoreTlFromDatCopy();
  // Record 0 already matches the copy after the first run, so only record 1 is replaced.
  EXPECT_EQ(r.restored, 1);
  EXPECT_EQ(test::readFile(p("base/dat/nt_a.dat")), lineRecords({'c', 'c', 'z'}));
  EXPECT_EQ(test::readFile(p("base/_dat_/nt_a.dat")), lineRecords({'c', 'c'}));

  // Nothing changed since: no question.
  r = RestoreTlFromDatCopy();
  EXPECT_EQ(r.restored, 0);
  // Still the two questions of the earlier runs.
  EXPECT_EQ(box.rec.journal.size(), 2);
  EXPECT_TRUE(lock.balanced());
}

TEST_F(BackupCopyTest, RestoreWritesNothingWhenAFileIsMissing) {
  for (const char* f : {"pt_a.dat", "pt_arh.dat", "nt_a.dat", "vt_a.dat"}) {
    file(QStringLiteral("base/dat/") + f, lineRecords({'\0'}));
    file(QStringLiteral("base/_dat_/") + f, lineRecords({'c'}));
  }
  // The fifth file gets no copy, which is the one thing wrong in this setup.
  file("base/dat/at_a.dat", lineRecords({'\0'}));
  EXPECT_THROW(RestoreTlFromDatCopy(), FileIoError);
  // This file had a zeroed record and a good copy, so it would have been restored if writing had
  // begun before the missing file was noticed.
  EXPECT_EQ(test::readFile(p("base/dat/pt_a.dat")), lineRecords({'\0'}));
  EXPECT_TRUE(lock.balanced());
}
