/*
 * Drives the flat store's lock brackets against a backend that records its calls, so each test can
 * compare the exact sequence of locks and unlocks with the nesting depth. The backend is installed
 * globally and the brackets find it there, with FlagNetWork set in each test. Between them the
 * tests cover release on an exception, a cancelled wait, read-only media, nesting, and whether
 * record files open writable.
 */
#include <gtest/gtest.h>

#include "support/StoreFixture.h"
#include "base/Globals.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {
struct CountingBackend : FlatStoreLockBackend {
  QList<int> calls;  // mode on lock, 0 on unlock
  bool cancel = false;
  void lock(int mode) override {
    // Thrown before the append, so a cancelled lock leaves no entry in calls.
    if (cancel) throw StoreLockCancelled();
    calls.append(mode);
  }
  void unlock() override { calls.append(0); }
};
}  // namespace

TEST(FlatStoreLock, GuardReleasesOnErrorAndCancelStopsTheOperation) {
  ScopedGlobals g;
  globals().FlagNetWork = true;
  CountingBackend b;
  setFlatStoreLockBackend(&b);
  try {
    FlatStoreLocker l(FlatLockWrite);
    throw std::runtime_error("write failed");
  } catch (const std::runtime_error&) {
  }
  // 2 is the write mode passed to lock; the 0 comes from the guard's destructor as the exception
  // unwinds.
  EXPECT_EQ(b.calls, (QList<int>{2, 0}));
  EXPECT_EQ(flatStoreLockDepth(), 0);

  b.cancel = true;
  bool reached = false;
  EXPECT_THROW(
      {
        FlatStoreLocker l(FlatLockRead);
        reached = true;
      },
      StoreLockCancelled);
  EXPECT_FALSE(reached);
  // The guard's constructor threw, so its destructor never runs: the depth has to be back at 0
  // without it.
  EXPECT_EQ(flatStoreLockDepth(), 0);
  // The backend is a local of the test, so the global pointer must be cleared before it goes out
  // of scope.
  setFlatStoreLockBackend(nullptr);
}

TEST(FlatStoreLock, ReadOnlyMediaTakesNoLock) {
  ScopedGlobals g;
  CountingBackend b;
  setFlatStoreLockBackend(&b);
  globals().FlagNetWork = true;
  globals().FlagCD = true;
  LockFlatStore(FlatLockWrite);
  EXPECT_TRUE(flatRecordFilesReadOnly());  // even under the write bracket
  globals().FlagCD = false;                // switched while held: the unlock still matches
  UnlockFlatStore();
  // An unlock that went by the flag's present value would have left a lone 0 here.
  EXPECT_TRUE(b.calls.isEmpty());
  setFlatStoreLockBackend(nullptr);
}

TEST(FlatStoreLock, ABracketInsideAHeldOneUsesTheLockInForce) {
  ScopedGlobals g;
  globals().FlagNetWork = true;
  CountingBackend b;
  setFlatStoreLockBackend(&b);
  {
    FlatStoreLocker outer(FlatLockWrite);
    FlatStoreLocker inner(FlatLockRead);
    EXPECT_EQ(flatStoreLockDepth(), 2);
  }
  EXPECT_EQ(b.calls, (QList<int>{2, 0}));  // taken and released once
  {
    FlatStoreLocker outer(FlatLockRead);
    EXPECT_THROW(FlatStoreLocker inner(FlatLockWrite), std::logic_error);
    // The refused inner guard must not count: only the outer one is left to release.
    EXPECT_EQ(flatStoreLockDepth(), 1);
  }
  EXPECT_EQ(flatStoreLockDepth(), 0);
  setFlatStoreLockBackend(nullptr);
}

TEST(FlatStoreLock, LeavingANestedBracketKeepsTheFilesOfAReadLockReadOnly) {
  test::StoreFolder store;
  globals().FlagNetWork = true;
  CountingBackend b;
  setFlatStoreLockBackend(&b);
  const QString path = store.base() + "/dat/grname.dat";
  test::writeFile(path, QByteArray(46, '\0'));
  {
    FlatStoreLocker outer(FlatLockRead);
    { FlatStoreLockerIfFree inner(FlatLockRead); }
    { FlatStoreLocker inner(FlatLockRead); }
    // Both inner brackets have closed by now, yet the outer read lock still governs how files
    // open.
    EXPECT_TRUE(flatRecordFilesReadOnly());
    TypedFile<TGrupName> f(path);
    f.open();
    EXPECT_FALSE(f.file().writable());
    EXPECT_THROW(f.write(0, TGrupName{}), fs::IoError);
  }
  EXPECT_FALSE(flatRecordFilesReadOnly());
  {
    // The reverse case: a read bracket closing inside a write one must not turn the files
    // read-only.
    FlatStoreLocker outer(FlatLockWrite);
    { FlatStoreLocker inner(FlatLockRead); }
    EXPECT_FALSE(flatRecordFilesReadOnly());
  }
  setFlatStoreLockBackend(nullptr);
}
