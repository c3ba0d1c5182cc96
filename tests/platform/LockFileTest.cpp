/*
 * Pits two lock holders in one process against each other on the same file, and swaps files on
 * disk to see what remains under each name. Files live in temporary folders of their own, so cases
 * share nothing. A refused lock leaves its errno in error(), while a failed replacement throws.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"
#include "platform/fs/LockFile.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

TEST(LockFile, SharedAndExclusivePairs) {
  QTemporaryDir tmp;
  const QString p = tmp.path() + "/blockf.dat";
  test::writeFile(p, {});
  struct Case {
    fs::LockFile::Kind first, second;
    bool both;
  } cases[] = {
      {fs::LockFile::Shared, fs::LockFile::Shared, true},
      {fs::LockFile::Shared, fs::LockFile::Exclusive, false},
      {fs::LockFile::Exclusive, fs::LockFile::Shared, false},
      {fs::LockFile::Exclusive, fs::LockFile::Exclusive, false},
  };
  for (const Case& c : cases) {
    fs::LockFile a, b;  // two open files: two holders, even in one process
    ASSERT_TRUE(a.tryAcquire(p, c.first));
    EXPECT_EQ(b.tryAcquire(p, c.second), c.both);
    if (!c.both) {
      // EAGAIN means another holder has the lock; a file that is not there gives ENOENT instead.
      EXPECT_EQ(b.error(), EAGAIN);
    }
    a.release();
    EXPECT_TRUE(b.tryAcquire(p, c.second));  // free once the first lets go
  }
}

TEST(LockFile, PreLockFileIsCreatedAndAMissingLockFileIsNot) {
  QTemporaryDir tmp;
  fs::LockFile a, b;
  EXPECT_FALSE(a.tryShared(tmp.path() + "/none.dat"));
  EXPECT_EQ(a.error(), ENOENT);
  const QString pre = tmp.path() + "/preblock.b";
  test::writeFile(pre, "old contents");
  // The truncating open empties the file: 12 bytes before, 0 after.
  ASSERT_TRUE(a.tryExclusive(pre, fs::LockFile::CreateTruncate));
  EXPECT_EQ(test::readFile(pre).size(), 0);
  // Holder a has not released, so even a caller allowed to create the file is turned away.
  EXPECT_FALSE(b.tryExclusive(pre, fs::LockFile::CreateTruncate));
}

TEST(FileOps, ReplaceKeepsTheOldFileAside) {
  QTemporaryDir tmp;
  const QString target = tmp.path() + "/baza.dat", fresh = tmp.path() + "/baza.new", old = tmp.path() + "/baza.old";
  test::writeFile(target, "old");
  test::writeFile(fresh, "new");
  fs::replaceFile(fresh, target, old);
  EXPECT_EQ(test::readFile(target), QByteArray("new"));
  EXPECT_EQ(test::readFile(old), QByteArray("old"));
  // The aside name is already taken by the first call's copy when this one fails.
  EXPECT_THROW(fs::replaceFile(tmp.path() + "/missing.new", target, old), fs::IoError);
  EXPECT_EQ(test::readFile(target), QByteArray("new"));  // moved back
}

}  // namespace
