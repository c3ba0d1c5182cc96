// The lock between workstations: separate processes (forked) on one data
// folder, the pre-lock, the holder journal, the wait policy on the manual
// clock and the wait window offscreen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include "support/StoreFixture.h"
#include "base/messages/MessageBox.h"
#include "base/records/RecordBytes.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/ui/FBlock.h"

using namespace lmw;

namespace {

// Another workstation: a forked process that takes and releases the lock on
// command and answers '1' or '0'.
class Workstation {
 public:
  explicit Workstation(const QString& oper) {
    int toChild[2], toParent[2];
    if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toChild[1]);
      ::close(toParent[0]);
      globals().CurOperName = oper;
      FlatStoreFileLock lock;  // a program of its own
      char c;
      while (::read(toChild[0], &c, 1) == 1) {
        char reply = '1';
        if (c == 'r') reply = lock.TryReadLock() ? '1' : '0';
        if (c == 'w') reply = lock.TryWriteLock() ? '1' : '0';
        if (c == 'u') lock.unlock();
        if (c == 'q') break;
        if (::write(toParent[1], &reply, 1) != 1) break;
      }
      ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    out_ = toChild[1];
    in_ = toParent[0];
  }
  ~Workstation() {
    if (pid_ > 0) {
      const char q = 'q';
      (void)!::write(out_, &q, 1);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
    ::close(in_);
  }
  bool ask(char c) {
    if (::write(out_, &c, 1) != 1) return false;
    char r = 0;
    return ::read(in_, &r, 1) == 1 && r == '1';
  }
  bool read() { return ask('r'); }
  bool write() { return ask('w'); }
  void release() { ask('u'); }
  void kill() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1, in_ = -1;
};

// Runs the wait without a window: each tick first lets the test change the
// other workstations, then retries.
class ScriptedWait : public FlatLockWaitUi {
 public:
  std::function<void(int tick)> beforeTick;
  int maxTicks = 10;
  int ticks = 0;
  bool wait(FlatLockWait& w) override {
    w.start();
    for (ticks = 0; ticks < maxTicks; ++ticks) {
      if (beforeTick) beforeTick(ticks);
      if (w.tick()) return true;
    }
    return false;
  }
};

struct LockTest : ::testing::Test {
  test::StoreFolder folder;
  ScopedRecordingPresenter messages;
  FlatStoreFileLock lock;
  ScriptedWait script;
  void SetUp() override {
    globals().FlagNetWork = true;
    globals().CurOperName = QStringLiteral("Иванов");
    globals().WinUserName = QStringLiteral("ivan");
    globals().CompName = QStringLiteral("KASSA1");
    lock.setWaitUi(&script);
    setFlatStoreLockBackend(&lock);
  }
  void TearDown() override {
    while (flatStoreLockDepth() > 0) UnlockFlatStore();
    setFlatStoreLockBackend(nullptr);
  }
};

TEST_F(LockTest, TwoReadersAtOnceAndAWriterWaitsForBoth) {
  Workstation a(QStringLiteral("Петров")), b(QStringLiteral("Сидоров"));
  ASSERT_TRUE(a.read());
  ASSERT_TRUE(b.read());
  EXPECT_EQ(lock.holders(), (QStringList{QStringLiteral("чтение Петров (ivan на KASSA1)"),
                                         QStringLiteral("чтение Сидоров (ivan на KASSA1)")}));

  script.beforeTick = [&](int t) {
    if (t == 1) a.release();
    if (t == 3) b.release();
  };
  LockFlatStore(FlatLockWrite);
  EXPECT_EQ(script.ticks, 3);  // still refused after the first reader left
  EXPECT_TRUE(lock.handleHeld());
  EXPECT_FALSE(flatRecordFilesReadOnly());
  EXPECT_EQ(lock.holders(), QStringList{QStringLiteral("чтение и запись Иванов (ivan на KASSA1)")});
  // While written, nobody else reads or writes.
  EXPECT_FALSE(a.read());
  EXPECT_FALSE(b.write());
  UnlockFlatStore();
  EXPECT_FALSE(lock.handleHeld());
  EXPECT_TRUE(test::readFile(fileTable().binfo.path).isEmpty());  // a write release empties the journal
  EXPECT_TRUE(a.read());
}

TEST_F(LockTest, JournalAfterEachReadRelease) {
  Workstation a(QStringLiteral("Петров"));
  ASSERT_TRUE(a.read());
  LockFlatStore(FlatLockRead);
  EXPECT_TRUE(flatRecordFilesReadOnly());
  EXPECT_EQ(lock.holders().size(), 2);
  a.release();
  EXPECT_EQ(lock.holders(), QStringList{QStringLiteral("чтение Иванов (ivan на KASSA1)")});
  UnlockFlatStore();
  EXPECT_TRUE(lock.holders().isEmpty());
  EXPECT_EQ(test::readFile(fileTable().binfo.path).size(), 2 * 256);  // records blanked, not removed
}

TEST_F(LockTest, WaitingWriterWithPreLockGoesBeforeANewReader) {
  globals().FlagUsePreBlock = true;
  Workstation reader(QStringLiteral("Петров")), late(QStringLiteral("Сидоров"));
  ASSERT_TRUE(reader.read());
  bool lateGotIn = true;
  script.beforeTick = [&](int t) {
    if (t == 0) lateGotIn = late.read();  // a writer waits: the new reader is kept out
    if (t == 1) reader.release();
  };
  LockFlatStore(FlatLockWrite);
  EXPECT_FALSE(lateGotIn);
  EXPECT_TRUE(lock.handleHeld());
  EXPECT_FALSE(late.read());
  UnlockFlatStore();
  EXPECT_FALSE(lock.preLockHeld());
  EXPECT_TRUE(late.read());
}

TEST_F(LockTest, WithoutPreLockANewReaderPassesAWaitingWriter) {
  Workstation reader(QStringLiteral("Петров")), late(QStringLiteral("Сидоров"));
  ASSERT_TRUE(reader.read());
  EXPECT_FALSE(lock.TryWriteLock());
  EXPECT_TRUE(late.read());
}

TEST_F(LockTest, AKilledHolderFreesTheLockAtOnce) {
  Workstation w(QStringLiteral("Петров"));
  ASSERT_TRUE(w.write());
  EXPECT_FALSE(lock.TryReadLock());
  EXPECT_EQ(lock.error(), EAGAIN);
  w.kill();
  EXPECT_TRUE(lock.TryWriteLock());
}

TEST_F(LockTest, ClosingAnotherDescriptorOfTheFileKeepsTheLock) {
  LockFlatStore(FlatLockWrite);
  {
    QFile f(fileTable().blockf.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  }  // a classic per-process lock would be gone now
  Workstation other(QStringLiteral("Петров"));
  EXPECT_FALSE(other.read());
}

TEST_F(LockTest, GivingUpTheWaitCancelsTheOperation) {
  Workstation w(QStringLiteral("Петров"));
  ASSERT_TRUE(w.write());
  script.maxTicks = 3;
  bool ran = false;
  EXPECT_THROW(
      {
        FlatStoreLocker guard(FlatLockRead);
        ran = true;
      },
      StoreLockCancelled);
  EXPECT_FALSE(ran);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_FALSE(lock.handleHeld());
  ASSERT_FALSE(messages.rec.journal.isEmpty());
  EXPECT_TRUE(messages.rec.journal.last().text.contains(QStringLiteral("Операция отменена")));
}

TEST_F(LockTest, AMissingLockFileIsMadeAMissingFolderStillFails) {
  // A new folder has no lock file yet: the first lock makes it, so network
  // mode works on it at once.
  QFile::remove(fileTable().blockf.path);
  EXPECT_TRUE(lock.TryReadLock());
  EXPECT_TRUE(QFile::exists(fileTable().blockf.path));
  lock.unlock();
  EXPECT_TRUE(lock.TryWriteLock());
  lock.unlock();
  // A data folder that is not there (a drive not mounted) is never made.
  QDir(QFileInfo(fileTable().blockf.path).absolutePath()).removeRecursively();
  EXPECT_FALSE(lock.TryReadLock());
  EXPECT_EQ(lock.error(), ENOENT);
  EXPECT_FALSE(QFile::exists(fileTable().blockf.path));
}

TEST_F(LockTest, SwitchedOffOrReadOnlyMediaTakesNoLock) {
  Workstation w(QStringLiteral("Петров"));
  ASSERT_TRUE(w.write());
  globals().FlagNetWork = false;
  LockFlatStore(FlatLockWrite);  // no wait although the folder is write-held
  EXPECT_FALSE(lock.handleHeld());
  EXPECT_FALSE(flatRecordFilesReadOnly());
  UnlockFlatStore();
  globals().FlagNetWork = true;
  globals().FlagCD = true;
  LockFlatStore(FlatLockWrite);
  EXPECT_FALSE(lock.handleHeld());
  EXPECT_TRUE(flatRecordFilesReadOnly());
  UnlockFlatStore();
}

// The lock file held by another workstation, the clock standing still.
struct HeldElsewhere : ::testing::Test {
  test::StoreFolder folder;
  sys::ScopedManualTime time;
  fs::LockFile other;
  FlatStoreFileLock lock;
  void SetUp() override {
    globals().FlagNetWork = true;
    ASSERT_TRUE(other.tryAcquire(fileTable().blockf.path, fs::LockFile::Exclusive));
  }
};

TEST_F(HeldElsewhere, RetriesEverySecondThenSpreadsAfterTwoMinutes) {
  FlatLockWait w(lock, FlatLockWrite);
  w.start();
  for (int s = 1; s <= 120; ++s) {
    time.clock.advanceMs(w.intervalMs());
    EXPECT_FALSE(w.tick());
    ASSERT_EQ(w.intervalMs(), 1000) << "at second " << s;
  }
  EXPECT_EQ(w.status(), QStringLiteral("0:02:00    /119/1000/%1").arg(EAGAIN));
  time.clock.advanceMs(1000);
  EXPECT_FALSE(w.tick());
  const int slow = w.intervalMs();
  EXPECT_GE(slow, 2000);
  EXPECT_LE(slow, 2999);
  for (int i = 0; i < 5; ++i) {
    time.clock.advanceMs(slow);
    w.tick();
    EXPECT_EQ(w.intervalMs(), slow);  // chosen once for the rest of the wait
  }
  other.close();
  time.clock.advanceMs(slow);
  EXPECT_TRUE(w.tick());
  EXPECT_TRUE(lock.handleHeld());
}

TEST_F(HeldElsewhere, ALateTickStillSlowsDown) {
  FlatLockWait w(lock, FlatLockRead);
  w.start();
  time.clock.advanceMs(120500);
  w.tick();
  time.clock.advanceMs(1000);  // second 121 itself was never seen by a tick
  w.tick();
  EXPECT_GE(w.intervalMs(), 2000);
}

TEST(FlatLockWindow, OpensOffscreenListsHoldersAndAsksBeforeGivingUp) {
  test::StoreFolder folder;
  globals().FlagNetWork = true;
  ScopedRecordingPresenter messages;
  sys::ScopedManualTime time;
  fs::LockFile other;
  ASSERT_TRUE(other.tryAcquire(fileTable().blockf.path, fs::LockFile::Exclusive));
  test::writeFile(fileTable().binfo.path, [] {
    QByteArray r(256, '\0');
    rec::setShortStr(reinterpret_cast<unsigned char*>(r.data()), 0, 255,
                     QStringLiteral("чтение и запись Петров (petr на SKLAD)"));
    return r;
  }());
  FlatStoreFileLock lock;
  FlatLockWait w(lock, FlatLockWrite);
  TFBlock dlg(w);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ожидание доступа к базе данных"));
  EXPECT_TRUE(dlg.TimerW->isActive());
  EXPECT_EQ(dlg.TimerW->interval(), 1000);
  EXPECT_EQ(dlg.TimerInfo->interval(), 3000);
  EXPECT_TRUE(dlg.MemoInfo->toPlainText().isEmpty());  // filled first after 3 s
  time.clock.advanceMs(1000);
  dlg.TimerWTimer();
  EXPECT_TRUE(dlg.LabT->text().startsWith(QStringLiteral("0:00:01    /0/1000/0")));
  dlg.TimerInfoTimer();
  EXPECT_EQ(dlg.MemoInfo->toPlainText(), QStringLiteral("чтение и запись Петров (petr на SKLAD)"));

  messages.rec.queueAnswer(MsgResult::No);
  dlg.close();
  EXPECT_TRUE(dlg.isVisible());  // keeps waiting
  EXPECT_FALSE(dlg.cancelled());
  ASSERT_EQ(messages.rec.journal.size(), 1);
  EXPECT_EQ(messages.rec.journal[0].defaultButton, MsgResult::No);

  messages.rec.queueAnswer(MsgResult::Yes);
  dlg.close();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(dlg.cancelled());
  EXPECT_FALSE(lock.handleHeld());
}

TEST(FlatLockWindow, ClosesByItselfOnceTheLockIsTaken) {
  test::StoreFolder folder;
  globals().FlagNetWork = true;
  ScopedRecordingPresenter messages;
  sys::ScopedManualTime time;
  FlatStoreFileLock lock;
  FlatLockWait w(lock, FlatLockRead);
  TFBlock dlg(w);
  dlg.show();
  dlg.TimerWTimer();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.cancelled());
  EXPECT_TRUE(lock.handleHeld());
  EXPECT_TRUE(messages.rec.journal.isEmpty());  // no question after success
  lock.unlock();
}

}  // namespace

