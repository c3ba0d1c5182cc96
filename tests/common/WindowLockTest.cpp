/*
 * Drives the window lock, the menu and information logs and the working-hours check against a
 * temporary common folder, a fixed clock and recorded message boxes. The fixture sets the globals
 * that the code under test reads, so the expected files and texts follow from its operator,
 * computer and time. Rivalry for a lock is played by a forked child that talks to the test over
 * two pipes. Tests switch FlagCD and FlagSQL midway to see the same calls touch no files or go to
 * the fake SQL services.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include "common/QtPrint.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/AccessChecks.h"
#include "common/FakeSqlServices.h"
#include "common/logs/MenuLog.h"
#include "common/WindowLock.h"
#include "platform/fs/LockFile.h"
#include "platform/sys/Clock.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

class WindowLockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    globals().DirCommon = tmp.path();
    globals().CurOperCode = 5;
    globals().CurOperName = QStringLiteral("Иванов");
    globals().WinUserName = QStringLiteral("ivan");
    globals().CompName = QStringLiteral("kassa1");
  }
  QString path(const char* name) { return tmp.path() + QLatin1Char('/') + QLatin1String(name); }
  ScopedGlobals g;
  ScopedRecordingPresenter boxes;
  // The expected log and info lines spell out this moment, so the clock must not run.
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 15), QTime(10, 5, 33))};
  QTemporaryDir tmp;
};

// A second workstation: a child process that takes the lock file of the
// window and describes itself, then waits to be told to end.
struct OtherWorkstation {
  // Above zero only while a child is waiting to be ended; end() resets it, so the destructor may
  // call end() again without harm.
  pid_t pid = -1;
  int toChild[2], fromChild[2];
  OtherWorkstation(const QString& lockPath, const QString& infoPath) {
    const QByteArray lp = lockPath.toLocal8Bit(), ip = infoPath.toLocal8Bit();
    const QByteArray info = cp::toCp1251(QStringLiteral("14.12.2026 9:00:00  Петров (petr на sklad2)\r\n"));
    EXPECT_EQ(pipe(toChild), 0);
    EXPECT_EQ(pipe(fromChild), 0);
    pid = fork();
    // The child answers with one byte, L for locked or R for refused, then blocks on its read and
    // so keeps the lock. It leaves through _exit, never returning into the test runner or running
    // exit handlers copied from the parent.
    if (pid == 0) {
      fs::LockFile lock;
      const int h = lock.tryExclusive(QString::fromLocal8Bit(lp), fs::LockFile::CreateTruncate) ? lock.fd() : -1;
      // Only a holder describes itself; a refused child must leave the present holder's text
      // intact.
      if (h >= 0) {
        QFile f(QString::fromLocal8Bit(ip));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(info);
        f.close();
      }
      const char ok = h >= 0 ? 'L' : 'R';
      if (write(fromChild[1], &ok, 1) != 1) _exit(2);
      char c;
      if (read(toChild[0], &c, 1) != 1) _exit(3);
      _exit(0);  // ending releases the lock
    }
    char c = 0;
    // Blocks until the child has answered, so the lock is settled when the constructor returns.
    EXPECT_EQ(read(fromChild[0], &c, 1), 1);
    held = c == 'L';
  }
  void end() {
    if (pid <= 0) return;
    const char c = 'x';
    EXPECT_EQ(write(toChild[1], &c, 1), 1);
    int st = 0;
    // Once the child is reaped its lock is gone, so the caller can take it at once.
    waitpid(pid, &st, 0);
    pid = -1;
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
  }
  ~OtherWorkstation() { end(); }
  bool held = false;
};

}  // namespace

TEST_F(WindowLockFixture, LockHeldByAnotherProcessIsRefusedWithTheHolderShown) {
  OtherWorkstation other(path("oper.b"), path("oper.info"));
  ASSERT_TRUE(other.held);
  EXPECT_EQ(BlockWindow(QStringLiteral("oper")), -1);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Блокировка"));
  EXPECT_EQ(boxes.rec.journal[0].icon, MsgIcon::Information);
  // The second line is the child's info text without its closing line end.
  EXPECT_EQ(boxes.rec.journal[0].text,
            QStringLiteral("Работа с этим окном блокирована\n\r14.12.2026 9:00:00  Петров (petr на sklad2)"));

  other.end();  // the holder ends: the lock goes with it
  const int h = BlockWindow(QStringLiteral("oper"));
  EXPECT_GE(h, 0);
  EXPECT_EQ(test::readFile(path("oper.info")),
            cp::toCp1251(QStringLiteral("15.12.2026 10:05:33  Иванов (ivan на kassa1)\r\n")));

  // Now this process holds it against the other one.
  OtherWorkstation second(path("oper.b"), path("oper.info"));
  // The refusal is seen from outside: the child answered R.
  EXPECT_FALSE(second.held);
  second.end();
  UnBlockWindow(QStringLiteral("oper"), h);
  // Taking the lock again proves that UnBlockWindow gave it up.
  const int again = BlockWindow(QStringLiteral("oper"));
  EXPECT_GE(again, 0);
  UnBlockWindow(QStringLiteral("oper"), again);
}

TEST_F(WindowLockFixture, SecondWindowInTheSameProcessIsRefusedToo) {
  const int h = BlockWindow(QStringLiteral("price"));
  ASSERT_GE(h, 0);
  // A lock owned by the process, as POSIX record locks are, would not by itself refuse this second
  // call.
  EXPECT_EQ(BlockWindow(QStringLiteral("price")), -1);
  UnBlockWindow(QStringLiteral("price"), h);
}

TEST_F(WindowLockFixture, NamesThatWouldLeaveTheCommonFolderAreRefused) {
  for (const char* bad : {"../oper", "a/b", "..", "", "x\\y", "mag 1"}) {
    // Cleared each round, so every bad name must bring exactly one message.
    boxes.rec.clear();
    EXPECT_EQ(BlockWindow(QString::fromLatin1(bad)), -1) << bad;
    EXPECT_EQ(boxes.rec.journal.size(), 1);
  }
  EXPECT_TRUE(IsPlainWindowName(QStringLiteral("monitor12")));
  // A refused name leaves no file behind, not even an empty one.
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 0);
  EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/../oper.b")));
}

TEST_F(WindowLockFixture, ReadOnlyMediaAndSqlMode) {
  globals().FlagCD = true;
  // Zero is not a refusal: callers testing for a handle below zero go on, though no lock file
  // exists.
  EXPECT_EQ(BlockWindow(QStringLiteral("oper")), 0);
  EXPECT_FALSE(QFile::exists(path("oper.b")));
  globals().FlagCD = false;
  globals().FlagSQL = true;
  test::ScopedFakeSql fake;
  // The fake's answer comes back unchanged as BlockWindow's result.
  fake.sql.blockResult = -1;
  EXPECT_EQ(BlockWindow(QStringLiteral("mag1")), -1);
  ASSERT_EQ(fake.sql.blocked.size(), 1);
  EXPECT_EQ(fake.sql.blocked[0], QStringLiteral("mag1|15.12.2026 10:05:33  Иванов (ivan на kassa1)"));
  UnBlockWindow(QStringLiteral("mag1"), 1);
  EXPECT_EQ(fake.sql.unblocked, 1);
  // Only the closing window's lock is released.
  ASSERT_EQ(fake.sql.unblockedNames.size(), 1u);
  EXPECT_EQ(fake.sql.unblockedNames[0], QStringLiteral("mag1"));
}

TEST_F(WindowLockFixture, MenuAndInformationLogLines) {
  QAction item(QStringLiteral("&Список пользователей"));
  item.setObjectName(QStringLiteral("MenuOperList"));
  // The action gives its object name and its text, ampersand kept; the 5 is CurOperCode.
  LogMenuClick(&item);
  LogMenuClick(QStringLiteral("MenuPrice"), QStringLiteral("Прайс"));
  EXPECT_EQ(cp::fromCp1251(test::readFile(path("fmenulog.txt"))),
            QStringLiteral("MenuOperList;&Список пользователей;5;15.12.2026 10:05:33;\r\n"
                           "MenuPrice;Прайс;5;15.12.2026 10:05:33;\r\n"));
  LogInfoLine(QStringLiteral("Отчет отправлен"));
  EXPECT_EQ(cp::fromCp1251(test::readFile(path("infolog.txt"))),
            QStringLiteral("2026-12-15 10:05:33\tОтчет отправлен\r\n"));
  globals().FlagCD = true;
  LogMenuClick(QStringLiteral("X"), QStringLiteral("Y"));
  LogInfoLine(QStringLiteral("Z"));
  // Still the two lines and the one line written before FlagCD was set.
  EXPECT_EQ(test::readFile(path("fmenulog.txt")).count('\n'), 2);
  EXPECT_EQ(test::readFile(path("infolog.txt")).count('\n'), 1);
  globals().FlagCD = false;
  globals().FlagSQL = true;
  test::ScopedFakeSql fake;
  LogMenuClick(QStringLiteral("MenuOperList"), QStringLiteral("Список"));
  EXPECT_EQ(fake.sql.menu, QStringList{QStringLiteral("MenuOperList|Список")});
}

TEST_F(WindowLockFixture, WorkingHoursCheck) {
  // 15.12.2026 10:05 is a Tuesday: byte 24 + 10 + 1.
  globals().OperTimeTable.fill(0);
  EXPECT_FALSE(IsAccessTimeNow());
  // Both checks deny, yet only one message is recorded between them.
  EXPECT_FALSE(TestWorkTimeAllowed());
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("В данное время работа в программе Вам запрещена !"));
  EXPECT_EQ(boxes.rec.journal[0].icon, MsgIcon::Warning);
  // Left in the queue, it could end an event loop run by a later test.
  QCoreApplication::removePostedEvents(qApp);  // the quit it asked for
  // Monday's 24 hours, then 10 for the hour, then 1 give index 35.
  globals().OperTimeTable[35] = 1;
  EXPECT_TRUE(TestWorkTimeAllowed());
  globals().OperTimeTable[35] = 0;
  // The byte is zero again, so it is the cleared flag that lets the operator in.
  globals().FlagVideoS = false;
  EXPECT_TRUE(TestWorkTimeAllowed());
  globals().FlagVideoS = true;
  globals().FlagSQL = true;
  EXPECT_TRUE(TestWorkTimeAllowed());
  // Permitted calls add no message to the first one.
  EXPECT_EQ(boxes.rec.journal.size(), 1);
}
