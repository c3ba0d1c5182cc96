// A set of store files put in place is seen whole or not at all, whatever
// step a process dies at.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"
#include "store/lock/FileSetSwap.h"
#include "store/lock/FlatStoreLock.h"
#include "support/StoreFixture.h"

namespace lmw {
namespace {

class FileSetSwapTest : public ::testing::Test {
 protected:
  test::StoreFolder folder;
  QString a = folder.base() + "/dat/a.dat", b = folder.base() + "/dat/b.dat";
  QString aOld = globals().DirTemp + "/a.old";

  void SetUp() override {
    test::writeFile(a, "old a");
    test::writeFile(b, "old b");
  }
  // The swap of both files, writing their new content.
  void swap() {
    FileSetSwap s;
    test::writeFile(s.add(a, aOld), "new a, longer");
    test::writeFile(s.add(b), "new b");
    s.commit();
  }
  // What a reader sees after taking the lock.
  std::pair<QByteArray, QByteArray> seen() {
    FlatStoreLocker lock(FlatLockRead);
    return {test::readFile(a), test::readFile(b)};
  }
};

TEST_F(FileSetSwapTest, AProcessStoppedAtAnyStepLeavesTheOldOrTheNewSet) {
  for (int stop = FileSetSwap::Synced; stop <= FileSetSwap::Done; ++stop) {
    SetUp();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      FileSetSwap::setStepHook([stop](int s) {
        if (s == stop) _exit(3);
      });
      swap();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << stop;
    const auto [na, nb] = seen();
    if (stop == FileSetSwap::Synced) {
      EXPECT_EQ(na, "old a") << stop;
      EXPECT_EQ(nb, "old b") << stop;
    } else {
      EXPECT_EQ(na, "new a, longer") << stop;
      EXPECT_EQ(nb, "new b") << stop;
      EXPECT_EQ(test::readFile(aOld), "old a") << stop;
    }
    EXPECT_FALSE(fileSetPending()) << stop;
    EXPECT_FALSE(QFile::exists(b + ".new")) << stop;
  }
}

// The replaced file takes its old name as a second name instead of being
// copied there (a copy of the whole catalogue read and wrote it all again),
// in place of what an earlier run left under that name.
TEST_F(FileSetSwapTest, TheReplacedFileKeepsItsOldNameWithoutACopy) {
  test::writeFile(aOld, "an earlier run's a");
  auto inode = [](const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const ino_t before = inode(a);
  ASSERT_NE(before, ino_t(0));
  swap();
  EXPECT_EQ(test::readFile(a), "new a, longer");
  EXPECT_EQ(test::readFile(aOld), "old a");
  EXPECT_EQ(inode(aOld), before);
  EXPECT_FALSE(QFile::exists(aOld + ".part"));
}

TEST_F(FileSetSwapTest, AWriteCutByTheFileSizeLimitLeavesTheOldSet) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4, 4};
    setrlimit(RLIMIT_FSIZE, &lim);
    try {
      swap();
    } catch (const std::exception&) {
      _exit(4);  // the failure is reported, not taken for success
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  EXPECT_EQ(seen(), std::make_pair(QByteArray("old a"), QByteArray("old b")));
  EXPECT_FALSE(fileSetPending());
}

// A run killed while it writes its set (here by the file size limit's
// signal, at a known byte): the next lock leaves the old set and nothing of
// the cut run beside it, neither a journal being written nor a copy half made.
TEST_F(FileSetSwapTest, TheNextLockRemovesWhatAKilledRunLeftBesideTheStore) {
  const struct {
    const char* what;
    bool inJournal;  // killed writing the journal of the second file, else copying the first
  } cases[] = {{"copying a new file", false}, {"writing the journal", true}};
  for (const auto& c : cases) {
    test::writeFile(a, QByteArray(100000, 'a'));
    test::writeFile(b, "old b");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      FileSetSwap s;
      const QString side = s.add(a);
      rlimit lim{c.inJournal ? 10u : 4096u, c.inJournal ? 10u : 4096u};
      setrlimit(RLIMIT_FSIZE, &lim);
      if (c.inJournal)
        s.add(b);
      else
        fs::copyFileKeepDate(a, side);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << c.what;
    ASSERT_EQ(WTERMSIG(status), SIGXFSZ) << c.what;
    const QString journalTmp = fileSetJournalPath() + ".tmp", copyPart = a + ".new.part";
    ASSERT_TRUE(QFile::exists(c.inJournal ? journalTmp : copyPart)) << c.what;  // what the cut left
    EXPECT_EQ(seen(), std::make_pair(QByteArray(100000, 'a'), QByteArray("old b"))) << c.what;
    EXPECT_FALSE(fileSetPending()) << c.what;
    EXPECT_FALSE(QFile::exists(journalTmp)) << c.what;
    EXPECT_FALSE(QFile::exists(copyPart)) << c.what;
    EXPECT_FALSE(QFile::exists(a + ".new")) << c.what;
  }
}

TEST_F(FileSetSwapTest, AnAbandonedSetDropsItsNewFiles) {
  {
    FileSetSwap s;
    test::writeFile(s.add(a), "new");
  }
  EXPECT_FALSE(QFile::exists(a + ".new"));
  EXPECT_EQ(test::readFile(a), "old a");
}

}  // namespace
}  // namespace lmw