namespace {

// The wait window of the program itself, driven from the event loop it runs.
struct ModalWait : ::testing::Test {
  test::StoreFolder folder;
  ScopedRecordingPresenter messages;
  fs::LockFile other;
  void SetUp() override {
    globals().FlagNetWork = true;
    flatStoreFileLock().setWaitUi(nullptr);
    installStoreLock();
    ASSERT_TRUE(other.tryAcquire(fileTable().blockf.path, fs::LockFile::Exclusive));
  }
  void TearDown() override {
    while (flatStoreLockDepth() > 0) UnlockFlatStore();
  }
  // Runs f on the wait window once it is shown.
  void onWindow(std::function<void(TFBlock&)> f) {
    QTimer::singleShot(0, [f] {
      auto* w = qobject_cast<TFBlock*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      f(*w);
    });
  }
};

TEST_F(ModalWait, TheWindowWaitsAndLetsTheOperationGoOnOnceFree) {
  onWindow([this](TFBlock& w) {
    w.TimerWTimer();  // still held
    EXPECT_TRUE(w.isVisible());
    other.close();
    w.TimerWTimer();
  });
  LockFlatStore(FlatLockWrite);
  EXPECT_TRUE(flatStoreFileLock().handleHeld());
  UnlockFlatStore();
  EXPECT_FALSE(flatStoreFileLock().handleHeld());
}

TEST_F(ModalWait, ClosingTheWindowCancelsTheOperation) {
  onWindow([this](TFBlock& w) {
    messages.rec.queueAnswer(MsgResult::Yes);
    w.close();
  });
  EXPECT_THROW(LockFlatStore(FlatLockRead), StoreLockCancelled);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_FALSE(flatStoreFileLock().handleHeld());
  ASSERT_EQ(messages.rec.journal.size(), 2);  // the question, then the notice
  EXPECT_EQ(messages.rec.journal[1].text,
            QStringLiteral("Операция отменена: база данных занята другими пользователями."));
}

}  // namespace

namespace {

TEST_F(LockTest, AReaderLeavingAfterTheJournalWasEmptiedDoesNotGrowIt) {
  Workstation a(QStringLiteral("Петров"));
  ASSERT_TRUE(a.read());
  LockFlatStore(FlatLockRead);  // our record is the second
  test::writeFile(fileTable().binfo.path, {});
  UnlockFlatStore();
  EXPECT_EQ(test::readFile(fileTable().binfo.path).size(), 0);
}

}  // namespace

namespace {

TEST_F(LockTest, ReadersComingAndGoingReuseTheirJournalRecords) {
  Workstation a(QStringLiteral("Петров")), b(QStringLiteral("Сидоров"));
  LockFlatStore(FlatLockRead);  // held throughout: no writer empties the journal
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(a.read());
    ASSERT_TRUE(b.read());
    a.release();
    b.release();
  }
  EXPECT_LE(test::readFile(fileTable().binfo.path).size(), 3 * 256);
  ASSERT_TRUE(a.read());
  EXPECT_EQ(lock.holders(), (QStringList{QStringLiteral("чтение Иванов (ivan на KASSA1)"),
                                         QStringLiteral("чтение Петров (ivan на KASSA1)")}));
  a.release();
  UnlockFlatStore();
}

// Two workstations reading in turns so that one always holds the lock: the
// switch off lets new readers pass a waiting writer at first, but after a
// few failed attempts the writer claims its turn and comes in at once.
TEST_F(LockTest, AWriterWaitingBetweenReadersTakingTurnsGetsInWithinAFewAttempts) {
  for (const bool preLock : {false, true}) {
    SCOPED_TRACE(preLock ? "with the pre-lock switch" : "without the pre-lock switch");
    globals().FlagUsePreBlock = preLock;
    Workstation a(QStringLiteral("Петров")), b(QStringLiteral("Сидоров"));
    Workstation* holding = &a;
    Workstation* next = &b;
    ASSERT_TRUE(holding->read());
    int refused = 0;
    script.maxTicks = 20;
    script.beforeTick = [&](int) {
      const bool in = next->read();
      holding->release();
      if (in)
        std::swap(holding, next);
      else
        ++refused;
    };
    ASSERT_NO_THROW(LockFlatStore(FlatLockWrite));
    EXPECT_TRUE(lock.handleHeld());
    EXPECT_LE(script.ticks, preLock ? 1 : 3);
    EXPECT_EQ(refused, 1);  // the reader that came after the claim, and then the writer was in
    UnlockFlatStore();
    EXPECT_FALSE(lock.preLockHeld());
    EXPECT_TRUE(a.read());  // the claim ends with the writer's release
    a.release();
    script.beforeTick = nullptr;
  }
}

// Waits by retrying at once until a deadline; remembers the journal's
// largest size seen while waiting.
struct DeadlineWait : FlatLockWaitUi {
  QDeadlineTimer deadline;
  qint64 largestJournal = 0;
  bool wait(FlatLockWait& w) override {
    w.start();
    while (!deadline.hasExpired()) {
      largestJournal = std::max(largestJournal, QFileInfo(fileTable().binfo.path).size());
      if (w.tick()) return true;
    }
    return false;
  }
};

// Workstations reading back to back, each holding the lock a while, leave
// no moment without a reader; a writer still gets its turn every time, and
// the journal stays as small as the number of holders.
TEST_F(LockTest, AWriterAmongReadersBackToBackGetsItsTurnAndTheJournalStaysSmall) {
  constexpr int kReaders = 4, kWrites = 30;
  for (const bool preLock : {false, true}) {
    SCOPED_TRACE(preLock ? "with the pre-lock switch" : "without the pre-lock switch");
    globals().FlagUsePreBlock = preLock;
    std::vector<pid_t> readers;
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    for (int r = 0; r < kReaders; ++r) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(started[0]);
        DeadlineWait spin;
        spin.deadline = QDeadlineTimer(60000);
        FlatStoreFileLock own;
        own.setWaitUi(&spin);
        setFlatStoreLockBackend(&own);
        try {
          for (bool first = true;; first = false) {
            FlatStoreLocker read(FlatLockRead);
            if (first && ::write(started[1], "r", 1) != 1) break;
            for (int k = 0; k < 200; ++k) (void)own.holders();  // the reading itself
          }
        } catch (...) {
        }
        ::_exit(0);
      }
      ASSERT_GT(pid, 0);
      readers.push_back(pid);
    }
    ::close(started[1]);
    char c;
    for (int r = 0; r < kReaders; ++r) ASSERT_EQ(::read(started[0], &c, 1), 1);  // all of them are reading
    ::close(started[0]);
    DeadlineWait wait;
    lock.setWaitUi(&wait);
    int written = 0;
    for (int i = 0; i < kWrites; ++i) {
      wait.deadline = QDeadlineTimer(5000);  // each write: far more than it needs
      try {
        FlatStoreLocker write(FlatLockWrite);
        ++written;
      } catch (const StoreLockCancelled&) {
        break;
      }
    }
    for (pid_t pid : readers) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    // Readers killed while holding leave their records; a write empties
    // the journal of them.
    { FlatStoreLocker write(FlatLockWrite); }
    lock.setWaitUi(&script);
    EXPECT_EQ(written, kWrites);
    EXPECT_LE(wait.largestJournal, (kReaders + 1) * 256);
  }
}

}  // namespace
